/*
 * Animates the prize wheel. Build lays out the sections, Spin takes a section chosen by the caller
 * and sets a start and a goal angle, and Update lowers the angle towards the goal, ever slower,
 * until SpinLanded reports to the store manager. The random values affect only the look of a spin,
 * not its result. After landing the wheel rests until BackToIdle lets it drift again; a store
 * wheel drifts all the time.
 */
#include "economy/SpinnerScript.h"

#include <algorithm>
#include <cmath>

#include "common/Random.h"
#include "economy/StoreManager.h"
#include "game/AudioManager.h"

namespace {
constexpr float kIdleDegreesPerSecond = -1.8f;

void Play(std::string_view clip, float volume) {
  if (AudioManager* audio = AudioManager::instance) audio->PlayRequestedClip(clip, volume);
}
}  // namespace

void SpinnerScript::Awake() {
  Build();
}

void SpinnerScript::Build() {
  spinningSpeed = 18.0f;
  // The sections are created once, so a repeated call keeps them and only lays them out again. At
  // least one is made, as the layout divides by their number.
  if (!built) {
    sections.resize(static_cast<size_t>(std::max(sectionsAmount, 1)));
    built = true;
  }
  const float n = static_cast<float>(sections.size());
  for (size_t i = 0; i < sections.size(); ++i) {
    // With ten sections the first is turned to 18 degrees, the second to 54, and each fills 0.1 of
    // the circle.
    sections[i].rotation = 360.0f / n * static_cast<float>(i) + 18.0f;
    sections[i].fillAmount = 1.0f / n;
    sections[i].label = static_cast<int>(i);
  }
  flapperShown = !storeSpinner;
}

void SpinnerScript::UpdateSpinnerVisuals(const std::vector<std::string>& rewards) {
  for (size_t i = 0; i < sections.size() && i < rewards.size(); ++i)
    sections[i].UpdateThisSectionVisuals(rewards[i]);
}

void SpinnerScript::Spin(int winIndex) {
  animationState = 1;
  winningSection = winIndex;
  spinning = true;
  idleSpinning = false;
  Random& rng = random();
  const int turns = rng.Range(4, 8);
  // The idle turn only ever grows negative; measured within one turn so a wheel that idled for
  // a long time still has its full turns ahead of it.
  float present = std::fmod(wheelAngle, 360.0f);
  if (present < 0.0f) present += 360.0f;
  // Starting from the wheel's present angle plus whole turns avoids a visible jump. A wheel at -30
  // counts as 330, and with 5 turns starts at 1800 + 330 = 2130.
  spinAnglesToMake = spinAnglesToMakeOriginal = 360.0f * static_cast<float>(turns) + present;
  // Sections are 36 degrees wide, so section 3 has its centre at 360 - 108 = 252. The offset of 10
  // to 17 degrees either way stops the wheel off centre but still inside the 18 degrees to the
  // section's edge.
  goalAngle = 360.0f - 36.0f * static_cast<float>(winIndex);
  goalAngle += rng.Chance(0.5f) ? rng.Range(10.0f, 15.0f) : rng.Range(-17.0f, -10.0f);
  randomSpeed = static_cast<float>(rng.Range(1250, 1450));
  Play("spinnerStart", 0.6f);
}

void SpinnerScript::Update() {
  const float dt = deltaTime();
  if (storeSpinner || idleSpinning) wheelAngle += kIdleDegreesPerSecond * dt;
  if (spinning) {
    // The share of the way still to go, from 1 down to 0, scales the speed: at 1300 degrees per
    // second, halfway gives 650. The minimum of 2 makes the wheel arrive; a purely proportional
    // speed would creep towards the goal without end.
    const float left = (spinAnglesToMake - goalAngle) / (spinAnglesToMakeOriginal - goalAngle);
    const float speed = std::max(randomSpeed * left, 2.0f);
    spinAnglesToMake -= dt * speed;
    bool landed = false;
    if (spinAnglesToMake < goalAngle) {
      spinAnglesToMake = goalAngle;
      landed = true;
    }
    wheelAngle = spinAnglesToMake;
    // Runs before SpinLanded, which clears spinning, so that a section edge crossed in the last
    // step still ticks.
    PointerAndFlapper();
    if (landed) SpinLanded();
    return;
  }
  PointerAndFlapper();
}

void SpinnerScript::PointerAndFlapper() {
  const int s = static_cast<int>(std::nearbyint(wheelAngle / 36.0f));
  if (s != currentSection) {
    currentSection = s;
    // The wheel's angle falls as it turns, so section numbers run against it. The double remainder
    // keeps the result in 0 to 9 for large or negative angles: s = 13 gives 7 and s = -1 gives 1.
    const int pointed = ((10 - s) % 10 + 10) % 10;
    if (pointed != lastSectionToFlash && spinning) {
      Play("spinnerTick", 0.5f);
      ++ticksPlayed;
    }
    lastSectionToFlash = pointed;
  }
  float d = std::fmod(wheelAngle + 18.0f, 36.0f);
  if (d < 0.0f) d += 36.0f;
  float g = 15.0f * (spinAnglesToMake - goalAngle) / (spinAnglesToMakeOriginal - goalAngle);
  // Before the first spin all three angles are 0, and 0 / 0 is not a number; the flapper then has
  // no base tilt.
  if (std::isnan(g)) g = 0.0f;
  float e = 0.0f;
  // d is the position between two section edges, from 0 to 36. Near either edge e rises towards 1
  // and pushes the flapper out by up to 30 degrees. At rest g is 0, so d = 1.5 gives e = 0.5 and
  // an angle of 15.
  if (d < g + 3.0f)
    e = 1.0f - d / (g + 3.0f);
  else if (d > 34.0f - g)
    e = 1.0f - (36.0f - d) / (g + 2.0f);
  flapperAngle = g + 30.0f * e;
}

void SpinnerScript::SpinLanded() {
  spinning = false;
  if (winningSection >= 0 && static_cast<size_t>(winningSection) < sections.size())
    sections[static_cast<size_t>(winningSection)].lastAnimation = "SpinnerSectionWin";
  Play("spinnerWin", 0.6f);
  if (winningSection == 4) {
    if (AudioManager* audio = AudioManager::instance)
      audio->PlayRequestedClip(audio->jackpotSound, 0.8f);
  }
  // Called last, when spinning is already false and the winning section has its animation.
  if (StoreManager* store = StoreManager::instance) store->FinishSpinner();
}

void SpinnerScript::BackToIdle() {
  animationState = 0;
  idleSpinning = true;
}
