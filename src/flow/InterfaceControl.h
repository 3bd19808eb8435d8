#pragma once

#include "common/Vec2.h"
#include "platform/engine/Component.h"

// Marks an interface element as something a touch can land on (a button, a panel): its layer
// and its rectangle in the node's own units around the node, placed by its pivot. The flow
// controller asks these whether a touch starts on a control rather than on the court.
class InterfaceControl : public Component {
 public:
  InterfaceControl() = default;
  explicit InterfaceControl(Vec2 sizeInUnits, int layerNumber = 5)
      : size(sizeInUnits), layer(layerNumber) {}

  // True when a point of the interface tree (layout units) lies on the element.
  bool Contains(Vec2 layoutPoint) const;

  Vec2 size{100.0f, 100.0f};
  Vec2 pivot{0.5f, 0.5f};  // the point of the rectangle placed at the node, 0..1
  int layer = 5;
};
