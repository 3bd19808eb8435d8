// The equipped items' stat totals and the multipliers they give on the court. Until item levels
// and their stats are part of the game every total is 0 and every multiplier 1, so the figures
// play at their base pace, reach, speed and bend.
#include "economy/CollectionManager.h"

int CollectionManager::GetTotalStats(int /*stat*/) const {
  return 0;
}

float CollectionManager::GetStatModifier(int /*stat*/, int /*total*/) const {
  return 1.0f;
}
