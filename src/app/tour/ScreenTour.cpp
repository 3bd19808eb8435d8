/*
 * Builds the ordered list of tour stops and plays the part of the player for them. Taps and the
 * back key are pushed into the world's input, then the frame callback runs so the game can react
 * to them. Time is counted in frames of 1/60 s, not on a real clock.
 */
#include "app/tour/ScreenTour.h"

#include "app/GameWorld.h"
#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiRect.h"

ScreenTour ScreenTour::Standard() {
  ScreenTour tour;
  // First: a new player's start.
  AddSignInTourStops(tour);
  AddTutorialTourStop(tour);
  AddMenuTourStops(tour);
  AddProfileTourStops(tour);
  AddEconomyTourStops(tour);
  AddCollectionTourStops(tour);
  AddDeviceTourStops(tour);
  AddLobbyTourStops(tour);
  AddMinigameTourStops(tour);
  AddLeaguesTourStops(tour);
  AddMatchTourStops(tour);
  // Last: it stops play.
  AddNewVersionTourStop(tour);
  return tour;
}

World& TourContext::world() {
  return game_.world();
}

void TourContext::Frames(int n) {
  for (int i = 0; i < n; ++i) frame_();
}

void TourContext::Seconds(float seconds) {
  // Rounds to the nearest frame: 0.33 s is 19.8 frames and runs 20.
  Frames(static_cast<int>(seconds * 60.0f + 0.5f));
}

bool TourContext::Until(const std::function<bool()>& done, float seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
    if (done()) return true;
    frame_();
  }
  // The condition is tested before each frame and once more here, so zero seconds still gives one
  // test.
  return done();
}

void TourContext::Tap(Vec2 canvasPoint) {
  UiCanvas* canvas = game_.menuScreens().canvas;
  if (!canvas) return;
  Vec2 at = canvas->CanvasToScreen(canvasPoint);
  world().input().PushPointer(0, PointerAction::Down, at);
  // Press and release fall in different frames.
  frame_();
  world().input().PushPointer(0, PointerAction::Up, at);
  Frames(2);
}

void TourContext::Tap(const Node* node) {
  UiCanvas* canvas = game_.menuScreens().canvas;
  const UiRect* rect = node ? RectOf(node) : nullptr;
  if (!canvas || !rect) return;
  // The centre goes out of the node's space and into the canvas's, which the other overload
  // expects.
  Tap(canvas->node()->InverseTransformPoint(node->TransformPoint(rect->center())));
}

void TourContext::Back() {
  world().input().PushKey(Key::Back);
  Frames(2);
}
