// A guest's progress survives the game going away: the world is torn down right after the
// changes (no frames to let the save run) and built again, and the values come back from the
// server.
#include <gtest/gtest.h>

#include "PlayerDataTestKit.h"
#include "common/Log.h"

TEST(PlayerDataRebuild, ValuesAreBackFromTheServerAfterTheWorldIsBuiltAgain) {
  TemporaryFolder folder;
  std::string userId;
  {
    CloudGame game(folder.path());
    ASSERT_TRUE(game.stack);
    ASSERT_TRUE(game.SignInAsGuest());
    ASSERT_TRUE(game.Load());
    CloudManager& cloud = game.cloud();
    userId = cloud.GetUserId();
    EXPECT_EQ(cloud.ReadAmount("coins"), CollectionManager::kStartingCoins);
    cloud.Write("coins", 1234);
    cloud.Write("username", "Ada");
    cloud.WriteSelected("Ball", 2);
    game.game->data->SetStats(DataManager::statsWinsKey, 3, true);
    game.game->data->SetStats(DataManager::statsTrophyRecordKey, 40, false);
    // Torn down at once: the last changes are sent as the game closes.
  }
  CloudGame again(folder.path());
  ASSERT_TRUE(again.stack);
  CloudManager& cloud = again.cloud();
  // The kept sign-in comes back by itself.
  ASSERT_TRUE(again.RunUntil([&] { return cloud.IsAuthenticated(); }));
  EXPECT_EQ(cloud.GetUserId(), userId);
  EXPECT_FALSE(cloud.loadedData);
  EXPECT_TRUE(cloud.yourData.empty());  // nothing survived in memory

  LogCapture log;
  ASSERT_TRUE(again.Load());
  EXPECT_TRUE(log.Contains("Found data: True"));
  EXPECT_EQ(cloud.ReadAmount("coins"), 1234);
  EXPECT_EQ(cloud.Read("username").ToText(), "Ada");
  EXPECT_EQ(cloud.ReadSelected("Ball"), 2);
  EXPECT_EQ(again.game->data->GetStat(nullptr, DataManager::statsWinsKey), 3);
  EXPECT_EQ(again.game->data->GetStat(nullptr, DataManager::statsTrophyRecordKey), 40);
  EXPECT_EQ(again.game->backend->settings().GetInt("HasUsername"), 1);

  // And they are the server's, not only the device's cache.
  auto copy = again.ServerCopy(userId);
  ASSERT_TRUE(copy && copy->exists && !copy->fromCache);
  EXPECT_EQ(data::Int32(copy->fields, "coins"), 1234);
  EXPECT_EQ(data::Int64(data::MapOrEmpty(copy->fields, "Stats"), "GamesWon"), 3);
}
