#pragma once

#include "common/Vec2.h"
#include "platform/engine/Component.h"

// What a node hands down to everything drawn at it and below it: a shared alpha (a page fading
// out), a clip rectangle (a scroll list's window: nothing below is drawn outside it) and a layer
// that draws the subtree above the rest of its tree. The renderer honours it; nothing else needs
// to know.
class DrawGroup : public Component {
 public:
  float alpha = 1.0f;  // multiplies the alpha of everything drawn below
  bool clip = false;   // whether the clip rectangle applies
  Vec2 clipSize;       // the clip rectangle in the node's units, placed by its pivot
  Vec2 clipPivot{0.5f, 0.5f};
  int layer = 0;  // above zero: drawn after every item of lower layers of the same tree
};
