#pragma once

#include <string_view>

// This build of the game: its version number, its kind ("Production", or "Filming" for a build
// that records footage without texts and chat) and the version two players must share to meet.
struct GameVersion {
  static constexpr int globalVersionNumber = 63;
  static constexpr std::string_view versionType = "Production";
  static constexpr std::string_view multiPlayerVersion = "26";

  // Whether this is the footage build.
  static constexpr bool IsFilming() { return versionType == "Filming"; }
};
