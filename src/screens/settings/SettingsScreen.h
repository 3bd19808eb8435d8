#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class FlowControls;
class Node;
class SettingsManager;
class UiButton;
class UiCanvas;
class UiLabel;
class UiPopup;
class UiTextField;
class UiToggle;

// The settings screen, opened by the top bar's gear: switches for music, sound and the battery
// saver, the platform sign-in entry, sharing the game, rating it, the privacy and terms links,
// the code field with its confirm button, replaying the tutorial and the game's version. It
// draws the settings manager's state and hands every press to it.
class SettingsScreen : public Behaviour {
 public:
  // Builds the screen, hidden, on the canvas, bound to the running settings manager (one is
  // made under the canvas when none runs). Pop-up messages go to flow when the manager has none.
  static SettingsScreen* Build(UiCanvas& canvas, FlowControls* flow);

  SettingsManager* manager = nullptr;
  UiPopup* popup = nullptr;
  UiToggle* music = nullptr;
  UiToggle* sound = nullptr;
  UiToggle* batterySaver = nullptr;
  UiButton* login = nullptr;
  UiLabel* loginLabel = nullptr;
  UiButton* share = nullptr;
  UiButton* rate = nullptr;
  UiButton* privacy = nullptr;
  UiButton* terms = nullptr;
  UiTextField* code = nullptr;
  UiButton* redeem = nullptr;
  UiButton* tutorial = nullptr;
  UiLabel* version = nullptr;
  UiButton* close = nullptr;

  // Opens and closes the screen (through the manager, as the gear does).
  void Open();
  void Close();
  bool isOpen() const;
  // Draws the switches and entries from the manager's state.
  void Refresh();

 private:
  void Redeem();
  std::vector<Connection> connections_;
};
