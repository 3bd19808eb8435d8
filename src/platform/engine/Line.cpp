/*
 * Keeps a trail's points fresh; old ones expire even while emission is off.
 */
#include "platform/engine/Line.h"

#include <algorithm>

void Trail::Record(Vec2 position, double now) {
  std::erase_if(points, [&](const Point& p) { return now - p.time > lifetime; });
  if (emitting) points.push_back({position, now});
}
