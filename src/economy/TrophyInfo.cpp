/*
 * Turns a hall's trophy rules and the player's trophies into three texts and a bar. Bind looks the
 * elements up once, and UpdateVisuals then works out the strings, colour and fill from the hall,
 * collection and rank managers. The results are kept in the fields first and copied to whichever
 * elements are bound, so it also runs with none.
 */
#include "economy/TrophyInfo.h"

#include <algorithm>
#include <cstdlib>

#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/RankManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"

void TrophyInfo::Bind(Node* holder) {
  if (!holder) return;
  auto text = [holder](const char* name) -> Text* {
    Node* node = holder->FindDeep(name);
    return node ? node->GetComponent<Text>() : nullptr;
  };
  lossText = text("TrophyLoss");
  winText = text("TrophyWin");
  totalText = text("TrophyTotal");
  bar = holder->FindDeep("TrophyBar");
}

void TrophyInfo::UpdateVisuals(int hall) {
  HallManager* halls = HallManager::instance;
  // An unknown hall leaves the previous texts and bar as they were.
  if (!halls || hall < 0 || hall >= static_cast<int>(halls->halls.size())) return;
  const int32_t limit = halls->halls[static_cast<size_t>(hall)].trophyLimit;
  CollectionManager* collection = CollectionManager::instance;
  const int32_t trophies = collection ? collection->RequestAmount("Trophy") : 0;
  RankManager* ranks = RankManager::instance;
  const int32_t loss = ranks ? ranks->GetTrophyLossAmountForHall(hall) : 0;
  const int32_t win = ranks ? ranks->GetTrophyWinAmountForHall(hall) : 0;

  // A loss that takes nothing (at a rank's floor) reads 0, not -0.
  lossString = loss == 0 ? "0" : "-" + std::to_string(std::llabs(loss));
  if (win > 0) {
    winString = "+" + std::to_string(win);
    winStringColor = winColor;
  } else {
    winString = "0";
    winStringColor = maxedColor;
  }
  if (limit > 0) {
    // Trophies above the limit are cut to it: 620 against 500 reads "500/500" with a full bar,
    // while 120 fills 0.24.
    const int32_t shown = std::min(trophies, limit);
    totalString = std::to_string(shown) + "/" + std::to_string(limit);
    barFill = static_cast<float>(shown) / static_cast<float>(limit);
  } else {
    // A hall without a positive limit shows the bare count, which also avoids dividing by zero.
    totalString = std::to_string(trophies);
    barFill = 0.0f;
  }

  if (lossText) lossText->text = lossString;
  if (winText) {
    winText->text = winString;
    winText->color = winStringColor;
  }
  if (totalText) totalText->text = totalString;
  if (bar) bar->localScale.x = barFill;
}
