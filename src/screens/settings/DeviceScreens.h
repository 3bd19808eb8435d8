#pragma once

class AdPlayback;
class AdScreen;
class FlowControls;
class RateScreen;
class SettingsScreen;
class UiCanvas;

// Builds the device services' screens on the menus' canvas: the settings screen, the rate
// prompt and (with an ads manager running) the ad screen.
class DeviceScreens {
 public:
  struct Parts {
    SettingsScreen* settings = nullptr;
    RateScreen* rate = nullptr;
    AdScreen* ad = nullptr;
  };
  // Pop-up messages go to flow; playback draws the stand-in network's ads (may be null).
  static Parts Build(UiCanvas& canvas, FlowControls* flow, AdPlayback* playback = nullptr);
};
