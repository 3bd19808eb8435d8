#pragma once

#include <string>
#include <string_view>

#include "common/DataValue.h"
#include "platform/engine/Behaviour.h"

// The four bag slots in the player data ("BagSlots": slot number to its "Status", "Tier" and
// "Time") and the bag a won match gives. The bag screens, opening and the loot come with the
// bag screens; until then the pop-ups after a match only record what they were asked to show.
class BagsManager : public Behaviour {
 public:
  BagsManager();
  ~BagsManager() override;

  // The one bags manager of the running game, or nullptr.
  static BagsManager* instance;

  // Number of bag slots.
  static constexpr int kSlotCount = 4;

  // The player data was loaded.
  void SubLoaded();
  // Number of times SubLoaded ran.
  int subLoadedCount = 0;

  // The bag tier a win in a hall gives: the hall's rarity; 0 for a hall outside the table.
  int GetBagTierForHall(int hallIndex) const;
  // Puts a won bag of a tier into the first empty slot, 0 to 3; false when every slot is taken.
  bool ObtainBag(int tier);
  // One stored value of a slot ("Status", "Tier", "Time"); null when missing.
  DataValue GetBagInfo(int slot, std::string_view infoType) const;
  // Replaces one stored value of a slot and writes the slots back (ignored for a negative slot).
  void SetBagInfo(int slot, std::string_view infoType, DataValue value);
  // A slot's status: "Empty", "Pending", "Progress" or "Ready" ("Empty" when missing).
  std::string GetBagState(int slot) const;
  // A slot's bag tier (0 when missing).
  int GetBagTier(int slot) const;
  // Redraws the slot elements (counted until the bag screens draw them).
  void UpdateBagSlots();

  // After a won match: shows the pop-up with the four slots and the bag just won.
  void EndGameAddBagVisuals(int tier);
  // Hides the won-bag pop-up.
  void HideEndGameBagVisuals();
  // After a won match with every slot taken: offers the won bag for cash.
  void BagSlotsFullOffer(int tier);
  // Gives up the offered bag: the offer closes and the match flow goes on to the lobby.
  void DiscardBagFromBagSlotsFullPopUp();

  // The slot the bag screen shows.
  int slotSelectedForBagScreen = 0;
  // The slot the last won bag went into (-1 before any).
  int lastBagObtainedForSlot = -1;
  // Slot redraws asked for.
  int bagSlotRefreshes = 0;
  // The won-bag pop-up and the tier it shows.
  bool endGameBagPopUpShown = false;
  int endGameBagTier = 0;
  // The slots-full offer and the tier it offers.
  bool bagSlotsFullPopUpShown = false;
  int bagSlotsFullOffeTier = 0;
};
