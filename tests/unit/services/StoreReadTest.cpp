// The player data store's reads, the account move rule and the avatar unlocks: everything of it
// that needs no account.
#include <gtest/gtest.h>

#include "StoreWorld.h"
#include "common/Log.h"
#include "platform/engine/Text.h"

namespace {

class StoreReadTest : public ::testing::Test {
 protected:
  StoreWorld game;
  // This refers into game, so it must stay declared after it: members are initialised in the order
  // of their declaration.
  CloudManager& cloud = *game.cloud;
};

}  // namespace

TEST_F(StoreReadTest, WriteWithoutAnAccountChangesNothing) {
  cloud.Write("coins", 10);
  cloud.WriteSelected("Ball", 2);
  game.data->SetStats("GamesWon", 1, true);
  // A few frames pass before the checks, so that a change put off to a later frame would be seen
  // as well.
  game.Frames(4);
  EXPECT_TRUE(cloud.yourData.empty());
  EXPECT_TRUE(cloud.Read("coins").IsNull());
  EXPECT_EQ(cloud.GetUserId(), "None");
  EXPECT_FALSE(cloud.IsAuthenticated());
  EXPECT_EQ(cloud.GetProviderId(), "None");
  cloud.CheckInfo();
  EXPECT_EQ(game.flow.lastPopUp(), "None None");
}

// 5000000000 is above the 32-bit maximum of 2147483647 and must read as 0, not as the 705032704
// left by dropping its upper bits. Numeric text counts as a number, and negative amounts are kept.
TEST_F(StoreReadTest, AmountsReadAsZeroUnlessThirtyTwoBitNumbers) {
  cloud.yourData = DataMap{{"coins", 250},      {"text", "abc"},      {"big", 5000000000LL},
                           {"numeric", "1200"}, {"list", DataList{}}, {"neg", -4}};
  struct Case {
    const char* key;
    int32_t amount;
  };
  const Case cases[] = {{"coins", 250},    {"absent", 0}, {"text", 0}, {"big", 0},
                        {"numeric", 1200}, {"list", 0},   {"neg", -4}};
  for (const Case& c : cases) EXPECT_EQ(cloud.ReadAmount(c.key), c.amount) << c.key;
}

// The chat slots 1 to 4 default to their own number, while Chat0, Chat5 and other items such as
// Ball default to 0.
TEST_F(StoreReadTest, SelectionsFallBackToTheirDefaults) {
  EXPECT_EQ(cloud.ReadSelected("Chat3"), 3);  // no "Selected" at all
  EXPECT_EQ(cloud.ReadSelected("Chat0"), 0);
  EXPECT_EQ(cloud.ReadSelected("Ball"), 0);
  EXPECT_EQ(cloud.ReadSelected("Chat5"), 0);
  cloud.yourData["Selected"] = 7;  // wrongly shaped: treated as absent
  EXPECT_EQ(cloud.ReadSelected("Chat4"), 4);
  // Defaults apply key by key: Chat2 is missing from an otherwise good map and still reads as 2.
  cloud.yourData["Selected"] = DataMap{{"Ball", 2}, {"Chat1", 6}, {"Move", "x"}};
  EXPECT_EQ(cloud.ReadSelected("Ball"), 2);
  EXPECT_EQ(cloud.ReadSelected("Chat1"), 6);
  EXPECT_EQ(cloud.ReadSelected("Chat2"), 2);
  LogCapture log;
  EXPECT_EQ(cloud.ReadSelected("Move"), 0);  // not a number: logged, the default is used
  EXPECT_TRUE(log.Contains("Selected Move"));
}

TEST_F(StoreReadTest, StatisticsReadTolerantly) {
  EXPECT_EQ(game.data->GetStat(nullptr, "Shots"), 0);  // no "Stats" yet
  cloud.yourData["Stats"] = DataMap{{"Shots", 5000000000LL}, {"Curve", "12"}, {"Bad", "x"}};
  // Unlike the amounts, statistics are read as 64-bit numbers, so the same 5000000000 comes back
  // whole.
  EXPECT_EQ(game.data->GetStat(nullptr, "Shots"), 5000000000LL);
  EXPECT_EQ(game.data->GetStat(nullptr, "Curve"), 12);
  EXPECT_EQ(game.data->GetStat(nullptr, "Bad"), 0);
  EXPECT_EQ(game.data->GetStat(nullptr, "Absent"), 0);
  // A null first argument reads the player's own statistics; otherwise the given map is read
  // directly, with no "Stats" level around it. A value that is not a map gives 0.
  DataValue other(DataMap{{"GamesWon", 3}});
  EXPECT_EQ(game.data->GetStat(&other, "GamesWon"), 3);
  DataValue notAMap("GamesWon");
  EXPECT_EQ(game.data->GetStat(&notAMap, "GamesWon"), 0);
}

