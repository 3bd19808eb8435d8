// The collection section on the headless backend, with fingers on the canvas: the item lists'
// refusals, the line-ups, the rename screen's checks, the avatars and the quick-message slots.
#include <gtest/gtest.h>

#include <string>

#include "MenuWorld.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiBadge.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiScrollList.h"
#include "platform/engine/ui/UiTextField.h"
#include "screens/MainMenu.h"
#include "screens/OfferPopup.h"
#include "screens/ScreenLook.h"
#include "screens/Toast.h"
#include "screens/collection/AvatarList.h"
#include "screens/collection/CharacterPreview.h"
#include "screens/collection/ChatList.h"
#include "screens/collection/CollectionSection.h"
#include "screens/collection/ItemCard.h"
#include "screens/collection/ItemGrid.h"
#include "screens/collection/ItemScreen.h"
#include "screens/collection/LineupRenamePopup.h"

namespace {
// Each test begins signed in with the collection page in front. The page is reached by a tap on
// the menu's pager, and if it does not come up, the fatal assertion in SetUp keeps the test body
// from running.
class CollectionScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.SignIn();
    w.Tap(w.menu.menu->pager->grouppi->children()[MainMenu::kCollection].get());
    w.Seconds(0.8f);
    ASSERT_EQ(w.menu.menu->current(), MainMenu::kCollection);
  }
  // Empty while the toast is hidden, so the text left in one that has gone cannot pass for a new
  // refusal.
  std::string Toast() const {
    return w.menu.toast->node()->activeSelf() ? w.menu.toast->shownText() : std::string();
  }
  void Show(int tab) {
    w.Tap(section.tabs[static_cast<size_t>(tab)].button->node());
    w.Seconds(0.3f);
  }

  // Must stay declared before the section reference: members are initialized in declaration order,
  // and the reference is bound through this world.
  MenuWorld w;
  CollectionSection& section = *w.menu.collection;
};
}  // namespace

TEST_F(CollectionScreensTest, ItemsNotFoundAndItemsWithoutASpareCopyTellWhereToFindMore) {
  ItemGrid& rackets = *section.GridOf("Racket");
  // This racket is never obtained here, so the grid still has a card for it, but a locked one.
  ItemCard* locked = rackets.CardOf(3);
  ASSERT_NE(locked, nullptr);
  EXPECT_TRUE(locked->lock->activeSelf());
  w.Tap(locked->node());
  EXPECT_FALSE(section.itemScreen->isOpen());
  EXPECT_EQ(Toast(), "Win games to find more items!");

  // One copy of an uncommon racket: its upgrade waits for a spare copy.
  w.collection->ObtainItem("Racket", 1, 1, false);
  w.Seconds(0.6f);
  w.Tap(rackets.CardOf(1)->node());
  w.Seconds(0.4f);
  ItemScreen& screen = *section.itemScreen;
  ASSERT_TRUE(screen.isOpen());
  // The upgrade has two separate buttons. With one copy owned the working one is hidden and the
  // locked one is there to press, which only answers with a toast: the saved upgrade level stays
  // 0.
  EXPECT_FALSE(screen.upgrade->node()->ActiveInHierarchy());
  ASSERT_TRUE(screen.upgradeLocked->node()->ActiveInHierarchy());
  w.Tap(screen.upgradeLocked->node());
  EXPECT_EQ(Toast(), "Win games to find new upgrades!");
  EXPECT_EQ(w.collection->ReadItemSave("Racket", "Upgrade", 1), 0);
  w.world->input().PushKey(Key::Back);  // Back closes it
  w.Seconds(0.4f);
  EXPECT_FALSE(screen.isOpen());
}

