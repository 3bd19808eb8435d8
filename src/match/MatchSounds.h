#pragma once

#include <string_view>

#include "common/Vec2.h"
#include "platform/engine/Signal.h"

// Where the court asks for its sounds. It speaks the sound player's language (a clip name and a
// volume, the ball's spin, bounces, swooshes, grunts, special launches) and hands each request
// on to the sound player when one runs; each request but the spin's is also announced to
// whoever listens. One belongs to each court.
class MatchSounds {
 public:
  // Announces a request by its description ("clip:ready", "spin:shuriken", "swoosh:miss",
  // "super:3", ...) and volume, while anyone listens.
  Signal<std::string_view, float> requested;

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

  // ---- Minigames ----
  // A Targets target was hit (the count of targets hit so far).
  void HitMinigameTarget(int target);
  // The Targets jackpot: its fanfare, and the drum roll stops.
  void MinigameJackpot();
  // The drum roll's volume (0 silences it).
  void MinigameDrumRoll(float volume);
  // One of the robot coach's speech sounds, by how long the line is (0 short .. 3 long).
  void RobotSpeak(int length, float volume);

 private:
  // Someone listens to the requests.
  bool Announcing() const { return requested.listenerCount() > 0; }
};
