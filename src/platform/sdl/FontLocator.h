#pragma once

#include <string>

// Finds font files through fontconfig, such as the game's "DejaVu Sans" from Debian's fonts.
class FontLocator {
 public:
  // The file of the best match for a fontconfig pattern ("DejaVu Sans:bold"), empty when none.
  static std::string Find(const std::string& pattern);
};
