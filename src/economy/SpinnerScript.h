#pragma once

#include <string>
#include <vector>

#include "economy/SpinnerSectionScript.h"
#include "platform/engine/Behaviour.h"

// A prize wheel of ten sections: the store page's decorative wheel only idles; the spinner
// screen's wheel turns several times and slows down onto the drawn section.
class SpinnerScript : public Behaviour {
 public:
  void Awake() override;
  void Update() override;

  // Sets the wheel up: its sections, their turns and labels.
  void Build();
  // Shows the ten prize texts on the sections.
  void UpdateSpinnerVisuals(const std::vector<std::string>& rewards);
  // Turns the wheel so that it lands on a section.
  void Spin(int winIndex);
  // The wheel stopped on its winning section: the prize is paid.
  void SpinLanded();
  // Back to idling after a prize.
  void BackToIdle();

  int sectionsAmount = 10;
  bool built = false;
  float spinningSpeed = 0.0f;
  bool spinning = false;
  bool idleSpinning = true;
  float spinAnglesToMake = 0.0f;
  float spinAnglesToMakeOriginal = 0.0f;
  float goalAngle = 0.0f;
  int currentSection = -1;
  int lastSectionToFlash = -1;
  bool storeSpinner = false;
  int winningSection = 0;
  float randomSpeed = 0.0f;

  // The turning part's angle, the flapper's angle and whether it shows, the animation "State".
  float wheelAngle = 0.0f;
  float flapperAngle = 0.0f;
  bool flapperShown = true;
  int animationState = 0;
  // Ticks played while spinning.
  int ticksPlayed = 0;
  std::vector<SpinnerSectionScript> sections;

 private:
  void PointerAndFlapper();
};
