#include "match/BallScript.h"

#include <string_view>

#include "match/ScoreHandler.h"
#include "platform/engine/Line.h"
#include "platform/engine/Node.h"

namespace {
// The effect name of each special move; the last (the titan move) leaves the ball as it is.
constexpr std::string_view kEffectNames[] = {
    "Bolt",     "Snake", "Ice",       "TriShot", "Fireball", "Laser",      "Glue",   "Eagle",
    "Asteroid", "Sonic", "AimedShot", "Shrink",  "Shuriken", "Cannonball", "Rocket", "Cursed"};
constexpr int kEffectCount = static_cast<int>(std::size(kEffectNames));
}  // namespace

void BallScript::HandleEffects(int effectIndex) {
  ScoreHandler* score = ScoreHandler::instance;
  // First everything back to the plain ball.
  if (trail) trail->emitting = true;
  if (decoy1) decoy1->SetActive(false);
  if (decoy2) decoy2->SetActive(false);
  if (shurikenEffect) shurikenEffect->SetActive(false);
  if (eagleEffect) eagleEffect->SetActive(false);
  if (score) {
    score->currentCurveEffect = "Default";
    score->currentSpeedEffect = "Default";
    score->currentSpecialMove = "Default";
  }
  if (effectIndex < 0 || effectIndex >= kEffectCount || !score) return;
  std::string_view name = kEffectNames[effectIndex];
  if (trail) trail->emitting = false;
  score->currentSpecialMove = std::string(name);
  if (name == "Snake") score->currentCurveEffect = "Snake";
  if (name == "Laser" || name == "Eagle" || name == "AimedShot" || name == "Rocket")
    score->currentSpeedEffect = std::string(name);
  if (name == "Shuriken" && shurikenEffect) shurikenEffect->SetActive(true);
  if (name == "TriShot") {
    if (decoy1) decoy1->SetActive(true);
    if (decoy2) decoy2->SetActive(true);
  }
}

void BallScript::OnTableHit() {
  if (shurikenEffect) shurikenEffect->SetActive(false);
}
