#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Color.h"

// The catalogue lists the court reads: each special move's hit requirement and bar colour, each
// skin's name, gender, handedness, sprite set and colour, and each racket's sprite on the court.
// Authored data, read from the catalogue folder of the game's assets ("court.json"); a missing or
// malformed file is reported in one log line and the court plays with the defaults below.
class CourtCatalogue {
 public:
  // The catalogue every match reads; loaded on first use.
  static CourtCatalogue& Shared();

  // Reads the lists from a JSON file; false (with the reason) when it is not such a catalogue.
  bool LoadFile(const std::string& path, std::string* error);

  // Hits needed to fill the bar of a move; 5 for an unknown move.
  int MoveHitReq(int move) const;
  // The bar colour of a move; a warm yellow for an unknown move.
  Color SpecialBarColor(int move) const;
  // The skin's entries; an index outside the list reads as the first skin.
  const std::string& SkinName(int skin) const;
  const std::string& SkinGender(int skin) const;
  bool SkinLeftHanded(int skin) const;
  // The picture of a part ("Head", "Shirt0", …) in the skin's sprite set, empty when it has none.
  std::string SkinSprite(int skin, std::string_view part) const;
  // The skin's colour (its entry of allSkinColors by its number in skinColors); white when unset.
  Color SkinColor(int skin) const;
  // The racket's sprite on the court; "racket" for an unknown racket.
  std::string RacketIngameSprite(int racket) const;

  std::vector<int> moveHitReqs;
  std::vector<Color> specialBarColors;
  std::vector<std::string> skinNames;
  std::vector<std::string> skinGenders;
  std::vector<int> skinLeftHanded;
  std::vector<std::map<std::string, std::string, std::less<>>> skinSpriteAtlases;
  std::vector<int> skinColors;
  std::vector<Color> allSkinColors;
  std::vector<std::string> racketIngameSprites;

 private:
  int SkinRow(int skin) const;
};
