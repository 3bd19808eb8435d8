// The bracket text: slots written and read back at the edges of what they hold (the longest
// names, the scores' special values), the text's own rules (a slot beyond the last reads the
// last, a slot outside the text changes nothing), and text from a peer that breaks the format.
#include <gtest/gtest.h>

#include <string>

#include "services/TournamentBracket.h"

using B = TournamentBracket;

TEST(TournamentBracket, SlotsWrittenAtTheirLimitsReadBackField_ByField) {
  struct Case {
    std::string name;
    int avatar, flag, score;
    std::string segment;   // as written
    std::string readName;  // as read back
  } cases[] = {
      {"Ada", 3, 0, -1, "Ada/3/0/-1", "Ada"},
      {"?", 0, 0, -1, "?/0/0/-1", "?"},  // the empty slot
      {"SixteenCharName1", 19, 1, 110, "SixteenCharName1/19/1/110", "SixteenCharName1"},
      {"Zoë ÅngströmÜber", 0, 0, 99, "Zoë ÅngströmÜber/0/0/99", "Zoë ÅngströmÜber"},
      {"Winner", 7, 0, 105, "Winner/7/0/105", "Winner"},       // 5 points in a won match
      {"Came up", 1, 0, -100, "Came up/1/0/-100", "Came up"},  // advanced from below
      {"Zero", 0, 0, 0, "Zero/0/0/0", "Zero"},
      // A peer's name with the separators in it cannot shift the fields or slots.
      {"a|b/c", 2, 0, 4, "abc/2/0/4", "abc"},
  };
  for (const Case& c : cases) {
    const std::string segment = B::TurnPlayerInfoToData(c.name, c.avatar, c.flag, c.score);
    EXPECT_EQ(segment, c.segment);
    // Written into a slot of a fresh bracket, it reads back alone and leaves the others empty.
    for (int slot : {0, 7, 14}) {
      const std::string text = B::InsertTournamentData(B::Fresh(), slot, segment);
      ASSERT_EQ(B::Split(text).size(), 15u) << c.segment;
      const std::string back = B::GetDataSegmentFromData(slot, text);
      EXPECT_EQ(back, c.segment);
      EXPECT_EQ(B::GetSpecificDataFromSegment("Name", back), c.readName);
      EXPECT_EQ(B::Number("Avatar", back, -5), c.avatar);
      EXPECT_EQ(B::Number("Score", back, -5), c.score);
      EXPECT_EQ(B::GetDataSegmentFromData(slot == 0 ? 1 : 0, text), B::kEmptySlot);
    }
  }
}

TEST(TournamentBracket, TheTextsOwnRules) {
  const std::string fresh = B::Fresh();
  std::string expected = "?/0/0/-1";
  for (int i = 1; i < 15; ++i) expected += "|?/0/0/-1";
  EXPECT_EQ(fresh, expected);

  std::string text = fresh;
  for (int slot = 0; slot < 15; ++slot)
    text = B::InsertTournamentData(
        text, slot, B::TurnPlayerInfoToData("P" + std::to_string(slot), slot, 0, slot));
  // Beyond the last slot the last one answers; a slot outside the text changes nothing.
  EXPECT_EQ(B::GetDataSegmentFromData(20, text), "P14/14/0/14");
  EXPECT_EQ(B::GetDataSegmentFromData(15, text), "P14/14/0/14");
  EXPECT_EQ(B::InsertTournamentData(text, 15, "X/0/0/0"), text);
  EXPECT_EQ(B::InsertTournamentData(text, -1, "X/0/0/0"), text);
  // Only the fields the game names are read; the flag (field 2) has no word.
  EXPECT_EQ(B::GetSpecificDataFromSegment("Flag", "P/1/1/3"), "");
  EXPECT_EQ(B::GetSpecificDataFromSegment("Score", "P/1/1/3"), "3");

  // Broken text from a peer: missing fields and garbage numbers read as their fallbacks.
  struct Broken {
    std::string segment;
    int avatar, score;
  } broken[] = {{"", 0, -1},
                {"Name", 0, -1},
                {"N/x/0/y", 0, -1},
                {"N/4", 4, -1},
                {"N/99999999999/0/3", 0, 3},
                {"N/2/0/7/extra", 2, 7}};
  for (const Broken& b : broken) {
    EXPECT_EQ(B::Number("Avatar", b.segment, 0), b.avatar) << b.segment;
    EXPECT_EQ(B::Number("Score", b.segment, -1), b.score) << b.segment;
  }
}

TEST(TournamentBracket, EachStageHasItsSlots) {
  struct Case {
    int stage;
    std::optional<int> yours, theirs;
  } cases[] = {{1, 0, 1},
               {2, 2, 5},
               {3, 6, 13},
               {4, 14, std::nullopt},
               {5, 14, std::nullopt},
               {0, std::nullopt, std::nullopt}};
  for (const Case& c : cases) {
    EXPECT_EQ(B::SlotFor(c.stage, true), c.yours) << c.stage;
    EXPECT_EQ(B::SlotFor(c.stage, false), c.theirs) << c.stage;
  }
}
