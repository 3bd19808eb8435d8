/*
 * Fills the court's lookup lists from one JSON file and answers reads by index, with a default
 * when an index or a list falls short. Shared holds the single instance and loads it once;
 * LoadFile replaces the lists, and the getters only read them. The skin getters first go through
 * SkinRow, which takes its range from skinNames, then check the row against their own list,
 * because the lists can differ in length.
 */
#include "game/CourtCatalogue.h"

#include <algorithm>

#include "common/DataJson.h"
#include "common/Log.h"
#include "game/CurveLibrary.h"

namespace {
const Color kDefaultBarColor = Color::FromBytes(255, 196, 64);
// SkinName and SkinGender return references, so their defaults need storage that outlives the
// call.
const std::string kEmpty;
const std::string kMale = "Male";

std::vector<Color> Colors(const DataMap& map, std::string_view key) {
  std::vector<Color> out;
  for (const std::string& hex : data::TextList(map, key)) out.push_back(Color::FromHex(hex));
  return out;
}
}  // namespace

CourtCatalogue& CourtCatalogue::Shared() {
  static CourtCatalogue catalogue;
  static bool loaded = false;
  if (!loaded) {
    // Set before the read, so a failed load is logged once and not tried again.
    loaded = true;
    std::string error;
    std::string path = CurveLibrary::AssetsFolder() + "/catalogue/court.json";
    if (!catalogue.LoadFile(path, &error)) Log::Error("Court catalogue not read: " + error);
  }
  return catalogue;
}

bool CourtCatalogue::LoadFile(const std::string& path, std::string* error) {
  std::optional<DataMap> file = datajson::ReadObjectFile(path, error);
  // Returning here leaves all the lists as they were.
  if (!file) return false;
  const DataMap& map = *file;
  moveHitReqs = data::IntList(map, "moveHitReqs");
  specialBarColors = Colors(map, "specialBarColors");
  skinNames = data::TextList(map, "skinNames");
  skinGenders = data::TextList(map, "skinGenders");
  skinLeftHanded = data::IntList(map, "skinLeftHanded");
  skinColors = data::IntList(map, "skinColors");
  allSkinColors = Colors(map, "allSkinColors");
  racketIngameSprites = data::TextList(map, "racketIngameSprites");
  // Rows are appended below, so a repeated load must start from an empty list.
  skinSpriteAtlases.clear();
  if (const DataList* atlases = data::FindList(map, "skinSpriteAtlases")) {
    for (const DataValue& atlas : *atlases) {
      // An entry that is not an object still gets an empty row, which keeps later rows lined up
      // with their skin numbers.
      auto& parts = skinSpriteAtlases.emplace_back();
      if (const DataMap* m = atlas.AsMap())
        for (const auto& [part, picture] : *m)
          if (picture.IsText()) parts[part] = *picture.AsText();
    }
  }
  return true;
}

int CourtCatalogue::MoveHitReq(int move) const {
  if (move < 0 || move >= static_cast<int>(moveHitReqs.size())) return 5;
  // A requirement below one segment would leave the bar always full.
  return std::max(moveHitReqs[static_cast<size_t>(move)], 1);
}

Color CourtCatalogue::SpecialBarColor(int move) const {
  if (move < 0 || move >= static_cast<int>(specialBarColors.size())) return kDefaultBarColor;
  return specialBarColors[static_cast<size_t>(move)];
}

// With 3 names, skins -1 and 3 both give row 0, while skin 2 keeps row 2. With no names the result
// is still 0, so callers must check it before indexing.
int CourtCatalogue::SkinRow(int skin) const {
  return skin >= 0 && skin < static_cast<int>(skinNames.size()) ? skin : 0;
}

const std::string& CourtCatalogue::SkinName(int skin) const {
  int row = SkinRow(skin);
  return row < static_cast<int>(skinNames.size()) ? skinNames[static_cast<size_t>(row)] : kEmpty;
}

const std::string& CourtCatalogue::SkinGender(int skin) const {
  int row = SkinRow(skin);
  return row < static_cast<int>(skinGenders.size()) ? skinGenders[static_cast<size_t>(row)] : kMale;
}

bool CourtCatalogue::SkinLeftHanded(int skin) const {
  int row = SkinRow(skin);
  return row < static_cast<int>(skinLeftHanded.size()) &&
         skinLeftHanded[static_cast<size_t>(row)] != 0;
}

std::string CourtCatalogue::SkinSprite(int skin, std::string_view part) const {
  int row = SkinRow(skin);
  if (row >= static_cast<int>(skinSpriteAtlases.size())) return {};
  const auto& parts = skinSpriteAtlases[static_cast<size_t>(row)];
  auto it = parts.find(part);
  return it == parts.end() ? std::string() : it->second;
}

Color CourtCatalogue::SkinColor(int skin) const {
  int row = SkinRow(skin);
  if (row >= static_cast<int>(skinColors.size())) return Color::White();
  // Two lookups: a 4 stored for this row picks allSkinColors[4], or white when that list has only
  // 4 entries.
  int entry = skinColors[static_cast<size_t>(row)];
  if (entry < 0 || entry >= static_cast<int>(allSkinColors.size())) return Color::White();
  return allSkinColors[static_cast<size_t>(entry)];
}

std::string CourtCatalogue::RacketIngameSprite(int racket) const {
  if (racket < 0 || racket >= static_cast<int>(racketIngameSprites.size())) return "racket";
  return racketIngameSprites[static_cast<size_t>(racket)];
}
