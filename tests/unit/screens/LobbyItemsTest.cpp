// The play section's item buttons on the headless backend: a button opens its kind's list, an
// owned item pressed there is equipped at once and the button shows it, a locked one says how to
// find more.
#include <gtest/gtest.h>

#include <string>

#include "MenuWorld.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "screens/MainMenu.h"
#include "screens/PlaySection.h"
#include "screens/Toast.h"
#include "screens/collection/ItemCard.h"
#include "screens/collection/ItemGrid.h"
#include "screens/collection/LobbyItemButtons.h"
#include "screens/collection/LobbyItemList.h"

TEST(LobbyItemsTest, AnOwnedItemChosenFromTheLobbyIsEquippedAtOnceAndShownOnItsButton) {
  MenuWorld w;
  w.SignIn();
  w.Seconds(0.5f);
  ASSERT_EQ(w.menu.menu->current(), MainMenu::kPlay);
  PlaySection& play = *w.menu.play;
  LobbyItemButtons& buttons = *play.items;
  LobbyItemList& list = *play.itemList;
  LobbyItemButtons::Slot& grip = buttons.slots[1];
  ASSERT_EQ(grip.type, "Ball");
  EXPECT_EQ(grip.thumbnail->sprite()->picture,
            w.collection->GetItemInfo("Ball", 0, "Thumbnail").ToText());

  w.collection->ObtainItem("Ball", 2, 3, false);
  w.Seconds(0.2f);
  w.Tap(grip.button->node());
  w.Seconds(0.5f);
  ASSERT_TRUE(list.isOpen());
  EXPECT_EQ(list.type(), "Ball");
  ItemGrid& grips = *list.GridOf("Ball");

  // A grip not found yet: the list stays, the player hears how to find more.
  ItemCard* locked = grips.CardOf(1);
  ASSERT_TRUE(locked->lock->activeSelf());
  w.Tap(locked->node());
  w.Seconds(0.2f);
  EXPECT_TRUE(list.isOpen());
  EXPECT_EQ(w.menu.toast->shownText(), "Win games to find more items!");
  EXPECT_EQ(w.collection->GetSelectedItemIndex("Ball"), 0);

  w.Tap(grips.CardOf(2)->node());
  w.Seconds(0.6f);
  EXPECT_FALSE(list.isOpen());
  EXPECT_EQ(w.collection->GetSelectedItemIndex("Ball"), 2);
  EXPECT_EQ(grip.thumbnail->sprite()->picture,
            w.collection->GetItemInfo("Ball", 2, "Thumbnail").ToText());
  EXPECT_EQ(grip.title->text(), w.collection->GetItemInfo("Ball", 2, "Name").ToText());
  EXPECT_EQ(grip.line->text(), "x3");

  // Hidden and shown again by the collection, as the flow asks.
  w.collection->HideShowLobbyItemChanging(false);
  EXPECT_FALSE(buttons.node()->activeSelf());
  w.collection->HideShowLobbyItemChanging(true);
  EXPECT_TRUE(buttons.node()->activeSelf());
}
