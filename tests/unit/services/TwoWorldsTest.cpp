// Nothing of one game world survives it: two worlds built one after the other in one process,
// played the same way, end with the same data, and every manager's instance goes with its world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SignedInAuth.h"
#include "StoreWorld.h"
#include "common/DataJson.h"
#include "common/Ticks.h"

namespace {

// One session: a new player's data loads, a won bag opens, the spinner turns, the badges and
// the unlocks follow, and a bot's record is made up. Returns what it left behind.
std::vector<std::string> PlaySession() {
  SignedInAuth auth;
  StoreWorld game(17);
  game.cloud->SetServices(nullptr, &auth);
  game.cloud->Loaded(false);
  game.Frames(3);  // the timers' first check refills the timed rewards
  EXPECT_TRUE(game.bags->ObtainBag(2));
  game.bags->slotSelectedForBagScreen = 0;
  game.bags->OpenBag(2, "BagSlot");
  game.Frames(120);
  game.store->SpinSpinner(true);
  game.collection->ModifyAmount("Trophy", 400);
  game.data->SetStats(DataManager::statsWinsKey, 10, false);
  const DataMap bot = game.data->GetFakeStatsForBot(600);
  game.Frames(240);
  std::vector<std::string> left{datajson::ToText(game.cloud->yourData), datajson::ToText(bot),
                                game.store->winningRewardType};
  for (const std::string& reward : game.bags->currentRewards) left.push_back(reward);
  for (const std::string& unlock : game.unlocks->unlockStrings) left.push_back(unlock);
  left.push_back(std::to_string(game.notiBalls->newAvatars));
  game.cloud->SetServices(nullptr, nullptr);
  return left;
}

}  // namespace

TEST(TwoWorlds, BuiltOneAfterTheOtherTheyPlayAlikeAndLeaveNothingBehind) {
  const int64_t now = Ticks::FromCivil(CivilTime{2027, 5, 4, 10, 30, 0, 0});
  Ticks::SetClockForTests([now] { return Ticks::ToSystemUtc(now); });
  const std::vector<std::string> first = PlaySession();
  EXPECT_EQ(CloudManager::instance, nullptr);
  EXPECT_EQ(DataManager::instance, nullptr);
  EXPECT_EQ(TimersManager::instance, nullptr);
  EXPECT_EQ(CollectionManager::instance, nullptr);
  EXPECT_EQ(BagsManager::instance, nullptr);
  EXPECT_EQ(StoreManager::instance, nullptr);
  EXPECT_EQ(HallManager::instance, nullptr);
  EXPECT_EQ(NotiBalls::instance, nullptr);
  const std::vector<std::string> second = PlaySession();
  Ticks::SetClockForTests({});
  EXPECT_EQ(first, second);
  ASSERT_GT(first.size(), 4u);
  EXPECT_NE(first[0].find("BagSlots"), std::string::npos);  // the session did write its data
}
