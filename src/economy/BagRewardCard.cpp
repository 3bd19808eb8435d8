/*
 * Takes a reward card from set-up to its counted reveal. Reset clears the last reward and turns an
 * identifier into a picture, texts and a rarity; Show lets Update move the card; a press starts
 * Reveal, which climbs the rarities one step at a time. A claim ends in OnClaimed, and half a
 * second later the card reports to BagsManager, which waits for these reports before it offers to
 * continue. Reset must come before Show, since it supplies the position and rarity the later steps
 * read.
 */
#include "economy/BagRewardCard.h"

#include <algorithm>

#include "common/ItemId.h"
#include "economy/BagsManager.h"
#include "economy/CollectionManager.h"
#include "game/AudioManager.h"
#include "platform/engine/Node.h"

namespace {
const Color kCoinColor = Color::FromBytes(255, 205, 60);
const Color kCashColor = Color::FromBytes(110, 230, 120);
}  // namespace

void BagRewardCard::Reset(int tier, int maxTier, std::string_view reward, int amount,
                          Vec2 position) {
  (void)tier;
  StopAllSequences();
  claimed = false;
  revealed = false;
  tapGuideShown = true;
  tapHandShown = flashShown = newTagShown = newMaxLevelTagShown = false;
  // lastPosition stays at the spawn point for the whole flight: it is the fixed origin from which
  // Update measures progress.
  currentPosition = lastPosition = spawnPoint;
  scale = 0.0f;
  wantedPosition = position;
  slotPictureRarity = -1;
  nameText.clear();
  amountText.clear();
  picture.clear();
  teaserAlpha = 0.0f;
  teaserMotion.clear();
  animationState = revealState = 0;
  claimedAtRarity = -1;
  maxRarity = maxTier;
  rewardi = std::string(reward);
  itemRewardType.clear();
  itemRewardIndex = 0;
  rarity = 0;
  const std::optional<ItemId> id = ItemId::Parse(reward);
  // An identifier that does not parse leaves a blank card of rarity 0, which can still be pressed
  // and counted.
  if (!id) return;
  if (id->type == "Currency") {
    // Coins have no catalogue entry, so the amount sets the rarity: 100 gives 0, 250 gives 1 and
    // 1001 gives 2.
    rarity = id->number <= 100 ? 0 : (id->number <= 1000 ? 1 : 2);
    picture = "coin";
    amountText = std::to_string(id->number);
    amountColor = kCoinColor;
    nameText = "Coins";
    return;
  }
  if (id->type == "SpecialCurrency") {
    rarity = id->number < 3 ? 0 : (id->number <= 10 ? 1 : 2);
    picture = "cash";
    amountText = std::to_string(id->number);
    amountColor = kCashColor;
    nameText = "Cash";
    return;
  }
  itemRewardType = id->type;
  itemRewardIndex = static_cast<int>(id->number);
  if (CollectionManager* items = CollectionManager::instance) {
    rarity = items->GetItemInfo(itemRewardType, itemRewardIndex, "Rarity").ReadInt32();
    const DataValue thumb = items->GetItemInfo(itemRewardType, itemRewardIndex, "Thumbnail");
    const DataValue name = items->GetItemInfo(itemRewardType, itemRewardIndex, "Name");
    picture = thumb.AsText() ? *thumb.AsText() : std::string();
    nameText = name.AsText() ? *name.AsText() : std::string();
    // Cards are set up before the bag's rewards are credited: ownership is the one before.
    const bool ownedBefore = items->IsItemOwned(itemRewardType, itemRewardIndex);
    (ownedBefore ? newMaxLevelTagShown : newTagShown) = true;
  }
  // Balls show a count such as "x2" in place of both ownership tags.
  if (itemRewardType == "Ball") {
    newTagShown = newMaxLevelTagShown = false;
    amountText = "x" + std::to_string(amount);
    amountColor = Color::FromBytes(255, 255, 255);
  }
}

void BagRewardCard::Show() {
  shown = true;
  StartSequence("TapHand", TapHandLater());
}

