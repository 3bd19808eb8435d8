// The weekly leaderboard on the real server process, on SQLite and on PostgreSQL: the server's
// clock decides the open week (moved by the operator on a test clock), and the server guards
// the shared board against every write an honest game would not make.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <thread>

#include "ApiClient.h"
#include "CloudTestSupport.h"
#include "ServerProcess.h"
#include "common/Ticks.h"
#include "server/documents/LeaderboardWeek.h"

namespace {

// The server reads this from its token file, and the tests send the same text as the bearer token
// to act as the operator.
const std::string kAdminToken = "operator-token-leaderboards-0123";

// Takes the epoch off the tick count and divides by the ticks in a millisecond, so one second past
// the epoch gives 1000. The server's clock is set and read in this unit.
int64_t MillisAt(int year, int month, int day, int hour, int minute = 0, int second = 0) {
  int64_t ticks = Ticks::FromCivil(CivilTime{year, month, day, hour, minute, second, 0});
  return (ticks - Ticks::kUnixEpoch) / (Ticks::kPerSecond / 1000);
}

std::string Board(const std::string& week) {
  return "/v1/documents/leaderboards/" + week;
}

// Avatar and trophy are fixed, so entries differ only in score and name. The name is a DataValue
// so that a case can pass its own.
DataMap Entry(int64_t score, DataValue name = "Ada") {
  return DataMap{{"avatar", 3}, {"username", std::move(name)}, {"score", score}, {"trophy", 40}};
}

class LeaderboardGuard : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    // The unnamed stream is closed at the end of this statement, so the token is on disk before
    // the server starts.
    std::ofstream(folder_.path() / "admin-token") << kAdminToken << "\n";
    std::vector<std::string> flags = {
        "--admin-token-file", (folder_.path() / "admin-token").string(),
        "--test-clock",       "true",
        "--token-rate",       "0",
        "--address-rate",     "0",
        "--accounts-rate",    "0"};
    if (GetParam() == "postgresql") {
      std::string address = FixturePostgresAddress();
      // The skip returns from SetUp and the test body is not run, so server_ and api_ may stay
      // null here.
      if (address.empty()) GTEST_SKIP() << "no PostgreSQL fixture";
      flags.push_back("--database");
      flags.push_back(address);
    }
    server_ = std::make_unique<ServerProcess>(folder_.path() / "data", flags);
    ASSERT_TRUE(server_->Start()) << server_->log();
    api_ = std::make_unique<ApiClient>(server_->url());
    // The operator publishes a week's cap of 100000.
    ASSERT_EQ(api_->Call("PUT", "/v1/documents/gamesettings/settings", kAdminToken,
                         DataMap{{"leaderboardsWeekCap", 100'000}})
                  .status,
              200);
  }
  // A failed ASSERT in a helper returns from the helper alone: the test records the failure but
  // carries on with the clock where it was.
  void MoveClock(int64_t millis) {
    ASSERT_EQ(api_->Call("PUT", "/v1/time", kAdminToken, DataMap{{"unixMillis", millis}}).status,
              200);
  }
  // A player's write of the whole board, conditioned on the version it read.
  int Submit(const ApiClient::Guest& who, const std::string& week,
             const std::function<void(DataMap& scores, int64_t& count)>& change) {
    auto read = api_->Call("GET", Board(week), who.token);
    DataMap board = read.status == 200 ? read.body : DataMap{};
    DataMap scores = data::MapOrEmpty(board, "Scores");
    int64_t count = data::Int64(board, "playerCount");
    change(scores, count);
    // An existing board is replaced only if it still has the ETag just read. Where the read found
    // none, If-None-Match with a star lets the write land only if nobody has created the board
    // meanwhile. The change starts from empty scores and a count of 0 in that case.
    httplib::Headers condition = read.status == 200 ? httplib::Headers{{"If-Match", read.etag}}
                                                    : httplib::Headers{{"If-None-Match", "*"}};
    return api_
        ->Call("PUT", Board(week), who.token, DataMap{{"Scores", scores}, {"playerCount", count}},
               condition)
        .status;
  }
  // Members are destroyed in reverse order, so the client and the server process go before the
  // folder that holds the server's data.
  TemporaryFolder folder_;
  std::unique_ptr<ServerProcess> server_;
  std::unique_ptr<ApiClient> api_;
};

}  // namespace

TEST_P(LeaderboardGuard, AFullBoardTakesOnlyHigherScoresFromTheirOwnWriters) {
  // A Wednesday of a year no other test writes (PostgreSQL is shared by the run).
  MoveClock(MillisAt(2031, 6, 11, 12));
  std::string week = LeaderboardWeek::KeyOf(MillisAt(2031, 6, 11, 12));
  // The operator seeds a full board whose lowest entry holds 300.
  DataMap seeded;
  // The scores run from 300 for seed0 in steps of 10 up to 790 for seed49. The first to be pushed
  // out are therefore seed0, seed1 and seed2, with 300, 310 and 320.
  for (int i = 0; i < 50; ++i) seeded["seed" + std::to_string(i)] = Entry(300 + 10 * i);
  ASSERT_EQ(
      api_->Call("PUT", Board(week), kAdminToken, DataMap{{"Scores", seeded}, {"playerCount", 50}})
          .status,
      200);
  auto a = api_->NewGuest(), b = api_->NewGuest(), c = api_->NewGuest();
  // Builds a change for Submit that puts the writer's entry in, first dropping the lowest one if
  // the writer is new and the board already holds 50. It does not check that the score is high
  // enough: that judgement is left to the server under test. The lambda copies its captures, the
  // guest included, because it runs after enter has returned. On an empty board lowest is the end
  // iterator, but the size check keeps it from being erased.
  auto enter = [](const ApiClient::Guest& who, int64_t score, bool count, DataValue name = "Ada") {
    return [=](DataMap& scores, int64_t& players) {
      if (!scores.count(who.userId)) {
        auto lowest = scores.begin();
        for (auto it = scores.begin(); it != scores.end(); ++it) {
          if (data::Int64(*it->second.AsMap(), "score") <
              data::Int64(*lowest->second.AsMap(), "score"))
            lowest = it;
        }
        if (scores.size() >= 50) scores.erase(lowest);
      }
      scores[who.userId] = Entry(score, name);
      if (count) ++players;
    };
  };
  auto countOnly = [](DataMap&, int64_t& players) { ++players; };
  struct Case {
    const char* what;
    const ApiClient::Guest* who;
    std::function<void(DataMap&, int64_t&)> change;
    int status;
  };
  // The cases run in this order against one board, each starting from what the accepted ones
  // before it left. The count goes from 50 to 51 when a counts itself and to 52 when b enters in
  // place of seed0; raising b's score adds nothing. The refused cases must leave no trace, which
  // the checks on the final board confirm. A 400 is expected for a score or name that is not
  // allowed at all, a 403 for a change this writer may not make.
  const Case cases[] = {
      {"300 against the lowest 300 does not enter", &a, enter(a, 300, true), 403},
      {"a counts itself once without entering", &a, countOnly, 200},
      {"a counts itself again", &a, countOnly, 403},
      {"301 pushes the lowest 300 out", &b, enter(b, 301, true), 200},
      {"b over the week's cap", &b, enter(b, 100'001, false), 400},
      {"b at the largest 64-bit score", &b, enter(b, INT64_MAX, false), 400},
      {"b lowers its score", &b, enter(b, 250, false), 403},
      {"b raises its score to the cap", &b, enter(b, 100'000, false), 200},
      {"c forges b's entry", &c, [&](DataMap& scores, int64_t&) { scores[b.userId] = Entry(1); },
       403},
      {"c enters under markup", &c, enter(c, 5000, true, "<color=red>c"), 400},
      {"c enters under a control character", &c, enter(c, 5000, true, "c\x1b[31m"), 400},
      {"c enters under a name of 17 characters", &c, enter(c, 5000, true, std::string(17, 'c')),
       400},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(Submit(*test.who, week, test.change), test.status) << test.what;
  }
  // The operator's seeding went through without a condition; a player's write with neither
  // If-Match nor If-None-Match is refused.
  EXPECT_EQ(api_->Call("PUT", Board(week), c.token, DataMap{{"Scores", DataMap{}}}).status, 403)
      << "unconditional";

  // Two players race for the last place from the same version: one lands, the other meets the
  // newer board and, trying again, beats the new lowest and is counted once.
  auto d = api_->NewGuest(), e = api_->NewGuest();
  // Both racers work from this one read, so they send the same ETag, and both boards drop seed1
  // and raise the count from 52 to 53.
  auto read = api_->Call("GET", Board(week), d.token);
  ASSERT_EQ(read.status, 200);
  int statuses[2] = {0, 0};
  const ApiClient::Guest* racers[2] = {&d, &e};
  std::thread threads[2];
  for (int i = 0; i < 2; ++i) {
    // i is captured by value because the loop goes on changing it. Each thread writes its own slot
    // of statuses and has its own ApiClient, so the threads share nothing they modify.
    threads[i] = std::thread([&, i] {
      DataMap scores = data::MapOrEmpty(read.body, "Scores");
      int64_t count = data::Int64(read.body, "playerCount");
      enter(*racers[i], 400 + i, true)(scores, count);
      ApiClient own(server_->url());
      statuses[i] =
          own.Call("PUT", Board(week), racers[i]->token,
                   DataMap{{"Scores", scores}, {"playerCount", count}}, {{"If-Match", read.etag}})
              .status;
    });
  }
  for (auto& thread : threads) thread.join();
  // Either racer may win, so the statuses are compared as a pair: one 200 and one 412.
  ASSERT_EQ(std::min(statuses[0], statuses[1]), 200);
  ASSERT_EQ(std::max(statuses[0], statuses[1]), 412);
  const ApiClient::Guest& loser = statuses[0] == 412 ? d : e;
  // Submit reads the board again, so the loser now drops seed2 and takes the count from 53 to 54.
  // The score is the one it raced with: 400 for d, 401 for e.
  EXPECT_EQ(Submit(loser, week, enter(loser, 400 + (&loser == &e ? 1 : 0), true)), 200);

  auto final = api_->Call("GET", Board(week), a.token);
  const DataMap* scores = data::FindMap(final.body, "Scores");
  ASSERT_NE(scores, nullptr);
  // Each of the three who entered, b, d and e, pushed one seed out, so the size is still 50.
  EXPECT_EQ(scores->size(), 50u);
  EXPECT_EQ(data::Int64(final.body, "playerCount"), 50 + 4) << "a, b, d and e, once each";
  EXPECT_FALSE(scores->count(a.userId) || scores->count(c.userId));
  EXPECT_EQ(data::Int64(*data::FindMap(*scores, b.userId), "score"), 100'000);
  EXPECT_TRUE(scores->count(d.userId) && scores->count(e.userId));
  EXPECT_FALSE(scores->count("seed0") || scores->count("seed1") || scores->count("seed2"));
}

TEST_P(LeaderboardGuard, TheWeekRollsOverOnTheServersClock) {
  // 12 June 2032, half a minute before week 24 begins.
  const int64_t beforeEnd = MillisAt(2032, 6, 12, 23, 59, 30);
  const std::string oldWeek = LeaderboardWeek::KeyOf(beforeEnd);
  const std::string newWeek = LeaderboardWeek::KeyOf(MillisAt(2032, 6, 13, 0, 1));
  ASSERT_NE(oldWeek, newWeek);
  auto a = api_->NewGuest(), b = api_->NewGuest();
  // Only the operator moves the clock, and only on a test clock.
  EXPECT_EQ(api_->Call("PUT", "/v1/time", a.token, DataMap{{"unixMillis", beforeEnd}}).status, 403);
  MoveClock(beforeEnd);
  auto time = api_->Call("GET", "/v1/time");
  // Allows five seconds for the time that passes between setting the clock and reading it.
  EXPECT_NEAR(static_cast<double>(data::Int64(time.body, "unixMillis")),
              static_cast<double>(beforeEnd), 5000.0);
  // Counts the writer only when it has no entry yet. Nothing is dropped, as these boards hold two
  // entries at most.
  auto enter = [](const ApiClient::Guest& who, int64_t score) {
    return [=](DataMap& scores, int64_t& players) {
      if (!scores.count(who.userId)) ++players;
      scores[who.userId] = Entry(score);
    };
  };
  EXPECT_EQ(Submit(a, oldWeek, enter(a, 100)), 200);
  EXPECT_EQ(Submit(a, newWeek, enter(a, 100)), 403) << "next week is not open yet";

  // A minute into the new week: the old one still takes submissions in flight.
  MoveClock(MillisAt(2032, 6, 13, 0, 1));
  EXPECT_EQ(Submit(b, oldWeek, enter(b, 150)), 200);
  // 20 is below the 100 that a has on the old board, so accepting it shows that the weeks are
  // judged apart.
  EXPECT_EQ(Submit(a, newWeek, enter(a, 20)), 200) << "a new week starts from nothing";
  // Five minutes in: the old week is closed, whatever the writer claims.
  MoveClock(MillisAt(2032, 6, 13, 0, 5));
  // 900 would beat a's 100, so only the closed week can be the reason for the refusal, and the old
  // board must still show 100 below.
  EXPECT_EQ(Submit(a, oldWeek, enter(a, 900)), 403);
  EXPECT_EQ(Submit(b, newWeek, enter(b, 30)), 200);

  auto last = api_->Call("GET", Board(oldWeek), a.token);
  EXPECT_EQ(data::Int64(last.body, "playerCount"), 2);
  EXPECT_EQ(data::Int64(*data::FindMap(*data::FindMap(last.body, "Scores"), a.userId), "score"),
            100);
  EXPECT_EQ(data::Int64(api_->Call("GET", Board(newWeek), a.token).body, "playerCount"), 2);
}

// Started without the test clock flag, the server refuses even the operator's token.
TEST(LeaderboardClock, OnlyATestClockMoves) {
  TemporaryFolder folder;
  std::ofstream(folder.path() / "admin-token") << kAdminToken << "\n";
  ServerProcess server(folder.path() / "data",
                       {"--admin-token-file", (folder.path() / "admin-token").string()});
  ASSERT_TRUE(server.Start()) << server.log();
  ApiClient api(server.url());
  EXPECT_EQ(api.Call("PUT", "/v1/time", kAdminToken, DataMap{{"unixMillis", 0}}).status, 403);
  auto time = api.Call("GET", "/v1/time");
  // Had the refused write taken effect, the clock would be near 0 and not past the start of 2026.
  EXPECT_GT(data::Int64(time.body, "unixMillis"), MillisAt(2026, 1, 1, 0));
}

// SetUp compares the parameter with "postgresql" and otherwise passes no database flag. The
// parameter also ends the test's name, where gtest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, LeaderboardGuard, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });
