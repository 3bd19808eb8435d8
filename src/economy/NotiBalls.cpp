#include "economy/NotiBalls.h"

#include <algorithm>

NotiBalls* NotiBalls::instance = nullptr;

NotiBalls::NotiBalls() {
  instance = this;
}

NotiBalls::~NotiBalls() {
  if (instance == this) instance = nullptr;
}

int NotiBalls::*NotiBalls::CounterOf(std::string_view itemType) {
  if (itemType == "Racket") return &NotiBalls::newRackets;
  if (itemType == "Skin") return &NotiBalls::newSkins;
  if (itemType == "Move") return &NotiBalls::newMoves;
  if (itemType == "Training") return &NotiBalls::newTrainings;
  if (itemType == "Shoe") return &NotiBalls::newShoes;
  if (itemType == "Hall") return &NotiBalls::newHalls;
  if (itemType == "Avatar") return &NotiBalls::newAvatars;
  if (itemType == "Chat") return &NotiBalls::newChats;
  return nullptr;
}

int NotiBalls::Count(std::string_view itemType) const {
  int NotiBalls::*counter = CounterOf(itemType);
  return counter ? this->*counter : 0;
}

void NotiBalls::AddOrRemoveNotificationBalls(bool add, std::string_view itemType, int itemIndex) {
  const std::string id = std::string(itemType) + "_" + std::to_string(itemIndex);
  int NotiBalls::*counter = CounterOf(itemType);
  if (add) {
    newItemsList.push_back(id);
    if (counter) ++(this->*counter);
    return;
  }
  auto it = std::find(newItemsList.begin(), newItemsList.end(), id);
  if (it == newItemsList.end()) return;
  newItemsList.erase(it);
  if (counter) --(this->*counter);
}

bool NotiBalls::IsItemNew(std::string_view itemType, int itemIndex) const {
  const std::string id = std::string(itemType) + "_" + std::to_string(itemIndex);
  return std::find(newItemsList.begin(), newItemsList.end(), id) != newItemsList.end();
}