Sequence BagRewardCard::TapHandLater() {
  co_await Wait(4.0f);
  if (!claimed) tapHandShown = true;
}

void BagRewardCard::Update() {
  if (!shown) return;
  // Each frame covers a share of the distance left, about 0.12 of it at 60 frames a second. The
  // cap at 1 keeps a long frame from overshooting the target.
  const float step = std::min(deltaTime() * 7.0f, 1.0f);
  currentPosition = currentPosition + (wantedPosition - currentPosition) * step;
  const float full = Vec2::Distance(lastPosition, wantedPosition);
  const float left = Vec2::Distance(currentPosition, wantedPosition);
  // The size follows the flight: with half the distance left the scale is 0.5. A target equal to
  // the origin would divide by zero, so it gets full size directly.
  scale = full > 0.0f ? std::min(1.0f - left / full, 1.0f) : 1.0f;
  if (node()) {
    node()->localPosition = currentPosition;
    node()->localScale = Vec2{scale, scale};
  }
}

void BagRewardCard::PressThisCard() {
  if (claimed) return;
  // Set before the reveal starts, so further taps return early and the card is counted once per
  // Reset.
  claimed = true;
  tapGuideShown = tapHandShown = false;
  StopSequence("TapHand");
  StartSequence("Reveal", Reveal());
}

int BagRewardCard::PoolIndex() const {
  BagsManager* bags = BagsManager::instance;
  if (!bags) return 0;
  const auto it = std::find(bags->rewardCards.begin(), bags->rewardCards.end(), this);
  return it == bags->rewardCards.end() ? 0 : static_cast<int>(it - bags->rewardCards.begin());
}

// Climbs from rarity 0 to the card's own. With rarity 2 and maxRarity 3, step 1 plays on to the
// next, step 2 finds 2 < 3 and claims there, 2.75 seconds after the tap.
Sequence BagRewardCard::Reveal() {
  AudioManager* audio = AudioManager::instance;
  slotPictureRarity = 0;
  if (rarity < 1) {
    teaserMotion = "TeaserStay";
    co_await Wait(0.75f);
    ClaimAt(0);
    co_return;
  }
  teaserMotion = "TeaserNext";
  co_await Wait(0.75f);
  for (int k = 1; k <= 5; ++k) {
    slotPictureRarity = k;
    if (audio) audio->RewardCardSounds(PoolIndex(), k, "Next");
    // Both must match: a card of rarity 2 in a bag whose maximum is 3 takes the slower path below.
    // This path raises the flash and leaves animationState at 0, unlike ClaimAt.
    if (rarity == k && maxRarity == k) {
      // The bag's best possible find shows at once.
      revealState = 1;
      flashShown = true;
      claimedAtRarity = k;
      OnClaimed();
      if (audio) audio->RewardCardSounds(PoolIndex(), k, "ClaimMax");
      co_return;
    }
    co_await Wait(0.25f);
    teaserMotion.clear();
    if (rarity < k + 1) {
      teaserMotion = "TeaserStay";
      co_await Wait(0.75f);
      ClaimAt(k);
      co_return;
    }
    teaserMotion = "TeaserNext";
    co_await Wait(0.75f);
  }
}

void BagRewardCard::ClaimAt(int k) {
  animationState = 1;
  revealState = 1;
  claimedAtRarity = k;
  OnClaimed();
  if (AudioManager* audio = AudioManager::instance)
    audio->RewardCardSounds(PoolIndex(), k, "Claim");
}

void BagRewardCard::OnClaimed() {
  if (newMaxLevelTagShown && AudioManager::instance)
    AudioManager::instance->PlayRequestedClip(AudioManager::instance->upgradeSound, 0.2f);
  StartSequence("Count", CountRevealed());
}

Sequence BagRewardCard::CountRevealed() {
  co_await Wait(0.5f);
  // Set before the report, because the last card's report is what brings up the continue button.
  revealed = true;
  if (BagsManager* bags = BagsManager::instance) bags->CheckForFinishedOpening();
}
