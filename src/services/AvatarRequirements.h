#pragma once

#include <cstdint>
#include <string_view>

// What the statistics read of the avatar catalogue: the counter and the amount that unlock each
// avatar, so a change of a counter can tell which avatars it unlocks.
class AvatarRequirements {
 public:
  // One avatar's requirement: a statistics key (such as "GamesWon") and the value to reach.
  struct Requirement {
    std::string_view key;
    int64_t amount = 0;
  };

  virtual ~AvatarRequirements() = default;
  // Number of avatars in the catalogue.
  virtual int AvatarCount() const = 0;
  // The requirement of an avatar, by its index in the catalogue.
  virtual Requirement AvatarRequirementOf(int avatar) const = 0;
};
