#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"

// The saved equipment line-ups (the "LineUps" map of the player data: four named sets of racket,
// skin, training and shoe); the current line-up stays selected when the data loads.
class LineupManager : public Behaviour {
 public:
  LineupManager();
  ~LineupManager() override;

  // The one line-up manager of the running game, or nullptr.
  static LineupManager* instance;

  // The player data was loaded.
  void SubLoaded();
  // Number of times SubLoaded ran.
  int subLoadedCount = 0;

  // One entry of a line-up as text: "Racket", "Skin", "Training", "Shoe" (the item index, "0"
  // when missing) or "Name" ("Lineup " and the line-up's number when missing); another entry
  // as stored, or "0" (logged) when it is not stored.
  std::string ReadLineup(std::string_view wantedInfo, int lineUpIndex) const;
  // Writes into the current line-up: the text lineupName for "Name", else the item index.
  void WriteLineup(std::string_view itemType, int itemIndex, std::string_view lineupName);
};
