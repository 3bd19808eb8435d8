#pragma once

#include "platform/engine/Behaviour.h"

class UiLabel;

// A small red marker on a corner of a button or tab: hidden at zero, else a count ("99+" past 99)
// or an exclamation mark; it pops (a quick swell) whenever its count grows.
class UiBadge : public Behaviour {
 public:
  static constexpr float kPopSeconds = 0.25f;

  UiLabel* label = nullptr;  // where the count is written

  // Shows a count; zero or less hides the badge.
  void SetCount(int count);
  // Shows an exclamation mark (something new) or hides the badge.
  void SetMark(bool shown);
  int count() const { return count_; }
  // True while the badge is shown.
  bool shown() const;

  void Update() override;

 private:
  int count_ = 0;
  float pop_ = 0.0f;  // seconds left of the swell
};
