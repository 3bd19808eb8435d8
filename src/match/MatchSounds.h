#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Vec2.h"

// Where the court asks for its sounds. It speaks the sound player's language (a clip name and a
// volume, the ball's spin, bounces, swooshes, grunts, special launches) and hands each request
// on once the sound player is part of the game; until then the requests are only recorded, when
// recording is on, so tests can check what the court asked for.
class MatchSounds {
 public:
  // One request as recorded: "clip:ready@0.2", "spin", "surface:Table", ...
  struct Request {
    std::string what;
    float volume = 0.0f;
  };

  // Plays a named clip once at a volume.
  static void PlayRequestedClip(std::string_view clip, float volume);
  // The ball's spin sound at an intensity (0 stops it); called every frame.
  static void Spin(float intensity);
  // The bounce sound for a surface ("Table" or "Ground") at a court point.
  static void BallSurfaceSounds(std::string_view surface, bool online, Vec2 pos);
  // A racket swoosh; louder for a miss.
  static void HitSwoosh(bool miss);
  // A grunt of the hitter's gender ("Male", "Female").
  static void HitGrunt(std::string_view gender, float volume);
  // The hall ambience and music on entering (true) or leaving a hall.
  static void EnterExitHall(bool enter);
  // The launch sound of a special move.
  static void SuperShot(int moveIndex);

  // Switches recording on (tests) or off, and forgets what was recorded.
  static void SetRecording(bool on);
  // The requests recorded since recording was switched on.
  static const std::vector<Request>& requests();
  // True when a request of that description was recorded.
  static bool WasRequested(std::string_view what);
  // The last spin intensity asked for.
  static float lastSpin();
};
