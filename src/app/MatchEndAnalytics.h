#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ports/Analytics.h"

// Analytics as the game has it so far: every event goes to the match end's record, beside the
// events of the match end itself.
class MatchEndAnalytics : public Analytics {
 public:
  // Records one event.
  void AnalyticsEvent(std::string_view name, std::string_view text, int64_t value) override;
};
