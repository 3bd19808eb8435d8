#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

// A sound source: a clip played once or looping, with volume, pitch and a low-pass filter.
// The audio backend carries out the requests each frame; the source records what it played.
class AudioSource : public Component {
 public:
  std::string clip;  // clip name, such as "racketHit1"
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  float lowPassCutoff = 22000.0f;  // Hz; 22000 means unfiltered

  // Plays the current clip from its start.
  void Play();
  // Stops the clip.
  void Stop();
  // Plays a clip once on top of whatever plays, at a share of the volume.
  void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1.0f);
  // True while the clip plays (as the backend last reported it).
  bool isPlaying() const { return playing; }

  // Backend side: requests waiting for the next sync, and the state it reports back.
  struct OneShot {
    std::string clip;
    float volume = 1.0f;
  };
  std::vector<OneShot> pendingOneShots;
  bool playRequested = false;
  bool stopRequested = false;
  bool playing = false;
  // Every clip started, in order (bounded), for tests.
  std::vector<std::string> history;

 protected:
  void OnAttached() override;
  void OnDetaching() override;

 private:
  void Record(const std::string& name);
};
