/*
 * Shows a whole number that can count up or down to a new value. SetValue sets the goal, Update
 * moves the shown number toward it, and Write puts it on the node's UiLabel, or else its Text.
 */
#include "platform/engine/ui/UiCounter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiLabel.h"

std::string UiCounter::Format(int64_t value, bool groupDigits) {
  bool negative = value < 0;
  // Negated as unsigned, because the lowest int64_t has no positive counterpart.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  if (groupDigits)
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
      digits.insert(static_cast<size_t>(i), ",");
  return negative ? "-" + digits : digits;
}

void UiCounter::SetValue(int64_t value, bool animate) {
  // Starts from the number on show, so a new value set in mid-count causes no jump.
  from_ = shown_;
  target_ = value;
  elapsed_ = 0.0f;
  counting_ = animate && value != shown_ && seconds > 0.0f;
  if (!counting_) shown_ = value;
  Write();
}

void UiCounter::Start() {
  Write();
}

void UiCounter::Update() {
  if (!counting_) return;
  elapsed_ += deltaTime();
  float t = std::min(elapsed_ / seconds, 1.0f);
  // Fast first, then slowing: halfway through the time, 0 to 1000 already shows 875.
  float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
  shown_ = from_ + static_cast<int64_t>(std::llround(static_cast<double>(target_ - from_) * eased));
  if (t >= 1.0f) {
    shown_ = target_;
    counting_ = false;
  }
  Write();
  // Emitted after the last write; a value set without counting emits nothing.
  if (!counting_) finished.Emit();
}

void UiCounter::Write() {
  std::string s = prefix + Format(shown_, groupDigits) + suffix;
  if (auto* label = node()->GetComponent<UiLabel>()) {
    label->SetText(std::move(s));
  } else if (auto* text = node()->GetComponent<Text>()) {
    text->text = std::move(s);
  }
}
