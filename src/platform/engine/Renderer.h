#pragma once

class World;

// Draws the world's node tree; it reads the nodes and never changes them.
class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws one frame of the world.
  virtual void Draw(const World& world) = 0;
};
