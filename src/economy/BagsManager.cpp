/*
 * Keeps the bag slots in the cloud player data and derives what the slot screens show from them.
 * GetBagInfo reads one value, while SetBagInfo rewrites the stored slot map, redraws the slot
 * views and refreshes the badges, so data and display stay in step. A won bag enters through
 * ObtainBag as "Pending"; when no slot is empty, BagSlotsFullOffer prices it, and it is then
 * bought and opened or discarded.
 */
#include "economy/BagsManager.h"

#include "common/Log.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/NotiBalls.h"
#include "game/AudioManager.h"
#include "game/FlowControls.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"
#include "services/TimersManager.h"

BagsManager* BagsManager::instance = nullptr;

namespace {
constexpr std::string_view kStatus = "Status";
constexpr std::string_view kTier = "Tier";
constexpr std::string_view kEmpty = "Empty";
constexpr std::string_view kPending = "Pending";
constexpr std::string_view kProgress = "Progress";
constexpr std::string_view kReady = "Ready";

// Returns a copy, so callers can edit the map freely and nothing changes in the store until they
// write it back. Without a cloud manager or a stored map the result is empty, which reads as four
// empty slots.
DataMap StoredSlots() {
  CloudManager* cloud = CloudManager::instance;
  if (!cloud) return {};
  DataValue slots = cloud->Read(DataManager::bagSlotsKey);
  const DataMap* map = slots.AsMap();
  return map ? *map : DataMap{};
}
}  // namespace

BagsManager::BagsManager(const ManagerPorts& ports) : ports_(ports) {
  instance = this;
}

BagsManager::~BagsManager() {
  // Clears the pointer only if it still refers to this object, so destroying an older manager does
  // not unregister a newer one.
  if (instance == this) instance = nullptr;
}

void BagsManager::Subscribe(CloudManager& cloud, TimersManager& timers) {
  // Both callbacks capture this, so the manager must outlive the connections.
  loaded_ = cloud.playerDataLoaded.Connect([this] { SubLoaded(); });
  checked_ = timers.timersChecked.Connect([this](int64_t now) { UpdateBagTimers(now); });
}

void BagsManager::SubLoaded() {
  BagInfoReceived();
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
    // EndGameAddBagVisuals highlights this slot, so ObtainBag has to run before it.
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
  // Starts from the stored entry so the slot's other values survive: writing "Status" keeps "Tier"
  // and "Time".
  DataMap entry = data::MapOrEmpty(slots, key);
  // Must be worked out before the next line moves the value away.
  const bool nowReady = value.AsText() && *value.AsText() == kReady;
  entry[std::string(infoType)] = std::move(value);
  slots[key] = DataValue(std::move(entry));
  cloud->Write(DataManager::bagSlotsKey, DataValue(std::move(slots)));
  // The cloud write has to come first, because this redraw reads the slots afresh. So does the
  // nested SetBagInfo call that OpenBag makes to empty the slot; it writes "Empty", not "Ready",
  // so the nesting stops there.
  UpdateBagSlots();
  // A bag that becomes ready while its info screen is open opens at once.
  if (nowReady && bagInfoScreenShown && slot == slotSelectedForBagScreen)
    OpenBag(GetBagTier(slot), "BagSlot");
  // Runs after a possible OpenBag, so a bag that opened at once is no longer counted as waiting.
  if (NotiBalls* badges = NotiBalls::instance) badges->UpdateNotificationBalls();
}

std::string BagsManager::GetBagState(int slot) const {
  const DataValue status = GetBagInfo(slot, kStatus);
  const std::string* text = status.AsText();
  return text && !text->empty() ? *text : std::string(kEmpty);
}

int BagsManager::GetBagTier(int slot) const {
  return GetBagInfo(slot, kTier).ReadInt32();
}

int64_t BagsManager::GetBagTime(int slot) const {
  return GetBagInfo(slot, "Time").ReadInt64();
}

