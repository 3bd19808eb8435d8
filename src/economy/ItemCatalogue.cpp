/*
 * Loads the item lists of the economy from a JSON file and hands them out by type name. FromAssets
 * starts from the built-in Defaults and lets LoadFile replace them, so a failed read still leaves
 * a usable catalogue. The lists of a type are parallel: one item index is meant to address the
 * same item in each, but their lengths are not checked against one another.
 */
#include "economy/ItemCatalogue.h"

#include "common/DataJson.h"
#include "common/Log.h"
#include "game/CurveLibrary.h"

namespace {
// The lists of one type, under the keys "<prefix>Names", "<prefix>Thumbnails" and so on.
ItemCatalogue::TypeLists ReadType(const DataMap& map, const std::string& prefix) {
  ItemCatalogue::TypeLists lists;
  lists.names = data::TextList(map, prefix + "Names");
  lists.thumbnails = data::TextList(map, prefix + "Thumbnails");
  lists.uiImages = data::TextList(map, prefix + "UiImages");
  lists.baseStats = data::TextList(map, prefix + "BaseStats");
  lists.rarities = data::IntList(map, prefix + "Rarities");
  return lists;
}
}  // namespace

bool ItemCatalogue::LoadFile(const std::string& path, std::string* error) {
  std::optional<DataMap> file = datajson::ReadObjectFile(path, error);
  if (!file) return false;
  // Reached only after a successful read; from here the file replaces the current contents and is
  // not merged with them.
  const DataMap& map = *file;
  rackets = ReadType(map, "racket");
  skins = ReadType(map, "skin");
  shoes = ReadType(map, "shoe");
  trainings = ReadType(map, "training");
  balls = ReadType(map, "ball");
  moves = ReadType(map, "move");
  ballPrices = data::IntList(map, "ballPrices");
  moveDescriptions = data::TextList(map, "moveDescriptions");
  avatars.clear();
  if (const DataList* list = data::FindList(map, "avatars")) {
    for (const DataValue& entry : *list) {
      const DataMap* a = entry.AsMap();
      // An entry that is not an object is dropped, so the records after it move down one index.
      if (!a) continue;
      AvatarRecord& record = avatars.emplace_back();
      record.name = data::Text(*a, "name");
      record.reqKey = data::Text(*a, "reqKey");
      record.reqAmount = data::Int32(*a, "reqAmount");
      record.avatarSprite = data::Text(*a, "avatarSprite");
      record.avatarColor = Color::FromHex(data::Text(*a, "avatarColor"));
    }
  }
  chats.clear();
  if (const DataList* list = data::FindList(map, "chats")) {
    for (const DataValue& entry : *list) {
      const DataMap* c = entry.AsMap();
      if (!c) continue;
      chats.push_back({data::Text(*c, "message"), data::Int32(*c, "packNumber")});
    }
  }
  return true;
}

ItemCatalogue ItemCatalogue::FromAssets() {
  ItemCatalogue catalogue = Defaults();
  std::string error;
  std::string path = CurveLibrary::AssetsFolder() + "/catalogue/items.json";
  // LoadFile returns before changing a member when the read fails, so the defaults set above
  // remain.
  if (!catalogue.LoadFile(path, &error)) Log::Error("Item catalogue not read: " + error);
  return catalogue;
}

ItemCatalogue ItemCatalogue::Defaults() {
  ItemCatalogue c;
  // The braces follow the field order of TypeLists: names, thumbnails, UI images, base stats,
  // rarities. Reordering those fields would put values in the wrong lists without a compile error
  // wherever the types match.
  c.rackets = {{"Classic"}, {"racket"}, {"racket"}, {"0_0_0_0"}, {0}};
  c.skins = {{}, {"figureHead", "skinBlazeHead"}, {}, {"0_0_0_0", "0_0_0_0"}, {0, 0}};
  c.shoes = {{"Court Shoes"}, {"figureShoe"}, {"figureShoe"}, {"0_0_0_0"}, {0}};
  c.trainings = {{"Warm-up"}, {"trainingWarmUp"}, {}, {"0_0_0_0"}, {0}};
  c.balls = {{"Standard Grip"}, {"ball"}, {}, {"0_0_0_0"}, {0}};
  c.moves = {{"Bolt"}, {"specialHeadBolt"}, {}, {}, {0}};
  c.ballPrices = {0};
  c.moveDescriptions = {"A crackling shot that sparks across the table"};
  c.chats = {{"Hi!", 0}, {"Good luck!", 0}, {"Nice shot!", 0}, {"Oops!", 0}, {"Good game!", 0}};
  return c;
}

// Matches the exact, case-sensitive type name. The pointer refers into this catalogue, so it must
// not outlive it, and callers have to handle nullptr.
const ItemCatalogue::TypeLists* ItemCatalogue::Lists(std::string_view itemType) const {
  if (itemType == "Racket") return &rackets;
  if (itemType == "Skin") return &skins;
  if (itemType == "Shoe") return &shoes;
  if (itemType == "Training") return &trainings;
  if (itemType == "Ball") return &balls;
  if (itemType == "Move") return &moves;
  return nullptr;
}
