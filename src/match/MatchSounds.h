#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Vec2.h"

// Where the court asks for its sounds. It speaks the sound player's language (a clip name and a
// volume, the ball's spin, bounces, swooshes, grunts, special launches) and hands each request
// on to the sound player when one runs; the requests are also recorded, when recording is on,
// so tests can check what the court asked for. One belongs to each court.
class MatchSounds {
 public:
  // One request as recorded: "clip:ready@0.2", "spin", "surface:Table", ...
  struct Request {
    std::string what;
    float volume = 0.0f;
  };

  // Plays a named clip once at a volume.
  void PlayRequestedClip(std::string_view clip, float volume);
  // The ball's spin sound at an intensity (0 stops it); called every frame.
  void Spin(float intensity);
  // The bounce sound for a surface ("Table" or "Ground") at a court point.
  void BallSurfaceSounds(std::string_view surface, bool online, Vec2 pos);
  // A racket swoosh; louder for a miss.
  void HitSwoosh(bool miss);
  // A grunt of the hitter's gender ("Male", "Female").
  void HitGrunt(std::string_view gender, float volume);
  // The hall ambience and music on entering (true) or leaving a hall.
  void EnterExitHall(bool enter);
  // The launch sound of a special move.
  void SuperShot(int moveIndex);

  // ---- Special shots ----
  // The special bar rose to a fill fraction (the bar-full sound at 1).
  void GainSpecialBars(float progress);
  // The ball's spin sound becomes the shuriken's (true) or the normal one.
  void SetShurikenSpin(bool on);
  // The charged special's swipe source: started with the charge sound, or its volume changed.
  void SwipingSuper(bool start, float volume);
  // The charged special's swipe source falls silent (the finger lifted).
  void StopSwipingSuper();
  // A random glue splat sound, a random glue step sound.
  void GlueSplat(float volume);
  void GlueStep(float volume);
  // A random titan grunt of a gender ("Male", "Female").
  void TitanGrunt(std::string_view gender, float volume);

  // Switches recording on (tests) or off, and forgets what was recorded.
  void SetRecording(bool on);
  // The requests recorded since recording was switched on.
  const std::vector<Request>& requests() const { return requests_; }
  // True when a request of that description was recorded.
  bool WasRequested(std::string_view what) const;
  // The last spin intensity asked for.
  float lastSpin() const { return lastSpin_; }

 private:
  void Record(std::string what, float volume);

  bool recording_ = false;
  std::vector<Request> requests_;
  float lastSpin_ = 0.0f;
};