// The cached data wins only with strictly more trophies. Text that is not a number counts as 0 on
// either side: "lots" against 40 keeps the fetched data, and 120 against "x" keeps the cached.
TEST_F(StoreReadTest, AccountMoveKeepsTheDataWithMoreTrophies) {
  struct Case {
    DataValue cachedTrophies;
    DataValue fetchedTrophies;
    bool cachedWins;
  };
  const Case cases[] = {
      {120, 40, true},      // the guest's progress survives
      {120, 150, false},    // the platform account's own data stays
      {120, 120, false},    // equal: the fetched document wins
      {"lots", 40, false},  // not a number: counts as 0 instead of stopping the sign-in
      {120, "x", true},
  };
  for (const Case& c : cases) {
    // The store is shared by all cases and Loaded sets this flag, so it is cleared each time for
    // the check below to mean something.
    cloud.loadedData = false;
    cloud.cachedDataOnTransition = DataMap{{"trophy", c.cachedTrophies}, {"username", "Guest"}};
    cloud.yourData = DataMap{{"trophy", c.fetchedTrophies}, {"username", "Platform"}};
    LogCapture log;
    cloud.Loaded(true);
    EXPECT_EQ(data::Text(cloud.yourData, "username"), c.cachedWins ? "Guest" : "Platform")
        << c.cachedTrophies.ToText() << " vs " << c.fetchedTrophies.ToText();
    EXPECT_TRUE(cloud.loadedData);
    EXPECT_TRUE(log.Contains("Login state: SUBS LOADED"));
    // The kept copy is used once: a later load cannot bring it back.
    EXPECT_TRUE(cloud.cachedDataOnTransition.empty());
  }
}

TEST_F(StoreReadTest, LoadedTellsTheManagersInOrderAndGoesOn) {
  cloud.yourData = DataMap{{"username", "Zed"}};
  // A text bound to the top bar shows the coins once the collection has loaded its amounts;
  // a listener connected after the managers hears after all of them.
  Text* coins = game.world->CreateNode("Coins")->AddComponent<Text>();
  game.collection->topBarCurrencyText = coins;
  std::vector<std::string> seenWhenLoaded;
  Connection last = cloud.playerDataLoaded.Connect([&] {
    // The values are copied while the signal is being emitted, so the test sees what a late
    // listener sees and not the state after Loaded has returned. Slot index 3 shows "4" because
    // the numbers on screen start at 1.
    seenWhenLoaded = {coins->text, game.lineups->lineupSlots[3].numberText,
                      game.bags->slotViews[0].group};
  });
  LogCapture log;
  cloud.Loaded(false);
  // The starting coins (counted even with nobody signed in), the list and the slots redrawn.
  EXPECT_EQ(seenWhenLoaded, (std::vector<std::string>{"300", "4", "Empty"}));
  const auto& lines = log.lines();
  // Gives the index of the first log line holding the text. The searches include "Login state: "
  // because "LOADED" alone would also match the "SUBS LOADED" line.
  auto at = [&](const std::string& text) {
    return std::find_if(lines.begin(), lines.end(),
                        [&](const std::string& l) { return l.find(text) != std::string::npos; }) -
           lines.begin();
  };
  EXPECT_LT(at("Login state: LOADED"), at("Found data: False"));
  EXPECT_LT(at("Found data: False"), at("Login state: SUBS LOADED"));
  EXPECT_LT(at("Login state: SUBS LOADED"), at("Login state: NAME SELECT"));
  EXPECT_EQ(game.backend->settings().GetInt("HasUsername"), 1);  // a stored name skips naming
}

