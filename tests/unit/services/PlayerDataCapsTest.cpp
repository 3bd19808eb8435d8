// The game's own limits on a player's data read from outside: amounts the game can count with,
// a clean name within its length, the newest matches of the history; what is within them stays
// as it is.
#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "services/PlayerDataCaps.h"

TEST(PlayerDataCaps, AmountsBecomeWholeNumbersTheGameCanCountWith) {
  constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
  const std::vector<std::pair<DataValue, int64_t>> cases = {
      {DataValue(int64_t{2147483648}), kMost},
      {DataValue(-40), 0},
      {DataValue("500"), 500},
      {DataValue("lots"), 0},
      {DataValue(1e300), kMost},
      {DataValue(12.7), 12},
      {DataValue(), 0},
      {DataValue(DataList{DataValue(1)}), 0},
  };
  for (const auto& [stored, read] : cases) {
    DataMap data;
    for (const char* key : {"coins", "cash", "trophy"}) data.insert_or_assign(key, stored);
    EXPECT_EQ(PlayerDataCaps::Apply(data).size(), 3u) << stored.ToText();
    for (const char* key : {"coins", "cash", "trophy"})
      EXPECT_EQ(*data::Find(data, key), DataValue(read)) << key << " " << stored.ToText();
  }
}

TEST(PlayerDataCaps, TheNameAndHistoryAreCutAndWhatIsWithinTheLimitsStays) {
  DataList history;
  for (int i = 0; i < 30; ++i) {
    DataMap match;
    match.insert_or_assign("Score1", DataValue(i));
    history.emplace_back(std::move(match));
  }
  DataMap data{{"coins", 300},
               {"username", "  Ma\nrta\x01 the very long name"},
               {"MatchHistory", history},
               {"Stats", DataMap{{"Shots", 5}}}};
  std::vector<std::string> changed = PlayerDataCaps::Apply(data);
  EXPECT_EQ(changed.size(), 2u);
  EXPECT_EQ(data::Text(data, "username"), "Marta the very l");
  const DataList* kept = data::FindList(data, "MatchHistory");
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(kept->size(), 20u);
  EXPECT_EQ(data::Int32(*kept->front().AsMap(), "Score1"), 10);  // the newest twenty
  EXPECT_EQ(data::Int32(*kept->back().AsMap(), "Score1"), 29);
  // Applied again, nothing changes.
  EXPECT_TRUE(PlayerDataCaps::Apply(data).empty());
  EXPECT_EQ(data::Int32(data, "coins"), 300);
}

TEST(PlayerDataCaps, ANameIsCleanedTheSameWhereverItComesFrom) {
  EXPECT_EQ(PlayerDataCaps::CleanName("Ma\nrta\x01"), "Marta");
  EXPECT_EQ(PlayerDataCaps::CleanName(std::string(100, 'x')), std::string(16, 'x'));
  EXPECT_EQ(PlayerDataCaps::CleanName("x\xFFy"), "xy");
}
