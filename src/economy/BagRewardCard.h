#pragma once

#include <string>
#include <string_view>

#include "common/Vec2.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

// One face-down reward card of the bag opening screen. It flies from the spawn point to its place
// growing from nothing, waits for a tap and then reveals its reward with a teaser that climbs the
// rarities up to the reward's own. The fields are what the opening screen draws.
class BagRewardCard : public Behaviour {
 public:
  // Sets the card up for one reward ("Currency_25", "SpecialCurrency_2", "Skin_3") at a place.
  void Reset(int tier, int maxTier, std::string_view reward, int amount, Vec2 position);
  // Shows the card (it flies in) and starts the wait for its tap hand.
  void Show();
  // The player taps the card: reveals it once.
  void PressThisCard();
  // Moves the card toward its place once per frame.
  void Update() override;

  // Where a card starts from, and its size when it has arrived.
  Vec2 spawnPoint{0.0f, -300.0f};
  static constexpr Vec2 wantedSize{330.0f, 425.0f};

  int rarity = 0;     // what the reveal climbs to
  int maxRarity = 0;  // the bag's highest possible rarity
  std::string rewardi;
  bool claimed = false;
  bool revealed = false;  // the claim handling has counted the card
  std::string itemRewardType;
  int itemRewardIndex = 0;
  Vec2 currentPosition, wantedPosition, lastPosition;
  float scale = 0.0f;
  bool shown = false;

  // Marks and what the card face shows.
  bool tapGuideShown = false, tapHandShown = false, flashShown = false;
  bool newTagShown = false, newMaxLevelTagShown = false;
  int slotPictureRarity = -1;  // the slot picture of this rarity; -1 the default one
  std::string picture, nameText, amountText;
  Color amountColor = Color::FromBytes(255, 255, 255);
  float teaserAlpha = 0.0f;
  std::string teaserMotion;  // "TeaserStay" or "TeaserNext" last played
  int animationState = 0, revealState = 0;
  int claimedAtRarity = -1;

 private:
  Sequence Reveal();
  Sequence TapHandLater();
  void ClaimAt(int k);
  void OnClaimed();
  Sequence CountRevealed();
  int PoolIndex() const;
};
