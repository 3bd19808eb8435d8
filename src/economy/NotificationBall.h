#pragma once

#include <string>

#include "platform/engine/Color.h"

// One badge on a menu tab or button: a small coloured ball with a number.
class NotificationBall {
 public:
  // How a badge is drawn: upgrade badges green, bag badges blue, the rest red.
  enum class Kind { Normal, Upgrade, Bag };

  NotificationBall() = default;
  explicit NotificationBall(Kind kind) : kind(kind) {}

  // Shows the badge with a number.
  void UpdateBall(int amount);
  // Hides the badge.
  void Hide();

  Kind kind = Kind::Normal;
  bool shown = false;
  int amount = 0;
  std::string amountText;
  Color color = Color::White();
  float rotation = 0.0f;  // degrees
};
