#pragma once

#include <string>
#include <string_view>
#include <vector>

// The authored item lists of the economy, one entry per item index of a type: names, pictures,
// base stats ("3_0_1_2"), rarities and grip prices. Read from the catalogue folder of the
// game's assets ("items.json"); the court's lists (skin looks, special bars) stay with the court.
class ItemCatalogue {
 public:
  // The lists of one item type.
  struct TypeLists {
    std::vector<std::string> names;
    std::vector<std::string> thumbnails;
    std::vector<std::string> uiImages;
    std::vector<std::string> baseStats;
    std::vector<int> rarities;
  };

  // Reads the lists from a JSON file; false (with the reason) when it is not such a catalogue.
  bool LoadFile(const std::string& path, std::string* error);
  // The catalogue the game ships with, from the assets folder; built-in lists when unreadable.
  static ItemCatalogue FromAssets();

  // The lists of "Racket", "Skin", "Shoe", "Training", "Ball" or "Move"; nullptr otherwise.
  const TypeLists* Lists(std::string_view itemType) const;

  TypeLists rackets, skins, shoes, trainings, balls, moves;
  std::vector<int> ballPrices;                // cash a refill of ten costs, per grip
  std::vector<std::string> moveDescriptions;  // per special
};
