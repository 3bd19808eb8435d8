#pragma once

#include <string>
#include <string_view>

#include "game/Tutorial.h"

// The tutorial of a game that has none yet: never starts, hears nothing, blocks nothing.
class NoTutorial : public Tutorial {
 public:
  void StartTutorial() override {}
  void OnHit() override {}
  void OnBotHit() override {}
  void OnTableHit() override {}
  void OnShotFailed(std::string_view) override {}
  void OnSpecialLoaded() override {}
  const std::string& Phase() const override { return phase_; }
  bool RobotBroken() const override { return false; }
  bool ShotBlocker() const override { return false; }
  bool SpecialBlocker() const override { return false; }

 private:
  std::string phase_;
};
