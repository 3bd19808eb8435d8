#pragma once

#include <gtest/gtest.h>

#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiRect.h"

// A headless world with a canvas on a screen of a given size, and fingers that touch it through
// the engine's input at canvas points, a frame at a time (1/60 s).
class UiTestWorld {
 public:
  explicit UiTestWorld(int width = 1080, int height = 1920) : backend(world) {
    world.screen().Resize(width, height);
    canvas = UiCanvas::Create(world);
  }

  // One frame, or n.
  void Frame(int n = 1) { backend.RunFrames(n, kFrame); }
  // A finger goes down, moves or goes up at a canvas point; the frame it is seen in runs.
  void Down(Vec2 at, int finger = 0) { Push(finger, PointerAction::Down, at); }
  void Move(Vec2 at, int finger = 0) { Push(finger, PointerAction::Move, at); }
  void Up(Vec2 at, int finger = 0) { Push(finger, PointerAction::Up, at); }
  // Down and up at a point.
  void Tap(Vec2 at) {
    Down(at);
    Up(at);
    Frame();
  }
  // A key press, seen in the frame that runs.
  void Press(Key key) {
    world.input().PushKey(key);
    Frame();
  }
  // Where a node's rectangle lies in canvas units (after the last layout).
  Vec2 CanvasMin(const Node* node) const { return ToCanvas(node, RectOf(node)->min()); }
  Vec2 CanvasMax(const Node* node) const { return ToCanvas(node, RectOf(node)->max()); }
  Vec2 CanvasCenter(const Node* node) const { return ToCanvas(node, RectOf(node)->center()); }
  Vec2 ToCanvas(const Node* node, Vec2 local) const {
    return canvas->node()->InverseTransformPoint(node->TransformPoint(local));
  }

  static constexpr float kFrame = 1.0f / 60.0f;

  World world{3};
  HeadlessBackend backend;
  UiCanvas* canvas = nullptr;

 private:
  void Push(int finger, PointerAction action, Vec2 at) {
    world.input().PushPointer(finger, action, canvas->CanvasToScreen(at));
    Frame();
  }
};
