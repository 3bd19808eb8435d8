#pragma once

#include <string>
#include <vector>

#include "common/Vec2.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

// A drawn polyline or trail: points, a width and a colour that run from start to end.
class Line : public Component {
 public:
  std::vector<Vec2> points;
  bool worldSpace = false;  // points in world space rather than the node's space
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  std::string texture;         // optional art stretched or tiled along the line
  float textureScroll = 0.0f;  // texture offset along the line, in lengths of the line
  int order = 0;
};

// A trail left behind a moving node: the renderer reads the recorded points.
class Trail : public Component {
 public:
  float lifetime = 0.25f;  // seconds a point stays
  float startWidth = 0.2f;
  float endWidth = 0.0f;
  Color startColor = Color::White();
  Color endColor = Color::Clear();
  int order = 0;
  bool emitting = true;

  struct Point {
    Vec2 position;
    double time = 0.0;
  };
  std::vector<Point> points;  // oldest first

  // Records the node's world position at this moment and forgets points older than the lifetime.
  void Record(Vec2 position, double now);
  // Forgets every point (a teleport leaves no streak).
  void Clear() { points.clear(); }
};
