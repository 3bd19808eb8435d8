#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/DataValue.h"
#include "common/Vec2.h"
#include "game/AnimationCurve.h"
#include "game/ManagerPorts.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Connection.h"

class BagRewardCard;
class CloudManager;
class Text;
class TimersManager;

// The four bag slots in the player data ("BagSlots": slot number to its "Status", "Tier" and
// "Time"), their opening countdowns, the bag a won match gives, the bag info and opening screens,
// the loot roll and the reward cards. The screens' fields are what the bag screens draw.
class BagsManager : public Behaviour {
 public:
  // The ports must outlive the manager.
  explicit BagsManager(const ManagerPorts& ports);
  ~BagsManager() override;

  // One bag tier (its position in bags), authored with the game's assets.
  struct Bag {
    std::string name;
    int32_t openingTimeSecs = 0;
    std::string openingTimeSimple;
    int32_t reduceTime = 0;
    std::string reduceTimeSimple;
    std::string bagSprite, backgroundSprite;
    Color backgroundShadeColor, baggroundHalColor;
  };
  // The tiers 0 to 5 and the cash price curve over [0, 1] (BagsManagerData.cpp).
  std::vector<Bag> bags;
  AnimationCurve openingPriceCurve;
  // Reads assets/catalogue/bags.json; the built-in tiers when it cannot be read.
  void LoadBagData(const std::string& path);
  // The tier's record; tier 0's for a tier outside the table.
  const Bag& BagOf(int tier) const;
  // Makes the six reward cards and the card layouts.
  void Awake() override;

  // The one bags manager of the running game, or nullptr.
  static BagsManager* instance;

  // Number of bag slots.
  static constexpr int kSlotCount = 4;

  // Reloads the slots whenever the cloud manager has loaded the player's data, and counts the
  // openings down with the timers' once-a-second check.
  void Subscribe(CloudManager& cloud, TimersManager& timers);
  // The player data was loaded: the opening slots count down again and the slots are redrawn.
  void SubLoaded();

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
  // The finish moment of an opening slot, in ticks (0 when missing).
  int64_t GetBagTime(int slot) const;
  // Redraws the slot elements.
  void UpdateBagSlots();
  // Number of slots waiting for the player ("Ready" or "Pending"), for the badges.
  int GetBagNotiballAmount() const;
  // Whether a hall giving bags of this tier is open to the player's trophy record.
  bool IsBagTierRevealed(int tier) const;

  // ---- Slot and info screens (BagsManagerScreens.cpp) ----
  // A slot element was pressed.
  void BagSlotPressed(int slot);
  // Shows what a bag of a tier holds and, for a slot ("BagSlot"), how to open it.
  void OpenBagInfoScreen(int tier, std::string_view type);
  // Hides the bag info screen.
  void CloseBagInfoScreen();
  // The start button: the selected slot's bag starts opening.
  void StartProgressingBag();
  // The open-now button: opens the selected slot's bag for cash.
  void PremiumOpen();
  // The reduce button: buys a time skip for the selected slot.
  void ReduceTime();
  // A bought time skip: the selected slot's opening finishes currentTimeReduce seconds sooner.
  void ReduceProgressTime();
  // Prices the open-now button for the selected slot's time left.
  void UpdatePremiumPrice();
  // Sets the time skip and the reduce button's text for the selected slot.
  void UpdateReduceButton();
  // The cash an opening time costs (never below 1).
  int32_t GetCashPriceForTime(int32_t seconds, bool forOffer) const;

  // ---- Opening countdowns (BagsManagerTimers.cpp) ----
  // Reads the slots' opening moments and which slots are opening.
  void BagInfoReceived();
  // A slot's timer event ("BagSlot_0" .. "BagSlot_3"): "Start" begins an opening of seconds,
  // "End" makes a slot that is opening ready.
  void HandleTimer(std::string_view name, std::string_view action, float seconds);
  // Whole seconds until a slot opens ("BagSlot": the slot the bag screen shows, "BagSlot_n");
  // 0 when passed or for other names.
  int32_t GetTimeLeft(std::string_view name) const;
  // One pass of the countdowns at a local moment in ticks: finished openings end and the
  // countdown texts are redrawn.
  void UpdateBagTimers(int64_t now);
  // Each slot's opening: when it finishes and whether it is counting down.
  std::array<int64_t, 4> bagSlotTimerGoalTicks{};
  std::array<bool, 4> bagSlotTimerActive{};
  // The countdown texts, when the scene has them.
  std::array<Text*, 4> bagSlotTimerText{};
  Text* bagInfoScreenTimerText = nullptr;

