#pragma once

// The settings screen and the rate-the-game prompt.
class SettingsPanel {
 public:
  virtual ~SettingsPanel() = default;
  // Refreshes the settings screen's switches.
  virtual void UpdateSettings(bool refresh) = 0;
  // Shows the rate-the-game prompt.
  virtual void ShowRatePrompt() = 0;
};