void BagsManager::UpdateBagSlots() {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    SlotView& view = slotViews[static_cast<size_t>(slot)];
    const std::string state = GetBagState(slot);
    // A status outside the three known ones is drawn like an empty slot.
    const bool empty = state != kPending && state != kProgress && state != kReady;
    view.group = empty ? std::string(kEmpty) : state;
    view.bagSprite = empty ? std::string() : BagOf(GetBagTier(slot)).bagSprite;
    // The hand points at slots that wait for a tap; a bag that is counting down needs none.
    view.guideHand = state == kPending || state == kReady;
    view.animationState = state == kProgress ? 2 : state == kPending ? 1 : state == kReady ? 3 : 0;
    view.statusText = state;
    view.backingAlpha = (empty ? 210.0f : 235.0f) / 255.0f;
    view.height = 200.0f;
  }
}

int BagsManager::GetBagNotiballAmount() const {
  int waiting = 0;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const std::string state = GetBagState(slot);
    // "Progress" is left out because such a slot is only waiting for time to pass.
    if (state == kReady || state == kPending) ++waiting;
  }
  return waiting;
}

bool BagsManager::IsBagTierRevealed(int tier) const {
  HallManager* halls = HallManager::instance;
  if (!halls) return false;
  // Without a collection manager the record counts as 0, so only halls that require no trophies
  // can match.
  const int32_t record =
      CollectionManager::instance ? CollectionManager::instance->RequestAmount("TrophyMax") : 0;
  for (const HallManager::Hall& hall : halls->halls)
    if (hall.hallRarity == tier && hall.unlockReq <= record) return true;
  return false;
}

void BagsManager::EndGameAddBagVisuals(int tier) {
  if (AudioManager* audio = AudioManager::instance) audio->PlayRequestedClip("bagObtained", 0.7f);
  endGameBagPopUpShown = true;
  endGameBagTier = tier;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    EndGameSlotImage& image = endGameSlotImages[static_cast<size_t>(slot)];
    const bool empty = GetBagState(slot) == kEmpty;
    image.bagSprite = empty ? std::string() : BagOf(GetBagTier(slot)).bagSprite;
    // The new bag stands out against dimmed older ones: with bags in slots 0 and 1 and slot 1 just
    // won, the alphas are 0.2, 1, 0 and 0.
    image.alpha = empty ? 0.0f : (slot == lastBagObtainedForSlot ? 1.0f : 0.2f);
    image.emptyMark = empty;
    image.animationPlaying = slot == lastBagObtainedForSlot;
  }
}

void BagsManager::HideEndGameBagVisuals() {
  endGameBagPopUpShown = false;
}

void BagsManager::BagSlotsFullOffer(int tier) {
  Log::Info("Offering bag: " + std::to_string(tier));
  bagSlotsFullPopUpShown = true;
  bagSlotsFullOffeTier = tier;
  // The price covers the tier's full opening time and is kept, so the amount shown is the amount
  // charged.
  bagSlotsFullOfferPrice = GetCashPriceForTime(BagOf(tier).openingTimeSecs, true);
  bagSlotsFullOfferPriceText = std::to_string(bagSlotsFullOfferPrice);
}

bool BagsManager::OpenBagFromBagSlotsFullPopUp() {
  CollectionManager* items = CollectionManager::instance;
  // The payment is the last test, so cash is taken only while the offer is showing and a
  // collection manager exists.
  if (!bagSlotsFullPopUpShown || !items ||
      !items->ModifyAmount("SpecialCurrency", -bagSlotsFullOfferPrice))
    return false;
  // bagSlotsFullPopUpShown stays set during the opening: CloseBagScreen uses it to tell that the
  // match flow must go on afterwards.
  OpenBag(bagSlotsFullOffeTier, "BagSlotsFull");
  return true;
}

void BagsManager::DiscardBagFromBagSlotsFullPopUp() {
  // The offered bag was never put into a slot, so there is no stored data to undo.
  bagSlotsFullPopUpShown = false;
  if (ports_.flow) ports_.flow->ShowRematchAndLeave();
}
