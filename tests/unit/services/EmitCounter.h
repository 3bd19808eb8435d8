#pragma once

#include "platform/engine/Signal.h"

// Counts how often a signal is emitted while the counter lives.
class EmitCounter {
 public:
  template <typename... Args>
  explicit EmitCounter(Signal<Args...>& signal)
      : connection_(signal.Connect([this](Args...) { ++count; })) {}
  EmitCounter(const EmitCounter&) = delete;
  EmitCounter& operator=(const EmitCounter&) = delete;

  int count = 0;

 private:
  Connection connection_;
};
