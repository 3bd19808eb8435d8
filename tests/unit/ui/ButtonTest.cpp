// The button's press feedback and clicks, driven by synthetic pointer events through the
// engine's input: the shown scale eases at 15 × the frame time toward the wanted scale, which is
// 0.89 while pressed and 1.03 for 0.1 s after the release, then 1.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestWorld.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiFactory.h"

namespace {
class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest() {
    button = UiFactory::Button(ui.canvas->safe(), "Play", "PLAY", UiButtonColor::Confirm);
    button->rect()->Place(UiAnchor::Center, {0, -300}, {600, 170});
    connection = button->clicked.Connect([this] { ++clicks; });
    ui.Frame();
    at = ui.CanvasCenter(button->node());
  }
  UiTestWorld ui;
  UiButton* button = nullptr;
  Connection connection;
  int clicks = 0;
  Vec2 at;
};

TEST_F(ButtonTest, PressAndReleaseFollowTheFeedbackTimings) {
  ui.Down(at);
  EXPECT_FLOAT_EQ(button->wantedScale(), UiButton::kPressedScale);
  // One frame of easing: a quarter of the way (15 × 1/60).
  EXPECT_NEAR(button->shownScale(), 1.0f + (0.89f - 1.0f) * 0.25f, 1e-5f);
  ui.Frame(29);
  EXPECT_NEAR(button->shownScale(), 0.89f, 1e-3f);
  EXPECT_FLOAT_EQ(button->body->localScale.x, button->shownScale());
  // Pressed in, the face has sunk over the bottom edge.
  EXPECT_NEAR(button->face->position.y, -UiStyle::kButtonEdge * 0.5f, 0.2f);

  ui.Up(at);
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(button->wantedScale(), UiButton::kReleasedScale);
  ui.Frame(4);  // 0.067 s after the release: still overshooting
  EXPECT_FLOAT_EQ(button->wantedScale(), UiButton::kReleasedScale);
  ui.Frame(2);  // 0.1 s: settling at 1
  EXPECT_FLOAT_EQ(button->wantedScale(), 1.0f);
  ui.Frame(60);
  EXPECT_NEAR(button->shownScale(), 1.0f, 1e-4f);
  // The click zone never shrank with the pictures.
  EXPECT_FLOAT_EQ(button->node()->localScale.x, 1.0f);
}

TEST_F(ButtonTest, OnlyAReleaseOverTheButtonClicks) {
  ui.Down(at);
  ui.Move(at + Vec2{0, 400});  // off the button, but no widget takes the drag
  ui.Up(at + Vec2{0, 400});
  EXPECT_EQ(clicks, 0);
  EXPECT_FLOAT_EQ(button->wantedScale(), UiButton::kReleasedScale);  // released all the same
  ui.Tap(at + Vec2{290, 0});                                         // inside near its edge
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  ui.Frame(10);
  ui.Tap(at);
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(button->wantedScale(), 1.0f);  // no feedback either
}

TEST_F(ButtonTest, AButtonShownAgainStartsAtWantedScaleOne) {
  ui.Down(at);
  ui.Frame(3);
  button->node()->SetActive(false);
  ui.Frame();
  button->node()->SetActive(true);
  EXPECT_FLOAT_EQ(button->wantedScale(), 1.0f);
  ui.Up(at);  // the finger that pressed it before it was hidden clicks nothing
  EXPECT_EQ(clicks, 0);
}
}  // namespace
