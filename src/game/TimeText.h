#pragma once

#include <string>

namespace timetext {
// A duration as the game writes it: "1d 2h", "1h 2m", "2m 5s", "42s" (with the smaller units too
// unless limited); "-" when negative.
std::string FloatIntoTime(float seconds, bool limited);
}  // namespace timetext
