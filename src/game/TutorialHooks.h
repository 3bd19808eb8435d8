#pragma once

#include <string>
#include <string_view>

// What the court tells the tutorial and asks of it.
class TutorialHooks {
 public:
  virtual ~TutorialHooks() = default;
  // The court's moments the tutorial moves on with.
  virtual void OnHit() = 0;
  virtual void OnBotHit() = 0;
  virtual void OnTableHit() = 0;
  virtual void OnShotFailed(std::string_view reason) = 0;
  virtual void OnSpecialLoaded() = 0;
  // The tutorial's current phase; empty outside it.
  virtual const std::string& Phase() const = 0;
  // Switches the tutorial sets on the court.
  virtual bool RobotBroken() const = 0;
  virtual bool ShotBlocker() const = 0;
  virtual bool SpecialBlocker() const = 0;
};
