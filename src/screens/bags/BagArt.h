#pragma once

#include <string>

#include "platform/engine/Color.h"

// The pictures the bag and store screens share: the card backing of a rarity, the rarity's
// colour and word, a bag's tint, and a reward's or item's picture in the interface's art (an
// icon standing in where the catalogue names art the game does not have).
class BagArt {
 public:
  // The card backing of a rarity (0 common .. 6 club).
  static std::string RarityPanel(int rarity);
  // The tint laid over that backing, so every rarity has its own colour.
  static Color RarityTint(int rarity);
  // The rarity's word ("Common", "Rare", ...).
  static std::string RarityWord(int rarity);
  // A picture the art has; `fallback` when the name is empty or there is no such art.
  static std::string Picture(const std::string& name, const std::string& fallback);
  // The picture of a reward card's or product item's kind ("coin", "cash", an item thumbnail).
  static std::string RewardPicture(const std::string& picture);
};
