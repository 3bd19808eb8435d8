// Line-ups: selecting one from the list, and renaming the current one.
#include <gtest/gtest.h>

#include "EmitCounter.h"
#include "ItemsWorld.h"
#include "game/UtilitiesManager.h"
#include "platform/ports/WordFilter.h"

namespace {
// Each test gets a fresh ItemsWorld and works on its line-up manager; the world is declared first
// because the reference is taken from it. Selecting goes through a slot's press and is checked in
// the saved data, the change events and the redrawn slots. Renaming is a dialog:
// StartRenamingLineup fills the input with the current name, the test overwrites it, and
// ConfirmLineupName either stores it and closes or reports it and stays open.
class LineupTest : public ::testing::Test {
 protected:
  ItemsWorld w;
  LineupManager& lineups = *w.game.lineups;
};
}  // namespace

TEST_F(LineupTest, PressingASlotSelectsItsLineupAndRedrawsTheList) {
  ASSERT_EQ(lineups.lineupSlots.size(), 4u);
  EmitCounter collectionRedraws(w.items.collectionChanged);
  EmitCounter lobbyRedraws(w.items.lobbyButtonsChanged);
  lineups.lineupSlots[2].PressThis();
  EXPECT_EQ(w.cloud.ReadSelected("Lineup"), 2);
  EXPECT_EQ(collectionRedraws.count, 1);
  EXPECT_EQ(lobbyRedraws.count, 1);
  EXPECT_EQ(w.game.flow.lineUpsShared, 1);  // the opponent hears of the new lineup
  // Slots count from 0 and their labels from 1, so the selected slot 2 reads "3" and is the one
  // drawn larger.
  for (int i = 0; i < 4; ++i) {
    const LineupMenuSlot& slot = lineups.lineupSlots[static_cast<size_t>(i)];
    EXPECT_TRUE(lineups.HasAccessToLineup(i));
    EXPECT_EQ(slot.numberText, std::to_string(i + 1));
    EXPECT_FALSE(slot.lockShown);
    EXPECT_EQ(slot.selected, i == 2) << i;
    EXPECT_EQ(slot.fontSize, i == 2 ? 42 : 38) << i;
    EXPECT_EQ(slot.height, i == 2 ? 77.0f : 70.0f) << i;
  }
}

TEST_F(LineupTest, RenamingRefusesWhatAPlayersNameCouldNotBe) {
  // Names are checked as a player's are, with a filter that knows one word.
  struct OneWordFilter : WordFilter {
    bool ContainsFilteredWord(std::string_view text, uint32_t) const override {
      // This looks for the word without spaces, yet "my bad word" is refused below, so the spaces
      // have to be taken out before the filter is asked.
      return text.find("badword") != std::string_view::npos;
    }
  } filter;
  w.game.world->CreateBehaviour<UtilitiesManager>("Utilities", nullptr, filter);
  lineups.SelectLineup(1);
  lineups.StartRenamingLineup();
  EXPECT_TRUE(lineups.actionScreenOpen);
  EXPECT_EQ(lineups.actionScreenTitle, "Rename Lineup");
  EXPECT_EQ(lineups.inputText, "Lineup 2");
  EXPECT_TRUE(lineups.inputFocused);

  // The third name has 17 characters, one more than the longest name accepted below. A refusal
  // leaves the dialog open, so the next name is typed without starting again.
  for (const char* refused : {"", "A#b", "Seventeen letters", "my bad word"}) {
    lineups.inputText = refused;
    lineups.ConfirmLineupName();
    EXPECT_EQ(w.game.flow.lastPopUp(), "Invalid name") << refused;
    EXPECT_TRUE(lineups.actionScreenOpen) << refused;
    EXPECT_EQ(lineups.ReadLineup("Name", 1), "Lineup 2") << refused;
  }

  for (const char* name : {"   ", "Attack", "Sixteen letters!"}) {
    // Every accepted name closes the dialog, so it is opened anew each time. Three spaces pass
    // where the empty name did not, and they are stored as typed.
    lineups.StartRenamingLineup();
    lineups.inputText = name;
    lineups.ConfirmLineupName();
    EXPECT_FALSE(lineups.actionScreenOpen) << name;
    EXPECT_EQ(lineups.ReadLineup("Name", 1), name);
  }
  EXPECT_EQ(lineups.ReadLineup("Name", 0), "Lineup 1");  // only the current one is renamed
}
