/*
 * Keeps a queue of unlock texts and shows the front one with its reward cards. ShowUnlock fills
 * the screen, pays the rewards and starts one RevealSlot sequence per card; the last card to
 * finish allows the tap that lets ShowNextUnlock drop the front entry and show the next. The entry
 * stays queued while it is on screen, and firstUnlockPaid keeps a second showing from paying it
 * again.
 */
#include "economy/UnlocksManager.h"

#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/NotiBalls.h"
#include "economy/RankManager.h"
#include "game/AudioManager.h"
#include "game/UtilitiesManager.h"
#include "services/DataManager.h"

UnlocksManager* UnlocksManager::instance = nullptr;

namespace {
void PlayClip(std::string_view clip, float volume) {
  if (AudioManager* audio = AudioManager::instance) audio->PlayRequestedClip(clip, volume);
}

std::string SlotSequenceName(size_t slot) {
  return "RevealSlot" + std::to_string(slot);
}
}  // namespace

UnlocksManager::UnlocksManager() {
  instance = this;
}

UnlocksManager::~UnlocksManager() {
  // A manager created later may have taken the pointer, which must then stay.
  if (instance == this) instance = nullptr;
}

void UnlocksManager::Subscribe(DataManager& data) {
  // Avatar 5 is queued as "Avatar_5", the form ShowUnlock splits; queuing does not open the
  // screen.
  avatars_ = data.avatarUnlocked.Connect(
      [this](int avatar) { AddToUnlocksQueue("Avatar_" + std::to_string(avatar)); });
}

void UnlocksManager::AddToUnlocksQueue(std::string unlockKey) {
  unlockStrings.push_back(std::move(unlockKey));
}

bool UnlocksManager::CheckForUnlocks() {
  if (unlockStrings.empty()) return false;
  OpenAndUpdateUnlocksScreen();
  return true;
}

void UnlocksManager::OpenAndUpdateUnlocksScreen() {
  screenOpen = true;
  ShowUnlock();
}

void UnlocksManager::CloseUnlockScreen() {
  screenOpen = false;
  // Stops pending reveals so none plays its sound on a closed screen. The queue is kept, so an
  // unlock closed early is shown again at the next check.
  for (size_t i = 0; i < rewardSlots.size(); ++i) StopSequence(SlotSequenceName(i));
}

void UnlocksManager::ShowUnlock() {
  if (unlockStrings.empty()) {
    CloseUnlockScreen();
    if (NotiBalls* badges = NotiBalls::instance) badges->UpdateNotificationBalls();
    return;
  }
  continueShown = false;
  descriptionText.clear();
  titleText.clear();
  PlayClip("Unlock", 0.5f);
  // Taps stay blocked until RevealSlot has finished the last card.
  nextTapAllowed = false;
  hallImage.clear();
  rankImage.clear();
  avatarImage.clear();

  const std::vector<std::string> parts = UtilitiesManager::GetInfoFromString(unlockStrings.front());
  const std::string type = parts.empty() ? std::string() : parts[0];
  const int number = parts.size() > 1 ? UtilitiesManager::GetIntFromString(parts[1]) : 0;
  const std::string trophy = UtilitiesManager::GetSymbolToText("Trophy");
  std::vector<std::string> rewards;
  if (type == "Avatar") {
    if (CollectionManager* collection = CollectionManager::instance) {
      avatarImage = collection->GetItemInfo("Avatar", number, "Thumbnail").ToText();
      // The requirement as a sentence, reached in full.
      const int64_t goal = number >= 0 && number < static_cast<int>(collection->avatars.size())
                               ? collection->avatars[static_cast<size_t>(number)].reqAmount
                               : 0;
      descriptionText = collection->GetAvatarReadableText(number, goal);
    }
    rewards.push_back("Avatar_" + std::to_string(number));
  } else if (type == "Rank") {
    titleText = "Rank Up!";
    RankManager* ranks = RankManager::instance;
    if (ranks && number >= 0 && number < static_cast<int>(ranks->ranks.size())) {
      const RankManager::Rank& rank = ranks->ranks[static_cast<size_t>(number)];
      rankImage = rank.rankLogoBig;
      descriptionText = "reached " + std::to_string(rank.trophyReq) + trophy;
      // A rank gives two cards, coins first and cash second; an unknown rank gives none.
      rewards.push_back("Currency_" + std::to_string(rank.coinsReward));
      rewards.push_back("SpecialCurrency_" + std::to_string(rank.cashReward));
    }
  } else if (type == "Hall") {
    HallManager* halls = HallManager::instance;
    if (halls && number >= 0 && number < static_cast<int>(halls->halls.size())) {
      const HallManager::Hall& hall = halls->halls[static_cast<size_t>(number)];
      hallImage = hall.hallLogo;
      descriptionText = "reached " + std::to_string(hall.unlockReq) + trophy;
    }
    rewards.push_back("Hall_" + std::to_string(number));
  }
  for (size_t i = 0; i < rewards.size(); ++i) PlayClip("AvatarUnlock", 0.7f);

  // Old reveals must stop before the counters restart, or a late one would count towards the new
  // unlock and allow the tap too early.
  for (size_t i = 0; i < rewardSlots.size(); ++i) {
    StopSequence(SlotSequenceName(i));
    rewardSlots[i].shown = false;
    rewardSlots[i].slotAnim = 0;
  }
  rewardsCount = 0;
  rewardsClaimedCount = 0;
  for (const std::string& reward : rewards) {
    ++rewardsCount;
    const size_t slot = static_cast<size_t>(rewardsCount - 1);
    // Cards are added one at a time as copies of the first and stay for later unlocks.
    if (slot >= rewardSlots.size()) rewardSlots.push_back(rewardSlots.front());
    rewardSlots[slot].shown = true;
    rewardSlots[slot].Spawn(reward, nullptr, !firstUnlockPaid);
    // The card's place, counted from 1, staggers the reveals: the first turns after 0.9 seconds,
    // the second after 1.2.
    StartSequence(SlotSequenceName(slot), RevealSlot(slot, rewardsCount));
  }
  // Set after the loop so that every card of this unlock is credited, not just the first.
  firstUnlockPaid = true;
  // Without cards no reveal would ever allow the tap, and the queue would be stuck here.
  if (rewards.empty()) nextTapAllowed = true;
}

Sequence UnlocksManager::RevealSlot(size_t slot, int k) {
  co_await Wait(0.6f + 0.3f * static_cast<float>(k));
  PlayClip("Reveal", 0.25f);
  // The card is reached by index because the vector may have grown, and moved its cards, since the
  // sequence started.
  rewardSlots[slot].slotAnim = 1;
  co_await Wait(0.45f);
  ++rewardsClaimedCount;
  if (rewardsClaimedCount >= rewardsCount) {
    nextTapAllowed = true;
    continueShown = true;
  }
}

void UnlocksManager::ShowNextUnlock() {
  if (!nextTapAllowed) return;
  if (!unlockStrings.empty()) unlockStrings.erase(unlockStrings.begin());
  // The entry now at the front has not been paid yet.
  firstUnlockPaid = false;
  ShowUnlock();
}
