#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/AvatarRecord.h"
#include "economy/ChatRecord.h"

// The authored item lists of the economy, one entry per item index of a type: names, pictures,
// base stats ("3_0_1_2"), rarities and grip prices, and the avatar and quick-message records.
// Read from the catalogue folder of the game's assets ("items.json"); the court's lists (skin
// names and looks, racket sprites on the court, special bars) stay with the court's catalogue.
class ItemCatalogue {
 public:
  // The lists of one item type.
  struct TypeLists {
    std::vector<std::string> names;  // empty for skins: their names are the court's
    std::vector<std::string> thumbnails;
    std::vector<std::string> uiImages;
    std::vector<std::string> baseStats;
    std::vector<int> rarities;
  };

  // Reads the lists from a JSON file; false (with the reason) when it is not such a catalogue,
  // and then nothing changes. Entries of the wrong shape read as absent.
  bool LoadFile(const std::string& path, std::string* error);
  // The catalogue the game ships with, from the assets folder; the built-in lists (logged once)
  // when the file cannot be read.
  static ItemCatalogue FromAssets();
  // The small built-in catalogue: one item of each type (two skins), five quick messages and
  // no avatars (the collection keeps its own starter avatars).
  static ItemCatalogue Defaults();

  // The lists of "Racket", "Skin", "Shoe", "Training", "Ball" or "Move"; nullptr otherwise.
  const TypeLists* Lists(std::string_view itemType) const;

  TypeLists rackets, skins, shoes, trainings, balls, moves;
  std::vector<int> ballPrices;                // cash a refill of ten costs, per grip
  std::vector<std::string> moveDescriptions;  // per special
  std::vector<AvatarRecord> avatars;          // in list order
  std::vector<ChatRecord> chats;              // in list order
};
