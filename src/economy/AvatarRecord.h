#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Color.h"

// One avatar of the catalogue: its name, the statistic and value that unlock it, its picture and
// the profile colour it gives the player.
struct AvatarRecord {
  std::string name;
  std::string reqKey;  // a statistics key, such as "GamesWon"
  int32_t reqAmount = 0;
  std::string avatarSprite;
  Color avatarColor = Color::White();
};
