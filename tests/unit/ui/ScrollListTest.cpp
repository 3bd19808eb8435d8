// The vertical scroll list: drags scroll it, a flick glides on and slows, its ends stretch and
// spring back, nothing outside its window is hit, and rows out of view are switched off.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestWorld.h"
#include "platform/engine/DrawGroup.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiScrollList.h"

namespace {
constexpr int kRows = 200;
constexpr float kRowHeight = 150.0f;

class ScrollListTest : public ::testing::Test {
 protected:
  ScrollListTest() {
    list = UiFactory::ScrollList(ui.canvas->content(), "Leaderboard");
    RectOf(list->node())->Place(UiAnchor::Center, {}, {900, 1000});  // top at 500, bottom -500
    for (int i = 0; i < kRows; ++i) {
      Node* row = list->AddRow("Row" + std::to_string(i), kRowHeight);
      UiButton* b =
          UiFactory::Button(row, "Button", "#" + std::to_string(i + 1), UiButtonColor::Neutral);
      b->rect()->Fill();
      buttons.push_back(b);
      connections.push_back(b->clicked.Connect([this, i] { clicked.push_back(i); }));
    }
    ui.Frame();
  }
  UiTestWorld ui;
  UiScrollList* list = nullptr;
  std::vector<UiButton*> buttons;
  std::vector<Connection> connections;
  std::vector<int> clicked;
};

TEST_F(ScrollListTest, OnlyTheRowsInViewAreOnAndNothingOutsideTheWindowIsHit) {
  EXPECT_NEAR(list->contentHeight(), 24 + kRows * kRowHeight + (kRows - 1) * 24 + 24, 0.01f);
  EXPECT_EQ(list->visibleRows(), 6);  // rows 0..5; row 5 reaches 44 units below the window
  EXPECT_FALSE(buttons[6]->node()->ActiveInHierarchy());
  DrawGroup* clip = list->node()->GetComponent<DrawGroup>();
  ASSERT_TRUE(clip->clip);
  EXPECT_EQ(clip->clipSize, (Vec2{900, 1000}));
  // Row 5 is cut at the window's bottom edge: above it the row takes the tap, below it nothing.
  EXPECT_EQ(ui.canvas->WidgetAt({0, -480}), buttons[5]);
  EXPECT_EQ(ui.canvas->WidgetAt({0, -520}), nullptr);
  ui.Tap({0, -480});
  ui.Tap({0, -520});
  EXPECT_EQ(clicked, (std::vector<int>{5}));

  list->ScrollTo(list->maxOffset());
  ui.Frame();
  EXPECT_TRUE(buttons[kRows - 1]->node()->ActiveInHierarchy());
  EXPECT_FALSE(buttons[0]->node()->ActiveInHierarchy());
  EXPECT_LE(list->visibleRows(), 7);
}

TEST_F(ScrollListTest, AFlickGlidesOnAfterTheFingerLiftsAndSlowsToAStop) {
  ui.Down({0, -300});
  for (float y = -270; y <= 130; y += 100) ui.Move({0, y});  // 100 units a frame, upward
  float atRelease = list->offset();
  EXPECT_NEAR(atRelease, 400, 1.0f);
  ui.Up({0, 130});
  float speed = list->velocity();
  EXPECT_GT(speed, 2000.0f);
  ui.Frame(10);
  EXPECT_GT(list->offset(), atRelease + 200);
  EXPECT_LT(list->velocity(), speed);
  ui.Frame(240);
  EXPECT_EQ(list->velocity(), 0.0f);
  float rest = list->offset();
  ui.Frame(10);
  EXPECT_EQ(list->offset(), rest);
  EXPECT_LE(rest, list->maxOffset());
  EXPECT_TRUE(clicked.empty());  // the press on a row became the list's drag
}

TEST_F(ScrollListTest, PulledPastItsTopItStretchesLessThanTheFingerAndSpringsBack) {
  ui.Down({0, 0});
  for (float y = -30; y >= -400; y -= 74) ui.Move({0, y});
  EXPECT_LT(list->offset(), -50.0f);
  EXPECT_GT(list->offset(), -300.0f);  // the finger went 370 units past the top
  ui.Up({0, -400});
  ui.Frame(60);
  EXPECT_NEAR(list->offset(), 0.0f, 0.01f);
  // A glide into the bottom end stops there too.
  list->ScrollTo(list->maxOffset() - 100);
  ui.Frame();
  ui.Down({0, -300});
  for (float y = -270; y <= 230; y += 125) ui.Move({0, y});
  ui.Up({0, 230});
  ui.Frame(180);
  EXPECT_NEAR(list->offset(), list->maxOffset(), 0.01f);
}

TEST_F(ScrollListTest, ASidewaysDragIsNotTheLists) {
  ui.Down({0, 0});
  ui.Move({200, 5});
  ui.Move({600, 10});
  ui.Up({600, 10});
  EXPECT_EQ(list->offset(), 0.0f);
  EXPECT_TRUE(clicked.empty());  // still the row's press, released off it
}
}  // namespace
