#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/ports/Analytics.h"

// Analytics on desktop, where no analytics service runs: keeps the latest events in memory
// (the oldest go beyond a few hundred) so a session's events can be read back.
class StandInAnalytics : public Analytics {
 public:
  // One event as reported.
  struct Event {
    std::string name;
    std::string text;
    int64_t value = 0;
  };
  static constexpr size_t kKept = 256;

  void AnalyticsEvent(std::string_view name, std::string_view text, int64_t value) override {
    events_.push_back({std::string(name), std::string(text), value});
    if (events_.size() > kKept) events_.pop_front();
  }
  // The events kept, oldest first.
  const std::deque<Event>& events() const { return events_; }

 private:
  std::deque<Event> events_;
};
