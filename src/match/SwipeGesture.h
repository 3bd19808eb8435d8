#pragma once

#include <string>

#include "common/Vec2.h"

// The local figure's touch and the shot gesture it draws, in court points: where it started,
// its widest point to the side it bends to, where the finger left, how long and how far it
// went, and whether it counts as a shot (it started on the own half).
struct SwipeGesture {
  Vec2 swipeStart;
  Vec2 swipeEnd;
  Vec2 swipeMostExtreme;
  float swipeMostExtremeX = 0.0f;
  float swipeMostExtremeY = 0.0f;
  float swipeDuration = 0.0f;
  float swipeLengthLongest = 0.0f;
  std::string side = "None";      // "Left" or "Right" once the finger has left its start
  std::string upOrDown = "None";  // "Up" or "Down", likewise
  bool properSwipe = false;
  bool startedHittingAnim = false;
  // The drawn line's texture scroll, which speeds up as a special charges.
  float offset = 0.0f;
  // The finger that draws the gesture, while it is down.
  bool touchDown = false;
  int touchFinger = -1;
  // The first held frame of a gesture (the charge sound starts there).
  bool firstHeldFrame = false;
};