  // ---- Opening (BagsManagerOpening.cpp) ----
  // Opens a bag at once: "BagSlot", "BagSlotsFull", "Store" or "SpinnerReward".
  void OpenBag(int tier, std::string_view type);
  // The loot roll: an item identifier a bag of a tier gives, or "None".
  std::string GetRandomItemForBag(int tier);
  // Continue or background pressed: closes the opening screen once every card is revealed.
  void CloseBagScreen();
  // A card was revealed: counts it, and offers to continue once all are.
  void CheckForFinishedOpening();

  // After a won match: shows the pop-up with the four slots and the bag just won.
  void EndGameAddBagVisuals(int tier);
  // Hides the won-bag pop-up.
  void HideEndGameBagVisuals();
  // After a won match with every slot taken: offers the won bag for cash.
  void BagSlotsFullOffer(int tier);
  // Gives up the offered bag: the offer closes and the match flow goes on to the lobby.
  void DiscardBagFromBagSlotsFullPopUp();
  // Buys the offered bag with cash and opens it at once; false when the cash was refused.
  bool OpenBagFromBagSlotsFullPopUp();

  // ---- Bag state ----
  int32_t premiumPrice = 0;
  int32_t currentTimeReduce = 0;
  bool openingBagInProgress = false;
  int rewardsGlobalAmount = 0;
  int rewardsClaimed = 0;
  int32_t coinRewardToGive = 0;
  int32_t cashRewardToGive = 0;
  int32_t bagSlotsFullOfferPrice = 0;
  // The six pooled reward cards and the rewards of the current opening, in card order.
  std::vector<BagRewardCard*> rewardCards;
  std::vector<std::string> currentRewards;
  // Card layouts: one group per card count, each with variants of card positions.
  std::vector<std::vector<std::vector<Vec2>>> cardLayouts;
  int cardLayoutVariant = 0;

  // ---- What the screens show ----
  struct SlotView {
    std::string bagSprite;  // empty for an empty slot
    std::string group;      // "Empty", "Pending", "Progress" or "Ready"
    int animationState = 0;
    bool guideHand = false;
    std::string statusText;
    float backingAlpha = 210.0f / 255.0f;
    float height = 200.0f;
    std::string identifier;  // "BagSlot_" and the slot number
  };
  std::array<SlotView, 4> slotViews;
  bool bagInfoScreenShown = false;
  int bagInfoTier = 0;
  std::string bagInfoName, bagInfoSprite;
  std::array<int, 5> possibleRarityCards{-1, -1, -1, -1, -1};  // rarity per card, -1 hidden
  bool openNowButtonShown = false, startButtonShown = false, reduceButtonShown = false;
  bool startGuideHandShown = false, infoTimerShown = false;
  std::string openingTimeText, infoTimerText, premiumPriceText, reduceButtonText;
  bool bagOpeningScreenShown = false;
  int openingTier = 0;
  int bagAnimationState = 0;
  bool backgroundButtonEnabled = true, continueGroupShown = false, topBarHidden = false;
  std::string bagSlotsFullOfferPriceText;
  // The won-bag pop-up's four slot images.
  struct EndGameSlotImage {
    std::string bagSprite;
    float alpha = 0.0f;
    bool emptyMark = false;
    bool animationPlaying = false;
  };
  std::array<EndGameSlotImage, 4> endGameSlotImages;

  // The slot the bag screen shows.
  int slotSelectedForBagScreen = 0;
  // The slot the last won bag went into (-1 before any).
  int lastBagObtainedForSlot = -1;
  // The won-bag pop-up and the tier it shows.
  bool endGameBagPopUpShown = false;
  int endGameBagTier = 0;
  // The slots-full offer and the tier it offers.
  bool bagSlotsFullPopUpShown = false;
  int bagSlotsFullOffeTier = 0;

 private:
  Sequence ShowCardLater(int k, float delay);
  int SlotOf(std::string_view name) const;

  const ManagerPorts& ports_;
  Connection loaded_;
  Connection checked_;
};
