/*
 * Builds the hall and rank tables, the named picture and colour lists and the spectator spots,
 * first from values in code and then, if it can be read, from a JSON file. The constructor fills
 * everything, so an object is usable at once. LoadFile fills a second, freshly constructed object
 * and moves it over the current one only after the whole file has been accepted. Pictures and
 * Colors then look lists up by the same names that serve as keys in the file.
 */
#include "economy/HallCatalogue.h"

#include "common/DataJson.h"
#include "common/Log.h"
#include "game/CurveLibrary.h"

namespace {
// The per-hall (and tournament) picture lists and colour lists the catalogue carries.
constexpr std::string_view kPictureLists[] = {"hallLogos",
                                              "hallLockedLogos",
                                              "hallCityBackgrounds",
                                              "hallLocationTextSprites",
                                              "hallNewTileSprites",
                                              "tableSprites",
                                              "audienceSprites",
                                              "tournamentHallTileSprites",
                                              "tournamentTableSprites",
                                              "tournamentAudienceSprites",
                                              "audienceMemberSprites"};
// LoadFile looks up just these names, so a colour list whose name is absent here would keep its
// built-in colours whatever the file holds.
constexpr std::string_view kColorLists[] = {"playAreaColors",           "rangeRingColors",
                                            "mapOverlayColors",         "mapOverlayShadowColors",
                                            "mapGlobeColors",           "mapGlobeGroundColors",
                                            "tournamentPlayAreaColors", "tournamentSideHexxaColors",
                                            "tournamentRangeRingColors"};

// The city of each built-in hall, as its location picture names it.
constexpr std::string_view kCities[] = {"Helsinki", "London", "Paris",
                                        "NewYork",  "Tokyo",  "Sydney"};

std::string Numbered(std::string_view stem, size_t i) {
  return std::string(stem) + std::to_string(i);
}

// Spreads the spots evenly from x = -6.5 to 6.5 at one height. The first hall gets 5 spots 13 / 4
// = 3.25 apart: -6.5, -3.25, 0, 3.25 and 6.5.
std::vector<Vec2> DefaultSpots(size_t hall, float y) {
  // Later halls seat more spectators: 5 spots a stand in the first hall, one more each hall.
  const int count = 5 + static_cast<int>(hall);
  std::vector<Vec2> spots;
  for (int k = 0; k < count; ++k) {
    // Dividing by count - 1 puts the last spot on the right edge; count is at least 5, so the
    // divisor cannot be zero.
    const float x = -6.5f + 13.0f * static_cast<float>(k) / static_cast<float>(count - 1);
    spots.push_back({x, y});
  }
  return spots;
}

// An entry that is not text is converted, not dropped, so positions in the list keep matching hall
// numbers.
std::vector<std::string> TextList(const DataList& list) {
  std::vector<std::string> out;
  for (const DataValue& v : list) out.push_back(v.IsText() ? *v.AsText() : v.ToText());
  return out;
}

// An absent key counts as success and leaves out as it was, while an empty list replaces the spots
// with nothing. Groups collect in a local vector, so a bad spot halfway through does not change
// out.
bool ReadSpots(const DataMap& map, std::string_view key, std::vector<std::vector<Vec2>>* out,
               std::string* error) {
  const DataList* groups = data::FindList(map, key);
  if (!groups) return true;  // the built-in spots stay
  std::vector<std::vector<Vec2>> read;
  for (const DataValue& group : *groups) {
    const DataList* spots = group.AsList();
    if (!spots) {
      *error = std::string(key) + " holds a group that is not a list";
      return false;
    }
    auto& points = read.emplace_back();
    for (const DataValue& spot : *spots) {
      const DataList* xy = spot.AsList();
      if (!xy || xy->size() != 2) {
        *error = std::string(key) + " holds a spot that is not [x, y]";
        return false;
      }
      points.push_back(
          {static_cast<float>((*xy)[0].ReadDouble()), static_cast<float>((*xy)[1].ReadDouble())});
    }
  }
  *out = std::move(read);
  return true;
}

// An entry's position becomes its hall number. One entry that is not an object fails the whole
// list, since skipping it would shift the halls after it away from the pictures and colours listed
// by number.
bool ReadHalls(const DataList& list, std::vector<HallManager::Hall>* out, std::string* error) {
  std::vector<HallManager::Hall> read;
  for (const DataValue& entry : list) {
    const DataMap* m = entry.AsMap();
    if (!m) {
      *error = "a hall entry is not an object";
      return false;
    }
    HallManager::Hall& hall = read.emplace_back();
    hall.hallName = data::Text(*m, "hallName");
    hall.ballSpeed = data::Int32(*m, "ballSpeed");
    hall.hallRarity = data::Int32(*m, "hallRarity");
    hall.unlockReq = data::Int32(*m, "unlockReq");
    hall.trophyLimit = data::Int32(*m, "trophyLimit");
    hall.trophyWin = data::Int32(*m, "trophyWin");
    hall.trophyLoss = data::Int32(*m, "trophyLoss");
    hall.matchmakingGroup = data::Int32(*m, "matchmakingGroup");
    hall.mapSlotColor = Color::FromHex(data::Text(*m, "mapSlotColor"));
    hall.baseSlotSprite = data::Text(*m, "baseSlotSprite");
    hall.hallLogo = data::Text(*m, "hallLogo");
  }
  *out = std::move(read);
  return true;
}

// Ranks keep the order of the file, and out is assigned only once every entry has proved to be an
// object.
bool ReadRanks(const DataList& list, std::vector<RankManager::Rank>* out, std::string* error) {
  std::vector<RankManager::Rank> read;
  for (const DataValue& entry : list) {
    const DataMap* m = entry.AsMap();
    if (!m) {
      *error = "a rank entry is not an object";
      return false;
    }
    RankManager::Rank& rank = read.emplace_back();
    rank.name = data::Text(*m, "name");
    rank.rankTextColor = Color::FromHex(data::Text(*m, "rankTextColor"));
    rank.trophyReq = data::Int32(*m, "trophyReq");
    rank.rankLogoBig = data::Text(*m, "rankLogoBig");
    rank.coinsReward = data::Int32(*m, "coinsReward");
    rank.cashReward = data::Int32(*m, "cashReward");
  }
  *out = std::move(read);
  return true;
}
}  // namespace

