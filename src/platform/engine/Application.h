#pragma once

#include <string>

class PlatformServices;

// The app as a whole: its frame rate, focus, quitting, and the device services it reaches.
class Application {
 public:
  int targetFrameRate = 60;  // frames a second the loop aims for
  bool focused = true;
  bool paused = false;

  // Opens an http or https address in the browser; other schemes are refused.
  bool OpenUrl(const std::string& url);
  // The clipboard's text.
  std::string GetClipboard() const;
  // Puts text on the clipboard.
  void SetClipboard(const std::string& text);
  // Asks the app to end after this frame.
  void Quit() { quitRequested_ = true; }
  // True once Quit was asked.
  bool quitRequested() const { return quitRequested_; }
  // The device services in use (set by the backend).
  void SetServices(PlatformServices* services) { services_ = services; }

  // True for an address the game may open: http or https with a host and no control characters.
  static bool IsOpenableUrl(const std::string& url);

 private:
  PlatformServices* services_ = nullptr;
  bool quitRequested_ = false;
};