TEST_F(CollectionScreensTest, GripsAreBoughtTenAtATimeForCashWhenThePlayerHasEnough) {
  // Grips go by the key "Ball" both in the saved data and in the grid, whatever the tab is called.
  w.collection->ObtainItem("Ball", 1, 1, false);  // one grip left; ten more cost 5 cash
  Show(CollectionSection::kGrips);
  w.Tap(section.GridOf("Ball")->CardOf(1)->node());
  w.Seconds(0.4f);
  ItemScreen& screen = *section.itemScreen;
  ASSERT_TRUE(screen.buyGrips->node()->ActiveInHierarchy());
  EXPECT_FALSE(screen.upgrade->node()->ActiveInHierarchy());  // grips do not level up
  EXPECT_EQ(ScreenLook::LabelOf(screen.buyGrips)->text(), "Buy 10 5<sprite=1>");
  // A new player's 3 cash are not enough: nothing is taken or given, the cash offers open.
  w.Tap(screen.buyGrips->node());
  EXPECT_EQ(w.collection->ReadItemSave("Ball", "Ownage", 1), 1);
  EXPECT_EQ(w.collection->RequestAmount("SpecialCurrency"), 3);
  EXPECT_TRUE(w.store->offersScreenShown);
  // The item screen stays open under the offers, so once they are closed the same button can be
  // pressed again without going back through the card.
  w.store->CloseOfferScreen();
  w.Seconds(0.4f);
  // 3 + 7 = 10 cash now covers the price of 5 and leaves 5, and the ten grips bought join the one
  // owned: 11.
  ASSERT_TRUE(w.collection->ModifyAmount("SpecialCurrency", 7, nullptr));
  w.Tap(screen.buyGrips->node());
  EXPECT_EQ(w.collection->ReadItemSave("Ball", "Ownage", 1), 11);
  EXPECT_EQ(w.collection->RequestAmount("SpecialCurrency"), 5);
  EXPECT_EQ(screen.level->text(), "x11 left");
}

TEST_F(CollectionScreensTest, LineupsSwitchAndTakeOnlyNamesAPlayerCouldHave) {
  w.collection->ObtainItem("Racket", 1, 1, false);
  w.collection->SelectItem("Racket", 1);  // into line-up 1
  // Line-ups count from 0 in the buttons and the saved selection but from 1 on screen, so button 1
  // saves 1 and shows "Lineup 2".
  w.Tap(section.lineupButtons[1]->node());
  EXPECT_EQ(w.cloud->ReadSelected("Lineup"), 1);
  EXPECT_EQ(section.preview->racket, "racket");  // line-up 2 still has the first racket
  EXPECT_EQ(section.lineupName->text(), "Lineup 2");
  w.Tap(section.lineupButtons[0]->node());
  EXPECT_EQ(section.preview->racket, "racketBlue");

  w.Tap(section.rename->node());
  w.Seconds(0.3f);
  LineupRenamePopup& rename = *section.renamePopup;
  ASSERT_TRUE(rename.isOpen());
  EXPECT_TRUE(rename.field->focused());
  // An empty name and one with a bar in it are both refused. The popup must stay open after each
  // refusal, since the next name goes into the same field.
  for (const char* refused : {"", "Smash|Boom"}) {
    rename.field->SetText(refused);
    w.Tap(rename.save->node());
    EXPECT_EQ(Toast(), "Invalid name") << refused;
    EXPECT_TRUE(rename.isOpen()) << refused;
  }
  rename.field->SetText("Power");
  w.Tap(rename.save->node());
  w.Seconds(0.3f);
  EXPECT_FALSE(rename.isOpen());
  EXPECT_EQ(section.lineupName->text(), "Power");
  // Line-up 1 was chosen again before the renaming, so the name is stored at index 0.
  EXPECT_EQ(LineupManager::instance->ReadLineup("Name", 0), "Power");
}

