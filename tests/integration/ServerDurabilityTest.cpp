// The real server process, on SQLite and on PostgreSQL: a restart keeps accounts, tokens and
// documents; a crash (SIGKILL) in the middle of a stream of writes loses none that were answered
// with success; two clients racing transactions on one leaderboard lose no update.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <thread>

#include "ApiClient.h"
#include "CloudTestSupport.h"
#include "ServerProcess.h"
#include "platform/cloud/CloudStack.h"
#include "platform/ports/AuthService.h"
#include "platform/ports/CloudDatabase.h"
#include "server/documents/LeaderboardWeek.h"

namespace {

class ServerDurability : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    flags_ = {"--token-rate", "0", "--address-rate", "0", "--accounts-rate", "0"};
    if (GetParam() == "postgresql") {
      std::string address = FixturePostgresAddress();
      if (address.empty()) GTEST_SKIP() << "no PostgreSQL fixture";
      flags_.push_back("--database");
      flags_.push_back(address);
    }
    server_ = std::make_unique<ServerProcess>(folder_.path() / "data", flags_);
    ASSERT_TRUE(server_->Start()) << server_->log();
  }
  TemporaryFolder folder_;
  std::vector<std::string> flags_;
  std::unique_ptr<ServerProcess> server_;
};

std::string UserPath(const std::string& userId) {
  return "/v1/documents/users/" + userId;
}

}  // namespace

TEST_P(ServerDurability, RestartKeepsAccountsTokensAndDocuments) {
  ApiClient api(server_->url());
  auto guest = api.NewGuest();
  ASSERT_FALSE(guest.token.empty());
  ASSERT_EQ(api.Call("PUT", UserPath(guest.userId), guest.token, DataMap{{"coins", 321}}).status,
            200);
  std::string code = api.PlatformCode("restart_player", "a good password");
  ASSERT_EQ(server_->Stop(), 0) << "a clean stop on SIGTERM";
  EXPECT_NE(server_->log().find("server: stopped"), std::string::npos);

  ASSERT_TRUE(server_->Start()) << server_->log();
  ApiClient after(server_->url());
  auto me = after.Call("GET", "/v1/accounts/me", guest.token);
  ASSERT_EQ(me.status, 200) << "the token survived the restart";
  EXPECT_EQ(data::Text(me.body, "userId"), guest.userId);
  EXPECT_EQ(data::Int32(after.Call("GET", UserPath(guest.userId), guest.token).body, "coins"), 321);
  // The platform account and its code survived too.
  auto signedIn = after.Call("POST", "/v1/accounts/signin", "",
                             DataMap{{"provider", "playgames"}, {"code", code}});
  EXPECT_EQ(signedIn.status, 200);
}

TEST_P(ServerDurability, CrashLosesNoAcknowledgedWrite) {
  // Several players stream writes at once, so the store commits them in groups; every write
  // answered with success must be there after the crash.
  constexpr int kStreams = 6;
  ApiClient api(server_->url());
  std::vector<ApiClient::Guest> guests;
  for (int i = 0; i < kStreams; ++i) {
    guests.push_back(api.NewGuest());
    ASSERT_FALSE(guests.back().token.empty());
  }
  std::atomic<int> lastAcknowledged[kStreams];
  for (auto& last : lastAcknowledged) last = -1;
  std::atomic<bool> streaming{true};
  std::vector<std::thread> writers;
  for (int i = 0; i < kStreams; ++i) {
    writers.emplace_back([&, i] {
      ApiClient stream(server_->url());
      for (int n = 0; streaming; ++n) {
        DataMap doc{{"counter", n}, {"pad", std::string(2048, 'p')}};
        if (stream.Call("PUT", UserPath(guests[i].userId), guests[i].token, doc).status != 200)
          break;
        lastAcknowledged[i] = n;
      }
    });
  }
  auto slowest = [&] {
    int least = INT32_MAX;
    for (auto& last : lastAcknowledged) least = std::min(least, last.load());
    return least;
  };
  while (slowest() < 100) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server_->Kill();
  streaming = false;
  for (auto& writer : writers) writer.join();

  ASSERT_TRUE(server_->Start()) << server_->log();
  ApiClient after(server_->url());
  for (int i = 0; i < kStreams; ++i) {
    auto read = after.Call("GET", UserPath(guests[i].userId), guests[i].token);
    ASSERT_EQ(read.status, 200);
    // The stored counter is the last acknowledged one, or one write beyond it that landed before
    // its answer could be sent.
    int stored = data::Int32(read.body, "counter");
    EXPECT_GE(stored, lastAcknowledged[i].load()) << i;
    EXPECT_LE(stored, lastAcknowledged[i].load() + 1) << i;
  }
}

