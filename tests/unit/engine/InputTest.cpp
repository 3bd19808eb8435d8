/*
 * Feeds pointer, key and text events to an Input by hand and checks what it reports after
 * BeginFrame, which turns queued events into the state of one frame. Each test therefore
 * alternates pushes with BeginFrame calls and reads the result in between. Every test builds its
 * own Input, so no touch or key carries over to the next.
 */
#include <gtest/gtest.h>

#include "platform/engine/Input.h"

TEST(Input, TouchesGoThroughTheirPhases) {
  Input input;
  input.PushPointer(0, PointerAction::Down, {10, 10});
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  // Two moves queued for one frame merge into one step: from (10, 10) to (20, 12) the delta is
  // (10, 2).
  input.PushPointer(0, PointerAction::Move, {15, 10});
  input.PushPointer(0, PointerAction::Move, {20, 12});
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{10, 2}));
  input.PushPointer(0, PointerAction::Up, {21, 12});
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch stays listed for one frame, so that its Ended phase can be read, and is gone in
  // the next.
  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(Input, ATapWithinOneFrameIsNotLost) {
  Input input;
  input.PushPointer(0, PointerAction::Down, {1, 1});
  input.PushPointer(0, PointerAction::Up, {1, 1});
  input.PushPointer(0, PointerAction::Down, {5, 5});
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);  // the second tap
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{5, 5}));
}

TEST(Input, SingleTouchModeIgnoresSecondFingers) {
  Input input;
  input.multiTouchEnabled = false;
  input.PushPointer(0, PointerAction::Down, {1, 1});
  input.PushPointer(1, PointerAction::Down, {2, 2});
  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 1);
  input.multiTouchEnabled = true;
  // Finger 0 was never lifted, so it still counts beside the newly pressed finger 1.
  input.PushPointer(1, PointerAction::Down, {2, 2});
  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 2);
}

TEST(Input, KeysAndTypedTextAreSeenForOneFrameInOrder) {
  Input input;
  input.PushKey(Key::Backspace);
  input.PushText("h");
  input.PushText("\xC3\xA9");  // one letter, two bytes
  input.PushKey(Key::Back);
  EXPECT_TRUE(input.keys().empty());  // queued until the next frame
  input.BeginFrame();
  EXPECT_EQ(input.keys(), (std::vector<Key>{Key::Backspace, Key::Back}));
  EXPECT_TRUE(input.KeyPressed(Key::Back));
  EXPECT_FALSE(input.KeyPressed(Key::Enter));
  EXPECT_EQ(input.typedText(), "h\xC3\xA9");
  input.BeginFrame();
  EXPECT_TRUE(input.keys().empty());
  EXPECT_TRUE(input.typedText().empty());
  input.PushKey(Key::Enter);
  // Reset drops the key while it is still queued, so the next frame brings nothing.
  input.Reset();
  input.BeginFrame();
  EXPECT_TRUE(input.keys().empty());
}
