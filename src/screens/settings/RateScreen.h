#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class SettingsManager;
class UiButton;
class UiCanvas;
class UiLabel;
class UiPopup;

// The rate-the-game prompt, shown once per device on a return to the menu after a win: a star,
// a line asking for a rating, "Rate" (opens the store page) and "Later".
class RateScreen : public Behaviour {
 public:
  // Builds the prompt, hidden, bound to the settings manager's rate prompt.
  static RateScreen* Build(UiCanvas& canvas, SettingsManager& manager);

  UiPopup* popup = nullptr;
  UiLabel* text = nullptr;
  UiButton* rate = nullptr;
  UiButton* later = nullptr;

 private:
  std::vector<Connection> connections_;
};
