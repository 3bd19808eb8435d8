#pragma once

#include <functional>

#include "common/Vec2.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Input.h"

class GestureScript;
class MinigameCourt;

// Plays the local figure like a person with a mouse: it reads the court (the serve in hand,
// where the opponent's shot will bounce and run on), taps to send the figure to where the ball
// will come, and swipes toward the far half of the table when the ball is in reach. Every touch
// goes through the input path by a scripted gesture, so the game cannot tell it from a player.
// In the Targets minigame it aims each shot at where the current target will be when the ball
// reaches its row, and in the bag hunt at the nearest bag ahead. Used by the headless match runner,
// its benchmark and tests.
class AutoPlayer : public Behaviour {
 public:
  // How well it plays, 0 to 1: reaction time, footwork and timing errors shrink as it rises.
  float skill = 0.7f;
  // Whether it fires its special once the bar is full (holding the finger still before the
  // swipe, as a player arms it); off for the match runner.
  bool armSpecials = false;
  // Where its finger's events go; the world's input when unset (see GestureScript::sink).
  std::function<void(int fingerId, PointerAction action, Vec2 screenPosition)> pointerSink;

  void Start() override;
  void Update() override;

 private:
  enum class Plan { Idle, Serve, Receive };
  void Tap(Vec2 court);
  void Swipe(Vec2 from, bool serve);
  Vec2 InterceptPoint() const;
  // Targets: the point of the current target's row where the target will be when a shot
  // released after `delay` seconds reaches it; false outside a Targets attempt.
  bool TargetAim(float delay, Vec2& aim) const;
  bool BagAim(const MinigameCourt& court, float delay, Vec2& aim) const;
  void WatchPace();
  bool SpecialReady() const;

  GestureScript* gestures_ = nullptr;
  Plan plan_ = Plan::Idle;
  bool lastTurn_ = false;
  bool lastInHand_ = true;
  float wait_ = 0.0f;  // thinking time before the next action
  bool moved_ = false;
  bool swung_ = false;
  Vec2 spot_;
  // How fast the own shots travel (units a second), learnt from watching them.
  float pace_ = 16.0f;
  Vec2 lastCarrier_;
  bool watching_ = false;
};
