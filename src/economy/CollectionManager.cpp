/*
 * Sets up the item catalogue and hooks the manager to the loading of the player's data. Each time
 * the cloud manager signals loaded data, SubLoaded refreshes the amounts and makes sure of the
 * starting items.
 */
#include "economy/CollectionManager.h"

#include "services/CloudManager.h"
#include "services/DataManager.h"

CollectionManager* CollectionManager::instance = nullptr;

// The avatar and chat lists are copied from catalogue, which must therefore stay declared before
// them in the class. If the assets hold no avatars, the built-in list steps in.
CollectionManager::CollectionManager(const ManagerPorts& ports)
    : catalogue(ItemCatalogue::FromAssets()),
      avatars(catalogue.avatars.empty() ? StarterAvatars() : catalogue.avatars),
      chats(catalogue.chats),
      ports_(ports) {
  instance = this;
}

CollectionManager::~CollectionManager() {
  if (instance == this) instance = nullptr;
}

void CollectionManager::Subscribe(CloudManager& cloud) {
  loaded_ = cloud.playerDataLoaded.Connect([this] { SubLoaded(); });
}

void CollectionManager::SubLoaded() {
  LoadAmounts();
  GrantStartingItems();
}

// Each row names a statistic and the amount of it needed: "Winner" asks for 10 in "GamesWon".
std::vector<AvatarRecord> CollectionManager::StarterAvatars() {
  return {
      {"Rookie", "GamesPlayed", 0, "avatar0", Color::FromBytes(90, 170, 255)},
      {"Regular", "GamesPlayed", 25, "avatar1", Color::FromBytes(120, 210, 120)},
      {"Winner", "GamesWon", 10, "avatar2", Color::FromBytes(255, 200, 60)},
      {"Sharpshooter", "Shots", 500, "avatar3", Color::FromBytes(255, 120, 80)},
      {"Bender", "Curve", 100, "avatar4", Color::FromBytes(180, 110, 255)},
      {"Showman", "Specials", 50, "avatar5", Color::FromBytes(255, 90, 170)},
      {"Climber", "TrophyRecord", 500, "avatar6", Color::FromBytes(60, 220, 200)},
      {"Flawless", "Flawless", 5, "avatar7", Color::FromBytes(240, 240, 240)},
  };
}

int CollectionManager::AvatarCount() const {
  return static_cast<int>(avatars.size());
}

AvatarRequirements::Requirement CollectionManager::AvatarRequirementOf(int avatar) const {
  // An index outside the list gets a default requirement instead of reading past the end.
  if (avatar < 0 || avatar >= AvatarCount()) return {};
  const AvatarRecord& record = avatars[static_cast<size_t>(avatar)];
  return {record.reqKey, record.reqAmount};
}