// Per-hall lists get one entry for each built-in hall, tournament lists a single entry, and the
// four spectator pictures serve all halls. LoadFile relies on this complete set for lists the file
// leaves out.
HallCatalogue::HallCatalogue()
    : halls(HallManager::DefaultHalls()), ranks(RankManager::DefaultRanks()) {
  const size_t n = halls.size();
  auto perHall = [n](std::string_view stem) {
    std::vector<std::string> out;
    for (size_t i = 0; i < n; ++i) out.push_back(Numbered(stem, i));
    return out;
  };
  pictureLists["hallLogos"] = perHall("hallLogo");
  pictureLists["hallLockedLogos"] = perHall("hallLockedLogo");
  std::vector<std::string> cityPictures;
  // The remainder makes the six cities repeat if halls are added: a seventh hall, i = 6, would get
  // Helsinki again.
  for (size_t i = 0; i < n; ++i)
    cityPictures.push_back("hallCity" + std::string(kCities[i % std::size(kCities)]));
  pictureLists["hallCityBackgrounds"] = cityPictures;
  std::vector<std::string> locations;
  for (size_t i = 0; i < n; ++i)
    locations.push_back("hallLocation" + std::string(kCities[i % std::size(kCities)]));
  pictureLists["hallLocationTextSprites"] = locations;
  pictureLists["hallNewTileSprites"] = perHall("hallTile");
  pictureLists["tableSprites"] = perHall("table");
  pictureLists["audienceSprites"] = perHall("audienceStand");
  pictureLists["tournamentHallTileSprites"] = {"tournamentTile"};
  pictureLists["tournamentTableSprites"] = {"tournamentTable"};
  pictureLists["tournamentAudienceSprites"] = {"tournamentAudienceStand"};
  pictureLists["audienceMemberSprites"] = {"spectator0", "spectator1", "spectator2", "spectator3"};
  // These come from the built-in halls, so a mapSlotColor read later from a file does not alter
  // the play area or map overlay colours.
  std::vector<Color> slotColors;
  for (const HallManager::Hall& hall : halls) slotColors.push_back(hall.mapSlotColor);
  colorLists["playAreaColors"] = slotColors;
  colorLists["rangeRingColors"] = std::vector<Color>(n, Color::FromBytes(160, 220, 255, 200));
  colorLists["mapOverlayColors"] = slotColors;
  colorLists["mapOverlayShadowColors"] = std::vector<Color>(n, Color::FromBytes(16, 20, 48, 160));
  colorLists["mapGlobeColors"] = std::vector<Color>(n, Color::FromBytes(70, 140, 220));
  colorLists["mapGlobeGroundColors"] = std::vector<Color>(n, Color::FromBytes(96, 200, 92));
  colorLists["tournamentPlayAreaColors"] = {Color::FromBytes(120, 60, 160)};
  colorLists["tournamentSideHexxaColors"] = {Color::FromBytes(255, 196, 64)};
  colorLists["tournamentRangeRingColors"] = {Color::FromBytes(255, 220, 120, 200)};
  // The two stands mirror each other: the same x positions, at y = 12.2 and y = -12.2.
  for (size_t i = 0; i < n; ++i) {
    topAudienceSpots.push_back(DefaultSpots(i, 12.2f));
    bottomAudienceSpots.push_back(DefaultSpots(i, -12.2f));
  }
}

