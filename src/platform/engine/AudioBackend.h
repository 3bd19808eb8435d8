#pragma once

class World;

// Carries out the requests of the world's sound sources once per frame.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts, stops and updates the sounds the world's sources ask for.
  virtual void Sync(World& world) = 0;
};
