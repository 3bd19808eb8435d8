#include "economy/BagsManager.h"

#include "common/Log.h"
#include "economy/HallManager.h"
#include "flow/GameManager.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

BagsManager* BagsManager::instance = nullptr;

namespace {
constexpr std::string_view kStatus = "Status";
constexpr std::string_view kTier = "Tier";
constexpr std::string_view kEmpty = "Empty";
constexpr std::string_view kPending = "Pending";

DataMap StoredSlots() {
  CloudManager* cloud = CloudManager::instance;
  if (!cloud) return {};
  DataValue slots = cloud->Read(DataManager::bagSlotsKey);
  const DataMap* map = slots.AsMap();
  return map ? *map : DataMap{};
}
}  // namespace

BagsManager::BagsManager() {
  instance = this;
}

BagsManager::~BagsManager() {
  if (instance == this) instance = nullptr;
}

void BagsManager::SubLoaded() {
  ++subLoadedCount;
  UpdateBagSlots();
}

int BagsManager::GetBagTierForHall(int hallIndex) const {
  HallManager* halls = HallManager::instance;
  if (!halls || hallIndex < 0 || hallIndex >= static_cast<int>(halls->halls.size())) return 0;
  return halls->halls[static_cast<size_t>(hallIndex)].hallRarity;
}

bool BagsManager::ObtainBag(int tier) {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (GetBagState(slot) != kEmpty) continue;
    lastBagObtainedForSlot = slot;
    SetBagInfo(slot, kStatus, DataValue(kPending));
    SetBagInfo(slot, kTier, DataValue(tier));
    return true;
  }
  return false;
}

DataValue BagsManager::GetBagInfo(int slot, std::string_view infoType) const {
  const DataMap slots = StoredSlots();
  const DataMap* entry = data::FindMap(slots, std::to_string(slot));
  if (!entry) return DataValue();
  const DataValue* value = data::Find(*entry, infoType);
  return value ? *value : DataValue();
}

void BagsManager::SetBagInfo(int slot, std::string_view infoType, DataValue value) {
  CloudManager* cloud = CloudManager::instance;
  if (slot < 0 || !cloud) return;
  DataMap slots = StoredSlots();
  const std::string key = std::to_string(slot);
  DataMap entry = data::MapOrEmpty(slots, key);
  entry[std::string(infoType)] = std::move(value);
  slots[key] = DataValue(std::move(entry));
  cloud->Write(DataManager::bagSlotsKey, DataValue(std::move(slots)));
  UpdateBagSlots();
}

std::string BagsManager::GetBagState(int slot) const {
  const DataValue status = GetBagInfo(slot, kStatus);
  const std::string* text = status.AsText();
  return text && !text->empty() ? *text : std::string(kEmpty);
}

int BagsManager::GetBagTier(int slot) const {
  return GetBagInfo(slot, kTier).ReadInt32();
}

void BagsManager::UpdateBagSlots() {
  ++bagSlotRefreshes;
}

void BagsManager::EndGameAddBagVisuals(int tier) {
  endGameBagPopUpShown = true;
  endGameBagTier = tier;
}

void BagsManager::HideEndGameBagVisuals() {
  endGameBagPopUpShown = false;
}

void BagsManager::BagSlotsFullOffer(int tier) {
  Log::Info("Offering bag: " + std::to_string(tier));
  bagSlotsFullPopUpShown = true;
  bagSlotsFullOffeTier = tier;
}

void BagsManager::DiscardBagFromBagSlotsFullPopUp() {
  bagSlotsFullPopUpShown = false;
  if (GameManager::instance) GameManager::instance->ShowRematchAndLeave();
}