// An unlock is due when the old value is below the requirement and the new one reaches it. The
// last argument says how to read the third: true adds it to the old value, false makes it the new
// value.
TEST_F(StoreReadTest, AvatarUnlocksAreQueuedOnceWhenACounterCrossesTheRequirement) {
  game.collection->avatars = {
      {"Starter", "GamesPlayed", 0, "a0", {}},
      {"Ten wins", "GamesWon", 10, "a1", {}},
      {"Record", "TrophyRecord", 10, "a2", {}},
  };
  std::vector<int> announced;
  Connection listener = game.data->avatarUnlocked.Connect([&](int a) { announced.push_back(a); });
  auto& queue = game.unlocks->unlockStrings;
  DataManager& data = *game.data;
  data.CheckForNewAvatars("GamesWon", 9, 1, true);  // 9 -> 10
  EXPECT_EQ(queue, (std::vector<std::string>{"Avatar_1"}));
  data.CheckForNewAvatars("GamesWon", 10, 1, true);  // 10 -> 11: already had it
  data.CheckForNewAvatars("GamesWon", 5, 3, true);   // 5 -> 8: not there yet
  EXPECT_EQ(queue.size(), 1u);
  // This case tells the two readings apart: set to 8 is below 10, but added to 5 it would give 13
  // and wrongly unlock the avatar.
  data.CheckForNewAvatars("TrophyRecord", 5, 8, false);  // set to 8: below
  EXPECT_EQ(queue.size(), 1u);
  data.CheckForNewAvatars("TrophyRecord", 5, 12, false);  // set to 12 from 5
  EXPECT_EQ(queue, (std::vector<std::string>{"Avatar_1", "Avatar_2"}));
  data.CheckForNewAvatars("TrophyRecord", 12, 15, false);  // already above
  EXPECT_EQ(queue.size(), 2u);
  EXPECT_TRUE(game.notiBalls->IsItemNew("Avatar", 1));
  EXPECT_TRUE(game.notiBalls->IsItemNew("Avatar", 2));
  // The refused and repeated calls must not count here either: two unlocks, two new avatars, two
  // announcements.
  EXPECT_EQ(game.notiBalls->newAvatars, 2);
  EXPECT_EQ(announced, (std::vector<int>{1, 2}));
}

TEST_F(StoreReadTest, TheCourtReadsTheStatisticsInItsOwnWords) {
  cloud.yourData["Stats"] =
      DataMap{{"Winnings", 450}, {"GamesWon", 7}, {"GamesPlayed", 12}, {"CurrentWinstreak", 3}};
  // The reads go through the PlayerRecord interface, whose constants must lead to the stored keys.
  // The four values differ, so a mixed-up key would show.
  const PlayerRecord& record = *game.data;
  EXPECT_EQ(record.Stat(PlayerRecord::kWinnings), 450);
  EXPECT_EQ(record.Stat(PlayerRecord::kGamesWon), 7);
  EXPECT_EQ(record.Stat(PlayerRecord::kGamesPlayed), 12);
  EXPECT_EQ(record.Stat(PlayerRecord::kCurrentWinStreak), 3);
  EXPECT_EQ(record.Stat("Flawless"), 0);
}

TEST_F(StoreReadTest, BotUserIdsAreFiveDigits) {
  // One call could happen to give a good id, so it is repeated; an id with fewer than five digits
  // stops the test.
  for (int i = 0; i < 50; ++i) {
    std::string id = cloud.GetFakeUserId();
    ASSERT_EQ(id.size(), 5u);
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
  }
}

TEST(DeviceSettingsKeys, OutdatedStoresAreClearedAndSwitchesGetDefaults) {
  struct Case {
    std::optional<int> lastVersion;
    bool cleared;
  };
  // An absent version counts as outdated, and 62 is the oldest whose settings are kept.
  const Case cases[] = {{std::nullopt, true}, {61, true}, {62, false}, {63, false}, {70, false}};
  for (const Case& c : cases) {
    MemorySettings settings;
    settings.SetInt("CompletedTutorial", 1);
    if (c.lastVersion) settings.SetInt("LastVersion", *c.lastVersion);
    DataManager::ClearOutdatedDeviceSettings(settings);
    EXPECT_EQ(settings.HasKey("CompletedTutorial"), !c.cleared) << c.lastVersion.value_or(-1);
    // The stored version is raised to 63 but never lowered: 61 and 62 both become 63, while 70
    // stays 70.
    EXPECT_EQ(settings.GetInt("LastVersion"), std::max(63, c.lastVersion.value_or(0)));
  }
  MemorySettings settings;
  // This switch is stored before the defaults are applied, so filling them in must skip keys that
  // already exist.
  settings.SetInt(DataManager::musicOnPref, 0);
  DataManager::ApplyDeviceSettingDefaults(settings);
  EXPECT_EQ(settings.GetInt("faab"), 1);
  EXPECT_EQ(settings.GetInt("faac"), 0);  // the player's choice stays
  EXPECT_EQ(settings.GetInt("faag"), 0);
  // The value 0 alone would not prove that a default was written; HasKey shows that the key is
  // really stored.
  EXPECT_TRUE(settings.HasKey("faag"));
}
