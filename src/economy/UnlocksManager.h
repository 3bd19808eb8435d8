#pragma once

#include <string>
#include <vector>

#include "economy/UnlockRewardSlot.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class DataManager;

// The unlock screen's queue of newly reached halls, ranks and avatars ("Hall_2", "Avatar_5"),
// shown one after another when the player is back in the menu, each with its reward cards.
class UnlocksManager : public Behaviour {
 public:
  UnlocksManager();
  ~UnlocksManager() override;

  // The one unlocks manager of the running game, or nullptr.
  static UnlocksManager* instance;

  // Queues every avatar the statistics unlock.
  void Subscribe(DataManager& data);
  // Adds an unlock to the end of the queue.
  void AddToUnlocksQueue(std::string unlockKey);
  // Opens the unlock screen on the first queued unlock; true when there was one to show.
  bool CheckForUnlocks();
  // Opens the screen (when it is closed) and shows the first queued unlock.
  void OpenAndUpdateUnlocksScreen();
  // Shows the first queued unlock with its rewards, or closes the screen when none is left.
  void ShowUnlock();
  // The player tapped the screen: moves on to the next unlock once the rewards have revealed.
  void ShowNextUnlock();
  // Closes the unlock screen (also when the menu moves to another section).
  void CloseUnlockScreen();

  // The queue, in the order the unlocks were reached.
  std::vector<std::string> unlockStrings;
  bool nextTapAllowed = false;
  int rewardsCount = 0;
  int rewardsClaimedCount = 0;

  // What the unlock screen draws.
  bool screenOpen = false;
  bool continueShown = false;  // the "tap to continue" group
  std::string titleText;
  std::string descriptionText;
  std::string hallImage;  // empty while hidden
  std::string rankImage;
  std::string avatarImage;
  // The first queued unlock's rewards were credited (it stays first until the player taps on).
  bool firstUnlockPaid = false;
  // The reward cards; the first is the screen's own, the others are copies of it.
  std::vector<UnlockRewardSlot> rewardSlots{1};

 private:
  Sequence RevealSlot(size_t slot, int k);

  Connection avatars_;
};
