#pragma once

#include <cstdint>
#include <string_view>

// Where the game reports what players do: an event's name, an optional text and a number.
class Analytics {
 public:
  virtual ~Analytics() = default;
  // Reports one event.
  virtual void AnalyticsEvent(std::string_view name, std::string_view text, int64_t value) = 0;
};
