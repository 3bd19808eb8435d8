#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/AudioBackend.h"
#include "platform/engine/PlatformServices.h"
#include "platform/engine/Renderer.h"
#include "platform/settings/DeviceSettings.h"

class World;

// The headless backend: the same loop on a fake clock that tests and the match runner advance,
// with silent audio, no drawing, an in-memory settings store and recorded device services.
class HeadlessBackend : public PlatformServices, public AudioBackend, public Renderer {
 public:
  // Attaches itself to the world as renderer, audio, services and settings.
  explicit HeadlessBackend(World& world);
  ~HeadlessBackend() override;

  // Runs n frames of dt seconds each.
  void RunFrames(int n, float dt = 1.0f / 60.0f);
  // Runs frames at the world's target frame rate until the given game seconds have passed.
  void RunFor(double seconds);
  // Runs frames until the condition holds or the time limit (game seconds) passes; true when held.
  bool RunUntil(const std::function<bool()>& condition, double limitSeconds);
  // Ties the wall clock (ticks, dates) to the fake clock, starting at a given moment.
  void UseFakeWallClock(std::chrono::system_clock::time_point start);
  // The addresses the game asked to open.
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  // Frames drawn (counted, nothing is drawn).
  long long framesDrawn() const { return framesDrawn_; }
  // The settings store in use.
  MemorySettings& settings() { return settings_; }

  bool OpenUrl(const std::string& url) override;
  std::string GetClipboard() override { return clipboard_; }
  void SetClipboard(const std::string& text) override { clipboard_ = text; }
  void Sync(World& world) override;
  void Draw(const World&) override { ++framesDrawn_; }

 private:
  World& world_;
  MemorySettings settings_;
  std::vector<std::string> openedUrls_;
  std::string clipboard_;
  long long framesDrawn_ = 0;
  bool fakeWallClock_ = false;
};
