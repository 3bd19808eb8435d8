#pragma once

#include <string>
#include <vector>

#include "platform/engine/AudioBackend.h"

// Sound without a sound card: every request is carried out silently and written down, so tests
// can read what was played, how loud and at what pitch. Clips end at once; loops keep playing.
class SilentAudioBackend : public AudioBackend {
 public:
  // One thing that started sounding.
  struct Played {
    std::string source;  // the source's node name
    std::string clip;
    float volume = 1.0f;  // the effective volume (source volume times one-shot scale)
    float pitch = 1.0f;
    float lowPassCutoff = 22000.0f;
    bool oneShot = false;
    bool loop = false;
  };

  void Sync(World& world) override;

  // What was started, oldest first (the newest 4,000 are kept).
  const std::vector<Played>& played() const { return played_; }
  // Forgets what was played.
  void Clear() { played_.clear(); }
  // The listener's volume at the last sync.
  float listenerVolume() const { return listenerVolume_; }

 private:
  std::vector<Played> played_;
  float listenerVolume_ = 1.0f;
};
