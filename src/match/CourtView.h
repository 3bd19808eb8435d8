#pragma once

#include "common/Vec2.h"

// The court's view: where the camera eases toward (a celebrating figure pulls it along), and
// the view's half-width in court units (a ball beyond it is out of view).
struct CourtView {
  Vec2 cameraWantedPos;
  float playingoundXbasedOnScreenWidth = 7.0f;
};
