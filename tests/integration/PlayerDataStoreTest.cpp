// The player data store on the real cloud client and the embedded server: when uploads happen,
// what they carry, saving when the app goes away, retries after a failed upload, and account
// changes that must not mix two players' data.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "PlayerDataTestKit.h"
#include "common/Log.h"

namespace {

// Writes planned values to the store during given frames.
struct FrameWriter : Behaviour {
  std::map<unsigned long long, std::vector<std::pair<std::string, int>>> plan;
  void Update() override {
    auto it = plan.find(clock().frameCount);
    if (it == plan.end()) return;
    for (const auto& [key, value] : it->second) CloudManager::instance->Write(key, value);
  }
};

class PlayerDataStoreTest : public ::testing::Test {
 protected:
  // Signs a new guest in, applies the (new) document and waits for the first uploads.
  void SignInAndLoad(CloudGame& game) {
    ASSERT_TRUE(game.stack);
    ASSERT_TRUE(game.SignInAsGuest());
    ASSERT_TRUE(game.Load());
    // The timed rewards' first pass after loading writes their refills; let it land first.
    ASSERT_TRUE(game.RunUntil([&] { return game.timerChecks > 0; }));
    ASSERT_TRUE(game.Settle());
  }
  TemporaryFolder folder;
};

}  // namespace

TEST_F(PlayerDataStoreTest, WritesOfConsecutiveFramesMakeOneUploadAfterTheLastOne) {
  CloudGame game(folder.path());
  SignInAndLoad(game);
  CloudManager& cloud = game.cloud();
  const int before = game.uploadsStarted;
  EXPECT_EQ(before, 2);  // the new player's starting coins and cash, then the timed rewards

  auto* writer = game.game->world->CreateBehaviour<FrameWriter>("Writer", nullptr);
  game.game->Frames(1);  // the writer starts
  const unsigned long long first = game.game->world->clock().frameCount + 2;
  writer->plan[first] = {{"coins", 1}, {"cash", 2}, {"trophy", 3}};
  writer->plan[first + 1] = {{"coins", 4}, {"TournamentLevel", 5}};

  std::vector<int> uploadsAfterFrame;
  while (game.game->world->clock().frameCount < first + 6) {
    game.game->Frames(1);
    uploadsAfterFrame.push_back(game.uploadsStarted - before);
  }
  // Frames first-1 .. first+6; writes in frames first and first+1: one upload, at the end of
  // frame first+2, and none after it.
  EXPECT_EQ(uploadsAfterFrame, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1}));

  ASSERT_TRUE(game.Settle());
  auto copy = game.ServerCopy(cloud.GetUserId());
  ASSERT_TRUE(copy && copy->exists);
  EXPECT_EQ(copy->fields, cloud.yourData);  // the whole map, as it was at the upload
  EXPECT_EQ(data::Int32(copy->fields, "coins"), 4);
  EXPECT_EQ(data::Int32(copy->fields, "TournamentLevel"), 5);
}

TEST_F(PlayerDataStoreTest, NothingIsUploadedBeforeTheDocumentIsApplied) {
  CloudGame game(folder.path());
  ASSERT_TRUE(game.stack);
  game.cloud().Write("coins", 10);  // nobody signed in yet: ignored
  game.game->Frames(4);
  EXPECT_TRUE(game.cloud().yourData.empty());
  ASSERT_TRUE(game.SignInAsGuest());
  game.cloud().Write("coins", 5);
  game.game->Frames(6);
  EXPECT_EQ(game.uploadsStarted, 0);
  EXPECT_EQ(game.cloud().ReadAmount("coins"), 5);
  auto copy = game.ServerCopy(game.cloud().GetUserId());
  ASSERT_TRUE(copy && copy->ok);
  EXPECT_FALSE(copy->exists);
}

