#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "economy/LineupMenuSlot.h"
#include "game/ManagerPorts.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class CloudManager;

// The saved equipment line-ups (the "LineUps" map of the player data: four named sets of racket,
// skin, training and shoe); the current line-up stays selected when the data loads.
class LineupManager : public Behaviour {
 public:
  // The ports must outlive the manager.
  explicit LineupManager(const ManagerPorts& ports);
  ~LineupManager() override;

  // The one line-up manager of the running game, or nullptr.
  static LineupManager* instance;

  // Redraws the list whenever the cloud manager has loaded the player's data.
  void Subscribe(CloudManager& cloud);
  // The player data was loaded: the list is redrawn.
  void SubLoaded();

  // One entry of a line-up as text: "Racket", "Skin", "Training", "Shoe" (the item index, "0"
  // when missing) or "Name" ("Lineup " and the line-up's number when missing); another entry
  // as stored, or "0" (logged) when it is not stored.
  std::string ReadLineup(std::string_view wantedInfo, int lineUpIndex) const;
  // Writes into the current line-up: the text lineupName for "Name", else the item index.
  void WriteLineup(std::string_view itemType, int itemIndex, std::string_view lineupName);

  // Makes a line-up the current one: stored, redrawn, and handed to the opponent.
  void SelectLineup(int lineupIndex);
  // Whether the player may use a line-up (every one of the four is open).
  bool HasAccessToLineup(int lineupIndex) const;
  // Redraws the line-up list, the current line-up's slot in the selected look.
  void UpdateLineupsList();
  // Opens the rename screen with the current line-up's name in its input field.
  void StartRenamingLineup();
  // Takes the typed text as the current line-up's name; a text a player's name could not be
  // (empty, a forbidden symbol, too long, a filtered word) is refused with "Invalid name".
  void ConfirmLineupName();
  // Closes the rename screen.
  void CloseLineupActionScreen();

  static constexpr int kLineupCount = 4;
  // The list's four slots, made with the manager.
  std::vector<LineupMenuSlot> lineupSlots;
  Color selectedColor = Color::FromBytes(255, 200, 40);
  Color selectedTextColor = Color::FromBytes(40, 40, 40);
  Color unselectedColor = Color::FromBytes(70, 80, 110);
  Color unselectedTextColor = Color::White();

  // The rename screen, as it is drawn.
  bool actionScreenOpen = false;
  std::string actionScreenTitle;
  std::string inputText;  // what the player typed
  bool inputFocused = false;

 private:
  const ManagerPorts& ports_;
  Connection loaded_;
};
