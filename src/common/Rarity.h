#pragma once

// How rare an item is; one of the game's two enumerations.
enum class Rarity {
  Common = 0,
  Uncommon = 1,
  Rare = 2,
  Epic = 3,
  Legendary = 4,
  Ultra = 5,
  Club = 6
};
