/*
 * Passes each event straight on, with its value narrowed from int64_t to int.
 */
#include "app/MatchEndAnalytics.h"

#include "flow/MatchEndLinks.h"

void MatchEndAnalytics::AnalyticsEvent(std::string_view name, std::string_view text,
                                       int64_t value) {
  MatchEndLinks::AnalyticsEvent(name, text, static_cast<int>(value));
}
