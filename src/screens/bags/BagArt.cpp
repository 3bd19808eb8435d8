/*
 * Turns rarities and catalogue picture names into the panels, tints, words and art names that
 * screens draw with. Panel and tint belong together, since several rarities share a panel and
 * differ only by tint.
 */
#include "screens/bags/BagArt.h"

#include <filesystem>
#include <map>

#include "game/CurveLibrary.h"

std::string BagArt::RarityPanel(int rarity) {
  switch (rarity) {
    case 0:
      return "rarityCommon";
    case 1:
    case 2:
      return "rarityRare";
    case 3:
      return "rarityEpic";
    default:
      // Takes in 4 to 6 and any number out of range, so 7 gets this panel with a white tint and an
      // empty word.
      return "rarityLegendary";
  }
}

Color BagArt::RarityTint(int rarity) {
  // The rare backing is blue: uncommon turns it green; ultra turns the legendary one red.
  switch (rarity) {
    case 1:
      return Color::FromBytes(0x9c, 0xf0, 0x8c);
    case 5:
      return Color::FromBytes(0xff, 0x9a, 0xa6);
    case 6:
      return Color::FromBytes(0x8c, 0xf4, 0xea);
    default:
      return Color::White();
  }
}

std::string BagArt::RarityWord(int rarity) {
  static const char* kWords[] = {"Common",    "Uncommon", "Rare", "Epic",
                                 "Legendary", "Ultra",    "Club"};
  return rarity >= 0 && rarity < 7 ? kWords[rarity] : "";
}

std::string BagArt::Picture(const std::string& name, const std::string& fallback) {
  if (name.empty()) return fallback;
  // Misses are remembered too, so the disk is asked once per name and art added during the run
  // goes unnoticed.
  static std::map<std::string, bool> known;
  auto found = known.find(name);
  if (found == known.end()) {
    const std::filesystem::path art = std::filesystem::path(CurveLibrary::AssetsFolder()) / "art";
    // With an error code a failed check counts as missing art and does not throw.
    std::error_code error;
    const bool there = std::filesystem::exists(art / (name + ".svg"), error) ||
                       std::filesystem::exists(art / "ui" / (name + ".svg"), error);
    found = known.emplace(name, there).first;
  }
  return found->second ? name : fallback;
}

std::string BagArt::RewardPicture(const std::string& picture) {
  // rfind with position 0 tests for a prefix, so "coins2" gives the coin icon.
  if (picture == "coin" || picture.rfind("coins", 0) == 0) return "iconCoin";
  if (picture.rfind("cash", 0) == 0) return "iconCash";
  if (picture.rfind("bag", 0) == 0) return "iconBag";
  return Picture(picture, "iconStar");
}