TEST_F(PlayerDataStoreTest, LosingTheFocusSavesAtOnce) {
  CloudGame game(folder.path());
  SignInAndLoad(game);
  CloudManager& cloud = game.cloud();
  const int before = game.uploadsStarted;

  cloud.Write("coins", 42);
  game.game->world->PostFocus(false);
  game.game->Frames(1);
  EXPECT_EQ(game.uploadsStarted, before + 1);  // no two-frame wait
  game.game->Frames(5);
  EXPECT_EQ(game.uploadsStarted, before + 1);  // and the pending save was the same one

  // Nothing new: losing the focus again sends nothing.
  game.game->world->PostFocus(true);
  game.game->world->PostFocus(false);
  game.game->Frames(3);
  EXPECT_EQ(game.uploadsStarted, before + 1);

  // Going to the background saves too.
  cloud.Write("cash", 9);
  game.game->world->PostPause(true);
  game.game->Frames(1);
  EXPECT_EQ(game.uploadsStarted, before + 2);

  ASSERT_TRUE(game.Settle());
  auto copy = game.ServerCopy(cloud.GetUserId());
  ASSERT_TRUE(copy && copy->exists);
  EXPECT_EQ(data::Int32(copy->fields, "coins"), 42);
  EXPECT_EQ(data::Int32(copy->fields, "cash"), 9);
}

TEST_F(PlayerDataStoreTest, AFailedUploadIsTriedAgainWithGrowingWaits) {
  FixedPortServer server(folder.path() / "server");
  CloudGame game(folder.path() / "client", server.url());
  SignInAndLoad(game);
  CloudManager& cloud = game.cloud();

  server.Stop();
  LogCapture log;
  cloud.Write("coins", 777);
  ASSERT_TRUE(game.RunUntil([&] { return game.uploadsFailed == 1; }));
  EXPECT_FLOAT_EQ(cloud.pendingRetryDelay(), 1.0f);
  const double firstFailure = game.game->world->clock().unscaledTime;
  ASSERT_TRUE(game.RunUntil([&] { return game.uploadsFailed == 2; }));
  EXPECT_GE(game.game->world->clock().unscaledTime - firstFailure, 1.0);
  EXPECT_FLOAT_EQ(cloud.pendingRetryDelay(), 2.0f);
  EXPECT_TRUE(log.Contains("trying again in 2 s"));

  // The server is back: the next try lands without any further write.
  ASSERT_TRUE(server.Restart());
  const int succeeded = game.uploadsSucceeded;
  ASSERT_TRUE(game.RunUntil([&] { return game.uploadsSucceeded > succeeded; }, 20.0));
  EXPECT_FLOAT_EQ(cloud.pendingRetryDelay(), 0.0f);
  auto copy = game.ServerCopy(cloud.GetUserId());
  ASSERT_TRUE(copy && copy->exists);
  EXPECT_EQ(data::Int32(copy->fields, "coins"), 777);
}

TEST_F(PlayerDataStoreTest, SigningOutDropsTheDataSoTheNextAccountNeverGetsIt) {
  CloudGame game(folder.path());
  SignInAndLoad(game);
  CloudManager& cloud = game.cloud();
  const std::string first = cloud.GetUserId();
  cloud.Write("coins", 999);
  cloud.Write("trophy", 500);
  // A move to a platform account had begun and kept a copy of this player's data.
  cloud.cachedDataOnTransition = cloud.yourData;

  game.stack->auth().SignOut();
  ASSERT_TRUE(game.RunUntil([&] { return cloud.cachedDataOnTransition.empty(); }));
  EXPECT_TRUE(cloud.yourData.empty());
  EXPECT_FALSE(cloud.loadedData);

  ASSERT_TRUE(game.SignInAsGuest());
  const std::string second = cloud.GetUserId();
  ASSERT_NE(first, second);
  ASSERT_TRUE(game.Load());
  ASSERT_TRUE(game.Settle());
  game.game->Frames(5);
  ASSERT_TRUE(game.Settle());

  // The new guest starts fresh; the first player's coins and trophies went nowhere.
  EXPECT_EQ(cloud.ReadAmount("coins"), CollectionManager::kStartingCoins);
  EXPECT_EQ(cloud.ReadAmount("trophy"), 0);
  auto copy = game.ServerCopy(second);
  ASSERT_TRUE(copy && copy->exists);
  EXPECT_EQ(data::Int32(copy->fields, "coins"), CollectionManager::kStartingCoins);
  EXPECT_TRUE(data::Find(copy->fields, "trophy") == nullptr);
}

