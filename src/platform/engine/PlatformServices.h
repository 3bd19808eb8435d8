#pragma once

#include <string>

// What the device does for the game outside the scene: open an address, the clipboard.
// The window backend and the headless backend each provide one.
class PlatformServices {
 public:
  virtual ~PlatformServices() = default;
  // Opens a web address in the browser; false when it could not.
  virtual bool OpenUrl(const std::string& url) = 0;
  // The clipboard's text, empty when none.
  virtual std::string GetClipboard() = 0;
  // Puts text on the clipboard.
  virtual void SetClipboard(const std::string& text) = 0;
};
