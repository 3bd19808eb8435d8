#pragma once

#include "game/SettingsPanel.h"

// The settings screen of a game that has none yet: nothing to refresh or show.
class NoSettingsPanel : public SettingsPanel {
 public:
  void UpdateSettings(bool) override {}
  void ShowRatePrompt() override {}
};
