#pragma once

#include "common/Vec2.h"

class Node;
class UiWidget;

// A rectangle of the canvas that takes touches, recorded by the layout pass in draw order: a
// touch goes to the topmost zone under it, so whatever is drawn over a widget (a pop-up, its
// dimmed back) also takes the touches meant for it.
struct UiClickZone {
  Vec2 min;  // lower-left corner in canvas units, already cut by any clip rectangle above it
  Vec2 max;
  UiWidget* widget = nullptr;  // nullptr once the widget went away
  int layer = 0;               // drawing layer; zones of higher layers lie on top
  int sequence = 0;            // draw order within the layer
  bool interactable = true;    // false: the zone blocks touches but reacts to none

  // True when a canvas point lies in the zone.
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};
