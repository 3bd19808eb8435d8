#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"

// A number that counts up (or down) to a new value over a short time, easing out, written into
// the node's label (or text) with a prefix such as a coin symbol. Thousands are grouped.
class UiCounter : public Behaviour {
 public:
  float seconds = 0.6f;     // how long a count takes
  std::string prefix;       // written before the number ("<sprite=0> ")
  std::string suffix;       // and after it
  bool groupDigits = true;  // 12,500 rather than 12500

  Signal<> finished;  // a count reached its value

  // Counts to a value, or jumps there when animate is false.
  void SetValue(int64_t value, bool animate = true);
  // The value counted to, and the one shown now.
  int64_t value() const { return target_; }
  int64_t shownValue() const { return shown_; }
  bool counting() const { return counting_; }

  // The number as the counter writes it.
  static std::string Format(int64_t value, bool groupDigits);

  void Start() override;
  void Update() override;

 private:
  void Write();
  int64_t from_ = 0;
  int64_t target_ = 0;
  int64_t shown_ = 0;
  float elapsed_ = 0.0f;
  bool counting_ = false;
};