TEST_F(PlayerDataStoreTest, AnAnswerForAnAccountNoLongerSignedInIsDropped) {
  CloudGame game(folder.path());
  ASSERT_TRUE(game.stack);
  ASSERT_TRUE(game.SignInAsGuest());
  CloudManager& cloud = game.cloud();
  cloud.LoadYourUser();
  // The document's answer waits for the next frame; the player signs out before it.
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (game.answers.Pending() == 0 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_GT(game.answers.Pending(), 0u);
  game.stack->auth().SignOut();
  LogCapture log;
  game.game->Frames(2);
  EXPECT_FALSE(cloud.loadedData);
  EXPECT_TRUE(log.Contains("no longer signed in"));
}

TEST_F(PlayerDataStoreTest, StatisticsCountAndUnlockEachAvatarOnce) {
  CloudGame game(folder.path());
  SignInAndLoad(game);
  CloudManager& cloud = game.cloud();
  DataManager& data = *game.game->data;
  game.game->collection->avatars = {{"Starter", "GamesPlayed", 0, "a0", {}},
                                    {"Ten wins", "GamesWon", 10, "a1", {}},
                                    {"Record", "TrophyRecord", 10, "a2", {}}};
  auto& queue = game.game->unlocks->unlockStrings;
  cloud.Write("Stats", DataMap{{"GamesWon", 9}, {"TrophyRecord", 5}, {"Shots", "lots"}});

  data.SetStats("GamesWon", 1, true);  // 9 -> 10
  EXPECT_EQ(queue, (std::vector<std::string>{"Avatar_1"}));
  data.SetStats("GamesWon", 1, true);  // 10 -> 11
  EXPECT_EQ(queue.size(), 1u);
  EXPECT_EQ(data.GetStat(nullptr, "GamesWon"), 11);
  data.SetStats("TrophyRecord", 8, false);  // set to 8 from 5: below the requirement
  EXPECT_EQ(queue.size(), 1u);
  data.SetStats("TrophyRecord", 12, false);  // set to 12 from 8
  EXPECT_EQ(queue, (std::vector<std::string>{"Avatar_1", "Avatar_2"}));
  EXPECT_EQ(data.GetStat(nullptr, "TrophyRecord"), 12);
  data.SetStats("Serves", 2000000000, true);
  data.SetStats("Serves", 2000000000, true);  // counters are 64-bit
  EXPECT_EQ(data.GetStat(nullptr, "Serves"), 4000000000LL);

  LogCapture log;
  data.SetStats("Shots", 1, true);  // not a number: logged, nothing changes
  EXPECT_TRUE(log.Contains("Statistic Shots"));
  EXPECT_EQ(data::Find(data::MapOrEmpty(cloud.yourData, "Stats"), "Shots")->ToText(), "lots");

  cloud.CheckInfo();
  EXPECT_EQ(game.game->flow.lastPopUp(), cloud.GetUserId() + " --");

  ASSERT_TRUE(game.Settle());
  auto copy = game.ServerCopy(cloud.GetUserId());
  ASSERT_TRUE(copy && copy->exists);
  DataMap stats = data::MapOrEmpty(copy->fields, "Stats");
  EXPECT_EQ(data::Int64(stats, "GamesWon"), 11);
  EXPECT_EQ(data::Int64(stats, "Serves"), 4000000000LL);
}
