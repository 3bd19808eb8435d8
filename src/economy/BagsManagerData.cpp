/*
 * Loads the bag tiers and the opening price curve, then prepares the card pool, card layouts and
 * slot identifiers. Tiers and curve fall back separately, so a bad curve does not discard good
 * tiers. BagOf turns a tier number into a record and tolerates numbers outside the table. Awake
 * must have run before OpenBag, which indexes the pool and the layouts.
 */
#include "common/DataJson.h"
#include "common/Log.h"
#include "economy/BagRewardCard.h"
#include "economy/BagsManager.h"
#include "game/CurveLibrary.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace {
// The tiers the game ships with, used when the authored table cannot be read.
std::vector<BagsManager::Bag> BuiltInBags() {
  auto bag = [](std::string name, int32_t secs, std::string simple, int32_t reduce,
                std::string reduceSimple, std::string sprite) {
    BagsManager::Bag b;
    b.name = std::move(name);
    b.openingTimeSecs = secs;
    b.openingTimeSimple = std::move(simple);
    b.reduceTime = reduce;
    b.reduceTimeSimple = std::move(reduceSimple);
    b.bagSprite = sprite;
    // The background name is built from the sprite: "bag0" gives "bag0Background". The two colours
    // keep their defaults.
    b.backgroundSprite = sprite + "Background";
    return b;
  };
  return {bag("Canvas Bag", 900, "15m", 300, "5m", "bag0"),
          bag("Club Bag", 3600, "1h", 900, "15m", "bag1"),
          bag("Pro Bag", 10800, "3h", 1800, "30m", "bag2"),
          bag("Champion Bag", 28800, "8h", 3600, "1h", "bag3"),
          bag("Master Bag", 43200, "12h", 7200, "2h", "bag4"),
          bag("Legend Bag", 86400, "24h", 10800, "3h", "bag5")};
}
}  // namespace

void BagsManager::LoadBagData(const std::string& path) {
  std::string error;
  std::optional<DataMap> file = datajson::ReadObjectFile(path, &error);
  std::vector<Bag> read;
  if (file) {
    if (const DataList* list = data::FindList(*file, "bags")) {
      for (const DataValue& entry : *list) {
        const DataMap* m = entry.AsMap();
        if (!m) continue;
        Bag b;
        b.name = data::Text(*m, "name");
        b.openingTimeSecs = data::Int32(*m, "openingTimeSecs");
        b.openingTimeSimple = data::Text(*m, "openingTimeSimple");
        b.reduceTime = data::Int32(*m, "reduceTime");
        b.reduceTimeSimple = data::Text(*m, "reduceTimeSimple");
        b.bagSprite = data::Text(*m, "bagSprite");
        b.backgroundSprite = data::Text(*m, "backgroundSprite");
        b.backgroundShadeColor = Color::FromHex(data::Text(*m, "backgroundShadeColor"));
        b.baggroundHalColor = Color::FromHex(data::Text(*m, "baggroundHalColor"));
        // The position in the list becomes the tier number, so the order in the file matters.
        read.push_back(std::move(b));
      }
    }
    const DataValue* curve = data::Find(*file, "openingPriceCurve");
    std::optional<AnimationCurve> c =
        curve ? AnimationCurve::FromData(*curve, &error) : std::nullopt;
    if (c) openingPriceCurve = std::move(*c);
  }
  // Tiers 0 to 5 must all exist. A shorter list is replaced as a whole, never topped up: five
  // readable entries still give the six built-in tiers.
  if (read.size() < 6) {
    Log::Error("Bag tiers not read from " + path + (error.empty() ? "" : ": " + error));
    read = BuiltInBags();
  }
  // The constant is used only when there is no curve at all; one set by an earlier load is kept.
  if (openingPriceCurve.empty()) openingPriceCurve = AnimationCurve::Constant(3.0f);
  bags = std::move(read);
}

const BagsManager::Bag& BagsManager::BagOf(int tier) const {
  // Static, so the returned reference stays valid even when the table is empty. References into
  // bags last only until LoadBagData replaces the table.
  static const Bag kNone;
  if (tier >= 0 && tier < static_cast<int>(bags.size())) return bags[static_cast<size_t>(tier)];
  return bags.empty() ? kNone : bags.front();
}

void BagsManager::Awake() {
  LoadBagData(CurveLibrary::AssetsFolder() + "/catalogue/bags.json");
  World* w = world();
  // The pool is made once and reused by each opening. Cards stay inactive until ShowCardLater
  // activates them.
  if (w && rewardCards.empty()) {
    for (int k = 0; k < 6; ++k) {
      BagRewardCard* card =
          w->CreateBehaviour<BagRewardCard>("RewardCard" + std::to_string(k), node());
      card->node()->SetActive(false);
      rewardCards.push_back(card);
    }
  }
  // One group per card count; every group keeps a last spare variant the roll never picks.
  cardLayouts = {
      {{{0.0f, 0.0f}}, {{0.0f, 0.0f}}},
      {{{-190.0f, 0.0f}, {190.0f, 0.0f}},
       {{-190.0f, 60.0f}, {190.0f, -60.0f}},
       {{-190.0f, 0.0f}, {190.0f, 0.0f}}},
      {{{-380.0f, 0.0f}, {0.0f, 0.0f}, {380.0f, 0.0f}},
       {{-190.0f, 240.0f}, {190.0f, 240.0f}, {0.0f, -240.0f}},
       {{-380.0f, 0.0f}, {0.0f, 0.0f}, {380.0f, 0.0f}}},
  };
  // Gives "BagSlot_0" to "BagSlot_3", the form of name the timer methods take.
  for (int slot = 0; slot < kSlotCount; ++slot)
    slotViews[static_cast<size_t>(slot)].identifier = "BagSlot_" + std::to_string(slot);
}