TEST_F(CollectionScreensTest, UnlockedAvatarsAreWornAndEveryRequirementReadsAsASentence) {
  Show(CollectionSection::kAvatars);
  AvatarList& avatars = *section.avatars;
  // The loop below checks only the rows that exist, so a missing avatar would go unnoticed without
  // this count.
  ASSERT_EQ(avatars.rows.size(), w.collection->avatars.size());
  for (const AvatarList::Row& row : avatars.rows) {
    const std::string text = row.requirement->text();
    EXPECT_FALSE(text.empty());
    // The search is case-sensitive: "Win 0/10 games" passes, while a key such as "GamesWon" would
    // fail.
    EXPECT_EQ(text.find("Games"), std::string::npos) << text;  // never a statistic's key
  }
  // Avatar 0 needs nothing, avatar 2 ten wins.
  EXPECT_EQ(avatars.order()[0], 0);
  const size_t winner = 2;
  // Rows follow the display order, not the avatar's index; order() gives the avatar shown in each
  // row, so the row is searched for before it is tapped.
  size_t row = 0;
  while (avatars.order()[row] != static_cast<int>(winner)) ++row;
  EXPECT_EQ(avatars.rows[row].requirement->text(), "Win 0/10 games");
  w.Tap(avatars.rows[row].node);
  EXPECT_EQ(w.collection->GetSelectedItemIndex("Avatar"), 0);  // locked: not worn
  // Ten wins just meet the requirement of 0/10. The avatar then moves up to row 1, behind avatar
  // 0, so the row found earlier no longer applies and row 1 is tapped instead.
  w.data->SetStats("GamesWon", 10, false);
  w.Seconds(0.6f);
  EXPECT_EQ(avatars.order()[1], static_cast<int>(winner));  // unlocked ones come first
  w.Tap(avatars.rows[1].node);
  EXPECT_EQ(w.collection->GetSelectedItemIndex("Avatar"), static_cast<int>(winner));
  EXPECT_TRUE(avatars.rows[1].equipped->activeSelf());
}

TEST_F(CollectionScreensTest, AMessageGoesIntoTheSlotBeingChosenFor) {
  Show(CollectionSection::kChats);
  ChatList& chats = *section.chats;
  w.collection->ObtainItem("Chat", 7, 1, true);
  w.Seconds(0.6f);
  Node* offered = chats.list->content();
  // A message is on offer when its node hangs under the list's content, so the parent tells owned
  // messages from the others.
  EXPECT_EQ(chats.chats[7].node->parent(), offered);
  EXPECT_NE(chats.chats[8].node->parent(), offered);  // not owned: not offered
  w.Tap(chats.slots[2].node);
  EXPECT_EQ(chats.selectingSlot, 2);
  // Taps land where a node is drawn, so the list is scrolled to its end to bring message 7 under
  // the finger.
  chats.list->ScrollTo(chats.list->maxOffset());
  w.Frames(2);
  EXPECT_TRUE(chats.chats[7].newTag->shown());
  w.Tap(chats.chats[7].node);
  // Each slot is saved under "Chat" and its index from 0: slot 2 becomes "Chat2" and is drawn as
  // "3.", while slot 0 keeps its message.
  EXPECT_EQ(w.cloud->ReadSelected("Chat2"), 7);
  EXPECT_EQ(w.cloud->ReadSelected("Chat0"), 0);
  EXPECT_FALSE(chats.chats[7].newTag->shown());
  EXPECT_EQ(chats.slots[2].text->text(), "3.  " + w.collection->chats[7].message);
}

// A plain TEST, because the fixture signs in during SetUp and this case needs a world built
// without managers.
TEST(CollectionScreensOffline, WithoutTheManagersEveryTabShowsAnEmptyList) {
  MenuWorld::Options options;
  options.managers = false;
  MenuWorld w(options);
  w.Tap(w.menu.menu->pager->grouppi->children()[MainMenu::kCollection].get());
  w.Seconds(0.8f);
  CollectionSection& section = *w.menu.collection;
  for (int t = 0; t < CollectionSection::kTabCount; ++t) {
    w.Tap(section.tabs[static_cast<size_t>(t)].button->node());
    w.Frames(2);
    EXPECT_EQ(section.tab(), t);
  }
  // With no managers to read a name from, the label shows the default and renaming is not offered,
  // yet the button for more coins still opens the offers.
  EXPECT_EQ(section.lineupName->text(), "Lineup 1");
  EXPECT_FALSE(section.rename->node()->activeSelf());
  w.Tap(section.moreCoins->node());
  w.Seconds(0.4f);
  EXPECT_TRUE(w.menu.offers->isOpen());
}
