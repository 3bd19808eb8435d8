#pragma once

#include <string_view>

#include "common/Vec2.h"

// The rally between two devices: what the court sends to the other device and how what arrives
// from it is checked and replayed. Each device runs the whole rally itself; only the local
// player's hits and targets, the points lost on the local side and the hall entry travel.
// Sending goes through MatchNetwork::instance (nothing is sent without one); every received
// value is checked before the court sees it, and a call that fails a check is dropped with one
// log line.
class RallySync {
 public:
  // Which device a call that runs on both devices came from.
  enum class From { ThisDevice, OtherDevice };

  // The bounds of received positions and power levels, in the sender's court points (the bounds
  // of shots are ShotLimits').
  static constexpr float kPlayingBoundX = 7.5f;   // the ball's playing bounds
  static constexpr float kPlayingBoundY = 13.0f;  // (a hit is only struck inside them)
  static constexpr int kMinPowerLevel = 1;
  static constexpr int kMaxPowerLevel = 4;

  // A value as it travels: rounded to 2 decimals, halves to even.
  static float RoundForWire(float value);

  // ---- Sending (this device) ----
  // The local player's hit, at the ball's drawn launch point, in this device's coordinates.
  static bool ShareHits(Vec2 ballPos, Vec2 mainContact, Vec2 curve, float speed, int specialMove,
                        int powerLevel);
  // The local figure's new target while an online match is in a room.
  static bool ShareMovement(Vec2 pos, int mode);
  // A point lost on this device's side, for the side of that role; false when it could not be
  // sent (the caller then scores it here alone).
  static bool Score(std::string_view player);
  // This device has entered the hall of a match against a person.
  static bool EnteredHall();
  // Whether the link to the other device is up.
  static bool InRoom();

  // ---- Receiving (from the other device, between frames) ----
  // A hit struck on the other device; replayed as the opponent's hit. False when refused: the
  // other device is trusted only with its own player's shots, as the shot rules can make them
  // (ShotLimits), struck no sooner than the ball can be on its racket, and a special only of its
  // own move once its bar could be full.
  static bool ReceiveHits(Vec2 ballPos, Vec2 mainContact, Vec2 curve, float speed, int specialMove,
                          int powerLevel);
  // The other figure's new target (mode 0 or 1), mirrored onto this court.
  static bool ReceiveMovement(Vec2 pos, int mode);
  // A point for the side of a role ("Master" or "Guest"), this device's own call included. A
  // device reports only the points lost on its own side, so the other device may give this one
  // a point but never claim one for itself.
  static bool ReceiveScore(std::string_view player, From from);
  // The other device has entered the hall (never once the match is under way).
  static bool ReceiveEnteredHall();
};