TEST_P(ServerDurability, RacingTransactionsOnOneBoardLoseNoUpdate) {
  constexpr int kRounds = 15;
  struct Player {
    MainThreadQueue queue;
    std::unique_ptr<CloudStack> cloud;
    std::string userId;
    int done = 0;
    bool failed = false;
  };
  Player players[2];
  for (int i = 0; i < 2; ++i) {
    players[i].cloud = CloudStack::Start(
        CloudOptions{server_->url(), folder_.path() / ("device" + std::to_string(i)), {}},
        players[i].queue);
    ASSERT_TRUE(players[i].cloud);
    std::optional<AuthResult> result;
    players[i].cloud->auth().SignInAnonymously([&](const AuthResult& r) { result = r; });
    ASSERT_TRUE(PumpUntil(players[i].queue, [&] { return result.has_value(); }));
    ASSERT_TRUE(result->ok) << result->error;
    players[i].userId = players[i].cloud->auth().currentUser()->userId;
  }
  // Each player submits kRounds times to this week's board, each time raising its own score
  // (and the count on its first submission), both players at once so their transactions keep
  // meeting each other's writes.
  ApiClient clock(server_->url());
  const std::string week =
      LeaderboardWeek::KeyOf(data::Int64(clock.Call("GET", "/v1/time").body, "unixMillis"));
  std::function<void(Player&)> submit = [&](Player& player) {
    int64_t score = (player.done + 1) * 10;
    bool first = player.done == 0;
    std::string me = player.userId;
    player.cloud->database().RunTransaction(
        "leaderboards", week,
        [me, score, first](const DocumentResult& current) -> std::optional<DataMap> {
          DataMap board = current.exists ? current.fields : DataMap{};
          DataMap scores = data::MapOrEmpty(board, "Scores");
          scores[me] = DataMap{{"avatar", 0}, {"username", "P"}, {"score", score}, {"trophy", 0}};
          board["Scores"] = scores;
          board["playerCount"] = data::Int64(board, "playerCount") + (first ? 1 : 0);
          return board;
        },
        [&player, &submit](const WriteResult& result) {
          if (!result.ok) {
            player.failed = true;
            return;
          }
          if (++player.done < kRounds) submit(player);
        });
  };
  submit(players[0]);
  submit(players[1]);
  bool finished = PumpUntil(
      players[0].queue,
      [&] {
        players[1].queue.Drain();
        return (players[0].done == kRounds || players[0].failed) &&
               (players[1].done == kRounds || players[1].failed);
      },
      std::chrono::seconds(30));
  ASSERT_TRUE(finished);
  EXPECT_FALSE(players[0].failed || players[1].failed);

  // How often the two met (each meeting is a refused conditional write, then a retry).
  httplib::Client raw(server_->url());
  if (auto metrics = raw.Get("/metrics")) {
    const std::string key = "tabletide_http_requests_total{method=\"PUT\",code=\"4xx\"} ";
    size_t at = metrics->body.find(key);
    std::string conflicts =
        at == std::string::npos
            ? "0"
            : metrics->body.substr(at + key.size(), metrics->body.find('\n', at) - at - key.size());
    RecordProperty("conflicts", conflicts);
    std::printf("transactions met each other %s times\n", conflicts.c_str());
  }
  ApiClient api(server_->url());
  auto board = api.Call("GET", "/v1/documents/leaderboards/" + week, api.NewGuest().token);
  EXPECT_EQ(data::Int64(board.body, "playerCount"), 2);
  const DataMap* scores = data::FindMap(board.body, "Scores");
  ASSERT_NE(scores, nullptr);
  for (const Player& player : players) {
    const DataMap* entry = data::FindMap(*scores, player.userId);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(data::Int64(*entry, "score"), kRounds * 10);
  }
}

INSTANTIATE_TEST_SUITE_P(Stores, ServerDurability, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });
