// Pop-ups block what lies under them, a modal one takes every touch, and Back closes the top
// pop-up, else goes one screen back, else reaches the root.
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "platform/engine/DrawGroup.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiPopup.h"

namespace {
class PopupTest : public ::testing::Test {
 protected:
  PopupTest() {
    screen = UiFactory::Box(ui.canvas->safe(), "Menu");
    under = UiFactory::Button(screen, "Under", "STORE", UiButtonColor::Neutral);
    under->rect()->Place(UiAnchor::Center, {0, 0}, {600, 170});
    popup = UiFactory::Popup(*ui.canvas, "Offer", {860, 900}, "OFFER");
    ok = UiFactory::Button(popup->panel->Find("Body"), "Ok", "OK", UiButtonColor::Confirm);
    ok->rect()->Place(UiAnchor::Bottom, {0, 0}, {400, 150});
    c1 = under->clicked.Connect([this] { ++underClicks; });
    c2 = ok->clicked.Connect([this] { ++okClicks; });
    ui.canvas->navigator().PushScreen(screen);
    ui.Frame();
    underAt = ui.CanvasCenter(under->node());
  }
  UiTestWorld ui;
  Node* screen = nullptr;
  UiButton* under = nullptr;
  UiButton* ok = nullptr;
  UiPopup* popup = nullptr;
  Connection c1, c2;
  int underClicks = 0, okClicks = 0;
  Vec2 underAt;
};

TEST_F(PopupTest, APopupBlocksTouchesUnderItAndBackClosesIt) {
  ui.Tap(underAt);
  EXPECT_EQ(underClicks, 1);

  popup->Open();
  ui.Frame(15);      // eased in
  ui.Tap(underAt);   // on the panel, over the button under it
  ui.Tap({0, 850});  // on the dimmed back, off the panel
  EXPECT_EQ(underClicks, 1);
  EXPECT_TRUE(popup->isOpen());  // a tap on the dimmed back does not close it by default
  EXPECT_TRUE(ui.canvas->IsOverInterface(ui.canvas->CanvasToScreen({0, 850})));
  ui.Tap(ui.CanvasCenter(ok->node()));
  EXPECT_EQ(okClicks, 1);

  ui.Press(Key::Back);
  EXPECT_FALSE(popup->isOpen());
  EXPECT_EQ(ui.canvas->navigator().popupCount(), 0u);
  ui.Frame(10);  // faded out
  EXPECT_FALSE(popup->node()->activeSelf());
  ui.Tap(underAt);
  EXPECT_EQ(underClicks, 2);
}

TEST_F(PopupTest, AModalPopupTakesEveryTouchEvenOverWhatIsDrawnAboveIt) {
  // A button drawn above the pop-ups layer still gets nothing while a modal pop-up is open.
  UiButton* above = UiFactory::Button(ui.canvas->node(), "Above", "X", UiButtonColor::Danger);
  above->rect()->Place(UiAnchor::TopRight, {-60, -60}, {140, 140});
  above->node()->GetComponent<DrawGroup>()->layer = 2;
  int aboveClicks = 0;
  Connection c = above->clicked.Connect([&] { ++aboveClicks; });
  ui.Frame();
  Vec2 aboveAt = ui.CanvasCenter(above->node());
  popup->Open();
  ui.Frame();
  ui.Tap(aboveAt);
  EXPECT_EQ(aboveClicks, 0);
  popup->modal = false;
  ui.Tap(aboveAt);
  EXPECT_EQ(aboveClicks, 1);
}

TEST_F(PopupTest, BackClosesTheTopPopupThenGoesOneScreenBackThenReachesTheRoot) {
  UiPopup* second = UiFactory::Popup(*ui.canvas, "Confirm", {700, 500}, "SURE?");
  second->closeOnBackdrop = true;
  Node* info = UiFactory::Box(ui.canvas->safe(), "HallInfo");
  int roots = 0;
  Connection c = ui.canvas->navigator().backAtRoot.Connect([&] { ++roots; });
  ui.canvas->navigator().PushScreen(info);
  EXPECT_FALSE(screen->activeSelf());
  popup->Open();
  second->Open();
  ui.Frame(15);
  ui.Tap({0, 850});  // the second one closes on a tap on its dimmed back
  EXPECT_FALSE(second->isOpen());
  EXPECT_TRUE(popup->isOpen());
  ui.Press(Key::Back);
  EXPECT_FALSE(popup->isOpen());
  ui.Press(Key::Back);
  EXPECT_EQ(ui.canvas->navigator().currentScreen(), screen);
  EXPECT_TRUE(screen->activeSelf());
  EXPECT_FALSE(info->activeSelf());
  ui.Press(Key::Back);
  EXPECT_EQ(roots, 1);
  EXPECT_TRUE(screen->activeSelf());
}

TEST_F(PopupTest, AScreenMayTakeTheBackButtonItself) {
  Node* waiting = UiFactory::Box(ui.canvas->safe(), "Waiting");
  int cancels = 0;
  ui.canvas->navigator().PushScreen(waiting, [&] {
    ++cancels;
    return true;
  });
  ui.Press(Key::Back);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(ui.canvas->navigator().currentScreen(), waiting);
}
}  // namespace
