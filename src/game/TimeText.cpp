/*
 * Splits a float count of seconds into days, hours, minutes and seconds, dropping fractions, and
 * words it by its largest unit.
 */
#include "game/TimeText.h"

#include <cstdint>

std::string timetext::FloatIntoTime(float seconds, bool limited) {
  if (seconds < 0.0f) return "-";
  const int64_t whole = static_cast<int64_t>(seconds);
  const int64_t d = whole / 86400;
  const int64_t h = static_cast<int64_t>(seconds - static_cast<float>(d * 86400)) / 3600;
  const int64_t rest = static_cast<int64_t>(seconds - static_cast<float>(d * 86400 + h * 3600));
  const int64_t m = rest / 60;
  const int64_t s = rest % 60;
  auto n = [](int64_t v) { return std::to_string(v); };
  // 93784 seconds gives "1d 2h 3m 4s" in full; limited leaves out the minutes and seconds.
  if (d >= 1) return n(d) + "d " + n(h) + "h " + (limited ? "" : n(m) + "m " + n(s) + "s");
  if (h >= 1) return n(h) + "h " + n(m) + "m" + (limited ? "" : " " + n(s) + "s");
  // Below one hour limited changes nothing.
  if (rest >= 60) return n(m) + "m " + n(s) + "s";
  return n(s) + "s";
}
