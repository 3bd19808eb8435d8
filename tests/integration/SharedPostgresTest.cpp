// Two server processes sharing one PostgreSQL, as an operator runs several behind one address:
// a sign-in made on one works on the other, conditional writes racing through both lose
// nothing, and a leaderboard counts a player once whichever process took the write.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

#include "ApiClient.h"
#include "CloudTestSupport.h"
#include "ServerProcess.h"
#include "common/Ticks.h"
#include "server/documents/LeaderboardWeek.h"

namespace {

const std::string kAdminToken = "operator-token-shared-database-01";

}  // namespace

TEST(SharedPostgres, TwoServersOnOneDatabaseStayCorrect) {
  std::string address = FixturePostgresAddress();
  if (address.empty()) GTEST_SKIP() << "no PostgreSQL fixture";
  TemporaryFolder folder;
  std::ofstream(folder.path() / "admin-token") << kAdminToken << "\n";
  std::vector<std::string> flags = {
      "--database",     address, "--admin-token-file", (folder.path() / "admin-token").string(),
      "--test-clock",   "true",  "--token-rate",       "0",
      "--address-rate", "0",     "--accounts-rate",    "0"};
  ServerProcess one(folder.path() / "one", flags), two(folder.path() / "two", flags);
  ASSERT_TRUE(one.Start()) << one.log();
  ASSERT_TRUE(two.Start()) << two.log();
  ApiClient apiOne(one.url()), apiTwo(two.url());
  // Both clocks on a day of a year no other test writes.
  int64_t ticks = Ticks::FromCivil(CivilTime{2033, 3, 9, 12, 0, 0, 0});
  int64_t millis = (ticks - Ticks::kUnixEpoch) / (Ticks::kPerSecond / 1000);
  for (ApiClient* api : {&apiOne, &apiTwo}) {
    ASSERT_EQ(api->Call("PUT", "/v1/time", kAdminToken, DataMap{{"unixMillis", millis}}).status,
              200);
  }

  auto guest = apiOne.NewGuest();
  ASSERT_FALSE(guest.token.empty());
  EXPECT_EQ(apiTwo.Call("GET", "/v1/accounts/me", guest.token).status, 200);
  const std::string doc = "/v1/documents/users/" + guest.userId;
  ASSERT_EQ(apiOne.Call("PUT", doc, guest.token, DataMap{{"n", 0}}).status, 200);

  // Four writers, two on each process, raise one counter by read and conditional write.
  constexpr int kEach = 20;
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w) {
    writers.emplace_back([&, w] {
      ApiClient api(w % 2 ? two.url() : one.url());
      for (int i = 0; i < kEach; ++i) {
        for (int attempt = 0;; ++attempt) {
          auto read = api.Call("GET", doc, guest.token);
          auto write =
              api.Call("PUT", doc, guest.token, DataMap{{"n", data::Int64(read.body, "n") + 1}},
                       {{"If-Match", read.etag}});
          if (write.status == 200) break;
          if (write.status != 412 || attempt > 200) {
            ++failures;
            return;
          }
        }
      }
    });
  }
  for (auto& writer : writers) writer.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(data::Int64(apiTwo.Call("GET", doc, guest.token).body, "n"), 4 * kEach);

  // A player counts itself on this week's board through both processes at once from the same
  // version: one write lands; counting again through the other process is refused.
  const std::string board = "/v1/documents/leaderboards/" + LeaderboardWeek::KeyOf(millis);
  ASSERT_EQ(apiOne.Call("PUT", board, kAdminToken, DataMap{{"playerCount", 10}}).status, 200);
  auto player = apiOne.NewGuest();
  auto seen = apiOne.Call("GET", board, player.token);
  int statuses[2] = {0, 0};
  std::thread racers[2];
  for (int i = 0; i < 2; ++i) {
    racers[i] = std::thread([&, i] {
      ApiClient api(i ? two.url() : one.url());
      statuses[i] = api.Call("PUT", board, player.token, DataMap{{"playerCount", 11}},
                             {{"If-Match", seen.etag}})
                        .status;
    });
  }
  for (auto& racer : racers) racer.join();
  // The other meets the newer board (412) or, past it, the record that counted this player.
  EXPECT_EQ(std::min(statuses[0], statuses[1]), 200);
  EXPECT_TRUE(std::max(statuses[0], statuses[1]) == 412 ||
              std::max(statuses[0], statuses[1]) == 403);
  auto now = apiTwo.Call("GET", board, player.token);
  EXPECT_EQ(data::Int64(now.body, "playerCount"), 11);
  ApiClient& other = statuses[0] == 200 ? apiTwo : apiOne;
  EXPECT_EQ(
      other.Call("PUT", board, player.token, DataMap{{"playerCount", 12}}, {{"If-Match", now.etag}})
          .status,
      403);
}
