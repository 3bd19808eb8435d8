// The game's analytics against the real server process: batches arrive and are counted per
// event on the metrics page, events reported while the server is away are kept (across a
// restart of the game too) and sent when it is back, and the server takes only the game's own
// events, at a limited rate.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "ApiClient.h"
#include "CloudTestSupport.h"
#include "ServerProcess.h"
#include "platform/cloud/AnalyticsSender.h"

namespace {

// Polls on the calling thread every 10 ms. The condition is tested before the clock, so it runs at
// least once even with a limit of zero, and one that turns true during the last sleep still counts
// as met.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The count of one event on the server's metrics page (0 when absent).
int64_t Counted(const std::string& url, const std::string& event) {
  // An answer of -1 means the server gave no response at all, so a check for 0 cannot pass just
  // because the server is down.
  httplib::Client raw(url);
  auto metrics = raw.Get("/metrics");
  if (!metrics) return -1;
  // The key runs from the opening quote of the label to the space before the value, so an event
  // whose name merely contains another's is not matched and the number starts right after the key.
  const std::string key = "tabletide_analytics_events_total{event=\"" + event + "\"} ";
  size_t at = metrics->body.find(key);
  return at == std::string::npos ? 0 : std::stoll(metrics->body.substr(at + key.size()));
}

AnalyticsSenderOptions Options(const std::string& url, const std::filesystem::path& kept,
                               const std::string& token) {
  AnalyticsSenderOptions options;
  options.serverUrl = url;
  options.keptFile = kept;
  // Captured by value: the sender calls this after the caller's string may be gone.
  options.token = [token] { return token; };
  // Only move 2 has a name here; other numbers give an empty string.
  options.moveName = [](int n) { return n == 2 ? std::string("Ice Shot") : std::string(); };
  options.gatherTime = std::chrono::milliseconds(50);
  options.retryAtMost = std::chrono::milliseconds(200);
  options.requestTime = std::chrono::milliseconds(1000);
  return options;
}

}  // namespace

TEST(Analytics, BatchesArriveAndSurviveAnOfflineSpell) {
  // Declared first, so it is destroyed last, after the servers and senders that keep their files
  // in it.
  TemporaryFolder folder;
  const std::vector<std::string> open = {"--token-rate", "0", "--address-rate", "0"};
  ServerProcess first(folder.path() / "data", open);
  ASSERT_TRUE(first.Start()) << first.log();
  // The first server runs without a --port of its own. The sender's address is fixed when it is
  // made, so the later servers must be started on this same port to be found.
  const std::string port = std::to_string(first.port());
  auto guest = ApiClient(first.url()).NewGuest();
  ASSERT_FALSE(guest.token.empty());
  const std::filesystem::path kept = folder.path() / "analytics-waiting.json";

  // Held by pointer so that the test can end this sender midway, as closing the game would.
  auto sender = std::make_unique<AnalyticsSender>(Options(first.url(), kept, guest.token));
  sender->AnalyticsEvent("SpecialMovesTracking", "You", 2);
  sender->AnalyticsEvent("TotalGames", "Normal", 0);
  sender->AnalyticsEvent("HallGames", "", 3);
  sender->AnalyticsEvent("TotalShots", "", 57);
  sender->AnalyticsEvent("ProductCredits", "Coins1", 0);
  sender->AnalyticsEvent("TotalSpecialMoves", "", 4);  // not an event the service records
  // Six is the sum of the counts checked below, 2 + 2 + 1 + 1, so the last event must add nothing.
  ASSERT_TRUE(WaitFor([&] { return sender->sent() == 6; })) << sender->sent();
  EXPECT_EQ(Counted(first.url(), "Specials"), 2);
  EXPECT_EQ(Counted(first.url(), "Games"), 2);
  // The page counts events, not their values: 57 shots are one event.
  EXPECT_EQ(Counted(first.url(), "RandomStats"), 1);
  EXPECT_EQ(Counted(first.url(), "ProductCredits"), 1);
  EXPECT_FALSE(std::filesystem::exists(kept)) << "nothing left to keep";

  // The server goes away: events wait on disk, and reach it once it is back on its address.
  ASSERT_EQ(first.Stop(), 0);
  sender->AnalyticsEvent("BotGames", "", 0);
  sender->AnalyticsEvent("BotWins", "", 0);
  // The file must appear while the sender is still running, not only when it is destroyed.
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(kept); }));
  // Twice the 200 ms set as retryAtMost, so failed attempts have time to happen; afterwards both
  // events must still be waiting, neither lost nor doubled.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(sender->waiting(), 2u);
  std::vector<std::string> samePort = open;
  samePort.insert(samePort.end(), {"--port", port});
  // The same data folder as before, since the sender goes on using the token the first server gave
  // out.
  ServerProcess second(folder.path() / "data", samePort);
  ASSERT_TRUE(second.Start()) << second.log();
  ASSERT_TRUE(WaitFor([&] { return sender->waiting() == 0; })) << sender->waiting();
  EXPECT_EQ(Counted(second.url(), "Bots"), 2);

  // Away again, and the game closes before it is back: the next run sends what was kept.
  ASSERT_EQ(second.Stop(), 0);
  sender->AnalyticsEvent("Ads", "Bag1", 0);
  // Destroyed straight after the event was reported, well inside the 50 ms gather time, so the
  // event has to be on disk by the time the destructor returns.
  sender.reset();
  ASSERT_TRUE(std::filesystem::exists(kept));
  ServerProcess third(folder.path() / "data", samePort);
  ASSERT_TRUE(third.Start()) << third.log();
  AnalyticsSender nextRun(Options(third.url(), kept, guest.token));
  // Checked right after construction: the kept event must already be loaded by then. The sent()
  // awaited below starts afresh with this sender.
  EXPECT_EQ(nextRun.waiting(), 1u);
  ASSERT_TRUE(WaitFor([&] { return nextRun.sent() == 1; }));
  EXPECT_EQ(Counted(third.url(), "Ads"), 1);
}

TEST(Analytics, OnlyTheGamesEventsAreTakenAtALimitedRate) {
  TemporaryFolder folder;
  ServerProcess server(folder.path() / "data",
                       {"--token-rate", "0", "--address-rate", "0", "--analytics-rate", "1",
                        "--analytics-burst", "40"});
  ASSERT_TRUE(server.Start()) << server.log();
  ApiClient api(server.url());
  auto guest = api.NewGuest();
  auto batch = [](const std::string& events) { return "{\"events\":[" + events + "]}"; };
  const std::string good = R"({"name":"Games","param":"Hall 4","value":1})";
  std::string tooMany;
  // Commas go only between the events, so the list is valid JSON and its length, 101, is all that
  // is wrong with it.
  for (int i = 0; i < 101; ++i) tooMany += (i ? "," : "") + good;
  struct Case {
    const char* what;
    std::string body;
    int status;
  };
  // These 14 calls share one guest and stay below the burst of 40, so none should be answered with
  // 429 in place of the status it is checked for.
  const Case cases[] = {
      {"the game's events",
       batch(good + R"(,{"name":"RandomStats","param":"total shots",)"
                    R"("value":12})"),
       200},
      {"a special move's wins", batch(R"({"name":"Specials","param":"Tri-Shot wins","value":1})"),
       200},
      {"an unknown event", batch(R"({"name":"Cheats","param":"total games","value":1})"), 400},
      {"an unknown parameter", batch(R"({"name":"Games","param":"all games","value":1})"), 400},
      {"a hall beyond 99", batch(R"({"name":"Games","param":"Hall 100","value":1})"), 400},
      {"a count other than one", batch(R"({"name":"Bots","param":"bot wins","value":5})"), 400},
      {"negative shots", batch(R"({"name":"RandomStats","param":"total shots","value":-1})"), 400},
      {"markup for a product", batch(R"({"name":"Ads","param":"<b>x</b>","value":1})"), 400},
      {"a field too many", batch(R"({"name":"Ads","param":"Bag1","value":1,"user":"x"})"), 400},
      {"one bad event spoils its batch",
       batch(good + R"(,{"name":"Games","param":"total games","value":"1"})"), 400},
      {"no events", batch(""), 400},
      {"over 100 events", batch(tooMany), 400},
      {"events that are not a list", R"({"events":{"name":"Games"}})", 400},
      {"not JSON", "{events:", 400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(api.Call("POST", "/v1/analytics", guest.token, c.body).status, c.status) << c.what;
  }
  // The body is one that would be accepted, so the 401 can come only from the empty token.
  EXPECT_EQ(api.Call("POST", "/v1/analytics", "", batch(good)).status, 401);
  // The good event was also sent in the batch with a bad neighbour, 101 times in the oversized one
  // and once without a token. A count of 1 shows that a refused batch is dropped whole, not taken
  // up to its first bad event.
  EXPECT_EQ(Counted(server.url(), "Games"), 1) << "only the batch taken is counted";
  EXPECT_EQ(Counted(server.url(), "Cheats"), 0);

  // A player sending batches as fast as it can is held to its rate.
  auto hasty = api.NewGuest();
  int refused = 0;
  for (int i = 0; i < 60; ++i) {
    refused += api.Call("POST", "/v1/analytics", hasty.token, batch(good)).status == 429 ? 1 : 0;
  }
  // 60 batches against a burst of 40 leave 20 over; asking for 15 leaves room for up to five let
  // through by allowance regained while the loop runs.
  EXPECT_GE(refused, 15);
}
