#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/Vec2.h"
#include "economy/HallManager.h"
#include "economy/RankManager.h"
#include "platform/engine/Color.h"

// The authored hall data: the hall table, the rank table, the per-hall picture and colour lists
// and the spectator spots. Read from the catalogue folder of the game's assets ("halls.json");
// a missing or malformed file is reported in one log line and the game plays with the built-in
// tables.
class HallCatalogue {
 public:
  // The built-in tables.
  HallCatalogue();

  // The catalogue of the game's assets; the built-in tables (with the reason logged) when it
  // cannot be read.
  static HallCatalogue FromAssets();

  // Reads the tables from a JSON file; false (with the reason, tables unchanged) when it is not
  // such a catalogue.
  bool LoadFile(const std::string& path, std::string* error);

  // A picture list by its name; empty when there is none.
  std::vector<std::string> Pictures(std::string_view listName) const;
  // A colour list by its name; empty when there is none.
  std::vector<Color> Colors(std::string_view listName) const;

  std::vector<HallManager::Hall> halls;
  std::vector<RankManager::Rank> ranks;
  std::map<std::string, std::vector<std::string>, std::less<>> pictureLists;
  std::map<std::string, std::vector<Color>, std::less<>> colorLists;
  std::vector<std::vector<Vec2>> topAudienceSpots;
  std::vector<std::vector<Vec2>> bottomAudienceSpots;
};
