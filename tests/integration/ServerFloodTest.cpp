// The real server process under floods from one machine over loopback: heads sent a line at a
// time, connections that never finish, made-up methods, and a soak of ten thousand idle or slow
// connections, while the health check and the players' own requests keep their pace.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "ApiClient.h"
#include "CloudTestSupport.h"
#include "RawConnection.h"
#include "ServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

double MillisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Opens count connections from the address, each sending the given first bytes.
std::vector<std::unique_ptr<RawConnection>> Open(int port, const std::string& from, int count,
                                                 const std::string& first = "") {
  std::vector<std::unique_ptr<RawConnection>> connections;
  for (int i = 0; i < count; ++i) {
    connections.push_back(std::make_unique<RawConnection>(port, from));
    if (!first.empty()) connections.back()->Send(first);
  }
  return connections;
}

// The slowest answer of /healthz asked once from a fresh connection.
double HealthMillis(int port, int* status) {
  auto start = Clock::now();
  RawConnection probe(port);
  *status = probe.Exchange(RawRequest("GET", "/healthz"), milliseconds(2000)).status;
  return MillisSince(start);
}

}  // namespace

TEST(ServerFlood, SlowHeadsHoldNoWorkerAndMeetTheirDeadline) {
  TemporaryFolder folder;
  ServerProcess server(folder.path() / "data", {"--head-timeout", "4", "--address-connections",
                                                "200", "--address-rate", "0"});
  ASSERT_TRUE(server.Start()) << server.log();

  // 260 connections from one address send a request line, then one header line a second.
  auto slow = Open(server.port(), "127.0.0.2", 260, "GET /v1/time HTTP/1.1\r\nHost: a\r\n");
  auto opened = Clock::now();
  for (int second = 0; second < 2; ++second) {
    for (auto& connection : slow) connection->Send("X-Line: " + std::to_string(second) + "\r\n");
    int status = 0;
    double millis = HealthMillis(server.port(), &status);
    EXPECT_EQ(status, 200) << "second " << second;
    EXPECT_LT(millis, 500) << "second " << second;
    std::this_thread::sleep_for(milliseconds(1000) - milliseconds(static_cast<int>(millis)));
  }
  // The connections beyond the address's 200 were closed at once; the others when their head's
  // deadline passed, though they kept sending.
  int closedAtOnce = 0;
  for (auto& connection : slow) closedAtOnce += connection->ClosedWithin(milliseconds(0)) ? 1 : 0;
  EXPECT_EQ(closedAtOnce, 60);
  int closedLate = 0;
  for (auto& connection : slow) {
    if (connection->ok()) closedLate += connection->ClosedWithin(milliseconds(3500)) ? 1 : 0;
  }
  EXPECT_EQ(closedLate, 200);
  EXPECT_LT(MillisSince(opened), 6500);

  // A stop with 300 half-open connections (heads cut short, bodies cut short) takes no long.
  auto cutHeads = Open(server.port(), "127.0.0.3", 150, "PUT /v1/documents/users/a HTTP/1.1\r\n");
  auto cutBodies = Open(server.port(), "127.0.0.4", 150,
                        "PUT /v1/documents/users/a HTTP/1.1\r\nHost: a\r\n"
                        "Content-Length: 100\r\n\r\n{\"coins\":");
  int status = 0;
  HealthMillis(server.port(), &status);
  EXPECT_EQ(status, 200);
  auto stopping = Clock::now();
  EXPECT_EQ(server.Stop(), 0);
  EXPECT_LT(MillisSince(stopping), 2000);
}

TEST(ServerFlood, MadeUpMethodsLeaveTheMetricsAlone) {
  TemporaryFolder folder;
  ServerProcess server(folder.path() / "data", {"--address-rate", "0"});
  ASSERT_TRUE(server.Start()) << server.log();
  ApiClient api(server.url());
  auto before = api.Call("GET", "/v1/time");
  ASSERT_EQ(before.status, 200);
  httplib::Client raw(server.url());
  size_t sizeBefore = raw.Get("/metrics")->body.size();

  RawConnection connection(server.port());
  int notImplemented = 0;
  for (int i = 0; i < 2000 && connection.ok(); ++i) {
    auto answer = connection.Exchange(RawRequest("M" + std::to_string(i), "/healthz"));
    notImplemented += answer.status == 501 ? 1 : 0;
  }
  EXPECT_EQ(notImplemented, 2000);
  // A method that is no token at all, quotes and braces in it.
  const char* forged[] = {"X\"}0\\\",code=\"4xx\"}", "GET\x01", "G{E}T"};
  for (const char* method : forged) {
    RawConnection once(server.port());
    EXPECT_EQ(once.Exchange(RawRequest(method, "/healthz")).status, 400) << method;
  }

  std::string metrics = raw.Get("/metrics")->body;
  EXPECT_LT(metrics.size(), sizeBefore + 1024);
  // Every sample line keeps the text format: a name, labels with escaped values, a number.
  const std::regex sample(
      R"(^[a-zA-Z_:][a-zA-Z0-9_:]*(\{[a-zA-Z_][a-zA-Z0-9_]*="([^"\\\n]|\\.)*"(,[a-zA-Z_][a-zA-Z0-9_]*="([^"\\\n]|\\.)*")*\})? [-+0-9.eE]+(Inf)?$)");
  std::istringstream lines(metrics);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    EXPECT_TRUE(std::regex_match(line, sample)) << line;
  }
  EXPECT_NE(metrics.find("tabletide_http_requests_total{method=\"other\",code=\"5xx\"} 2000"),
            std::string::npos)
      << metrics;
}

