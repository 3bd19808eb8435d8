#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ports/Analytics.h"

// Analytics for tests: every event as "name|text|value", in order.
class FakeAnalytics : public Analytics {
 public:
  void AnalyticsEvent(std::string_view name, std::string_view text, int64_t value) override {
    events.push_back(std::string(name) + "|" + std::string(text) + "|" + std::to_string(value));
  }
  std::vector<std::string> events;
};