// A failed LoadFile leaves the constructor's tables in place, so the result is complete either
// way.
HallCatalogue HallCatalogue::FromAssets() {
  HallCatalogue catalogue;
  std::string error;
  const std::string path = CurveLibrary::AssetsFolder() + "/catalogue/halls.json";
  if (!catalogue.LoadFile(path, &error))
    Log::Error("Hall catalogue not read, playing with the built-in halls: " + error);
  return catalogue;
}

// Both "halls" and "ranks" must be there with at least one entry; the other lists are optional.
// Each failure returns before the final assignment, so the object is replaced as a whole or not at
// all.
bool HallCatalogue::LoadFile(const std::string& path, std::string* error) {
  std::optional<DataMap> file = datajson::ReadObjectFile(path, error);
  if (!file) return false;
  const DataMap& map = *file;
  const DataList* hallList = data::FindList(map, "halls");
  const DataList* rankList = data::FindList(map, "ranks");
  if (!hallList || hallList->empty() || !rankList || rankList->empty()) {
    if (error) *error = path + " has no \"halls\" or no \"ranks\" list";
    return false;
  }
  // Starting from the built-in values and not from this object means a list absent from the file
  // returns to its built-in form, even after an earlier load.
  HallCatalogue read;
  std::string reason;
  // The chain stops at the first failure, so reason describes that one. The helpers write to it
  // without a null check, hence a local string.
  if (!ReadHalls(*hallList, &read.halls, &reason) || !ReadRanks(*rankList, &read.ranks, &reason) ||
      !ReadSpots(map, "topAudienceSpots", &read.topAudienceSpots, &reason) ||
      !ReadSpots(map, "bottomAudienceSpots", &read.bottomAudienceSpots, &reason)) {
    if (error) *error = path + ": " + reason;
    return false;
  }
  for (std::string_view name : kPictureLists)
    if (const DataList* list = data::FindList(map, name))
      read.pictureLists[std::string(name)] = TextList(*list);
  for (std::string_view name : kColorLists) {
    if (const DataList* list = data::FindList(map, name)) {
      // The entry already holds the built-in colours; without the clear, the file's colours would
      // land behind them and hall 0 would keep its old one.
      std::vector<Color>& colors = read.colorLists[std::string(name)];
      colors.clear();
      for (const std::string& hex : TextList(*list)) colors.push_back(Color::FromHex(hex));
    }
  }
  *this = std::move(read);
  return true;
}

// Uses find because operator[] would add an entry for an unknown name. The result is a copy that
// may outlive the catalogue.
std::vector<std::string> HallCatalogue::Pictures(std::string_view listName) const {
  auto it = pictureLists.find(listName);
  return it == pictureLists.end() ? std::vector<std::string>() : it->second;
}

std::vector<Color> HallCatalogue::Colors(std::string_view listName) const {
  auto it = colorLists.find(listName);
  return it == colorLists.end() ? std::vector<Color>() : it->second;
}