// Ten thousand connections from one process, half idle and half sending a head a line at a time,
// while /healthz and four players' reads and writes keep answering within 100 ms; then SIGTERM
// ends the server within 2 s.
TEST(ServerSoak, TenThousandIdleOrSlowConnections) {
  constexpr int kConnections = 10'000;
  constexpr int kAddresses = 40;  // 250 connections each, within the limit per address
  rlim_t limit = RaiseOpenFileLimit();
  if (limit < kConnections + 500) {
    GTEST_SKIP() << "the open-file limit is " << limit << "; this soak needs " << kConnections + 500
                 << " (raise the hard limit: ulimit -Hn)";
  }
  TemporaryFolder folder;
  // A head deadline longer than the soak, so the server holds every connection throughout.
  ServerProcess server(folder.path() / "data", {"--head-timeout", "60", "--keep-alive", "60"});
  ASSERT_TRUE(server.Start()) << server.log();
  struct Player {
    std::unique_ptr<ApiClient> api;
    ApiClient::Guest guest;
  };
  std::vector<Player> players(4);
  for (Player& player : players) {
    player.api = std::make_unique<ApiClient>(server.url());
    player.guest = player.api->NewGuest();
    ASSERT_FALSE(player.guest.token.empty());
  }

  std::vector<std::unique_ptr<RawConnection>> flood;
  auto connecting = Clock::now();
  for (int a = 0; a < kAddresses; ++a) {
    std::string from = "127.0.1." + std::to_string(10 + a);
    for (int i = 0; i < kConnections / kAddresses; ++i) {
      flood.push_back(std::make_unique<RawConnection>(server.port(), from));
      if (i % 2) flood.back()->Send("GET /v1/time HTTP/1.1\r\n");
    }
  }
  ASSERT_EQ(std::count_if(flood.begin(), flood.end(), [](auto& c) { return c->ok(); }),
            kConnections);
  std::printf("%d connections opened in %.0f ms\n", kConnections, MillisSince(connecting));

  std::atomic<bool> soaking{true};
  std::thread trickle([&] {
    for (int line = 0; soaking; ++line) {
      for (size_t i = 1; i < flood.size() && soaking; i += 2) {
        flood[i]->Send("X-Line: " + std::to_string(line) + "\r\n");
      }
      std::this_thread::sleep_for(milliseconds(250));
    }
  });
  double slowest = 0;
  int answered = 0, failed = 0;
  auto soakEnd = Clock::now() + std::chrono::seconds(4);
  for (int round = 0; Clock::now() < soakEnd; ++round) {
    int status = 0;
    slowest = std::max(slowest, HealthMillis(server.port(), &status));
    (status == 200 ? answered : failed) += 1;
    Player& player = players[static_cast<size_t>(round) % players.size()];
    std::string path = "/v1/documents/users/" + player.guest.userId;
    auto start = Clock::now();
    auto write = player.api->Call("PUT", path, player.guest.token, DataMap{{"coins", round}});
    auto read = player.api->Call("GET", path, player.guest.token);
    slowest = std::max(slowest, MillisSince(start) / 2);
    bool ok = write.status == 200 && read.status == 200 && data::Int32(read.body, "coins") == round;
    (ok ? answered : failed) += 1;
    std::this_thread::sleep_for(milliseconds(10));
  }
  soaking = false;
  trickle.join();
  std::printf("%d answers, the slowest %.1f ms\n", answered, slowest);
  EXPECT_EQ(failed, 0);
  EXPECT_GT(answered, 50);
  EXPECT_LT(slowest, 100);
  // The server still holds every connection.
  int closed = 0;
  for (auto& connection : flood) closed += connection->ClosedWithin(milliseconds(0)) ? 1 : 0;
  EXPECT_EQ(closed, 0);

  auto stopping = Clock::now();
  EXPECT_EQ(server.Stop(), 0);
  EXPECT_LT(MillisSince(stopping), 2000);
}
