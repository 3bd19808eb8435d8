// The special moves' looks on the ball: heads, particles and trails switched per move.
#include <iterator>

#include "match/BallScript.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Line.h"
#include "platform/engine/Node.h"
#include "platform/engine/Particles.h"

namespace {
// The effect name of each special move; the titan move (16) leaves the ball as it is.
constexpr std::string_view kEffectNames[] = {
    "Bolt",     "Snake", "Ice",       "TriShot", "Fireball", "Laser",      "Glue",   "Eagle",
    "Asteroid", "Sonic", "AimedShot", "Shrink",  "Shuriken", "Cannonball", "Rocket", "Cursed"};
// EffectName checks its index against kEffectCount alone, so a table of another length would leave
// it reading past the end or hiding names.
static_assert(std::size(kEffectNames) == BallScript::kEffectCount);
}  // namespace

// Any index outside 0 to 15, such as -1 or 16, gives an empty view, which HandleEffects takes as
// the plain ball.
std::string_view BallScript::EffectName(int effectIndex) {
  if (effectIndex < 0 || effectIndex >= kEffectCount) return {};
  return kEffectNames[effectIndex];
}

void BallScript::HandleEffects(int effectIndex) {
  ScoreHandler* score = scoreHandler;
  std::string_view name = EffectName(effectIndex);
  // First everything back to the plain ball.
  if (trail) trail->emitting = name.empty();
  // Every move's parts are switched off, whichever was on before, so calls may come in any order.
  // Clearing the trail as well removes the streak already drawn, which would otherwise linger
  // after emission stops.
  for (MoveEffect& effect : moveEffects) {
    if (effect.head) effect.head->SetActive(false);
    for (Particles* p : effect.particles) p->Stop();
    if (effect.trail) {
      effect.trail->emitting = false;
      effect.trail->Clear();
    }
  }
  for (Node* n :
       {decoy1, decoy2, shurikenEffect, eagleEffect, aimedShotMark, boltFlash, cannonFireHolder}) {
    if (n) n->SetActive(false);
  }
  if (laserLine) {
    laserLine->SetEnabled(false);
    laserLine->startWidth = laserLine->endWidth = 0.0f;
  }
  // The width is zeroed here as well as on the line, since the shared effects hold their own copy
  // of it.
  if (score) score->Effects().laserWidth = 0.0f;
  if (score) score->sounds.SetShurikenSpin(false);
  if (score) {
    score->Effects().currentCurveEffect = "Default";
    score->Effects().currentSpeedEffect = "Default";
    score->Effects().currentSpecialMove = "Default";
  }
  // An empty name ends here with the ball plain. Without a score handler a named move also ends
  // here, with the ordinary trail already off.
  if (name.empty() || !score) return;

  // Then the move's own parts.
  if (effectIndex < static_cast<int>(moveEffects.size())) {
    // The cast is sound because a negative index has an empty name and returned above.
    MoveEffect& effect = moveEffects[static_cast<size_t>(effectIndex)];
    if (effect.head) effect.head->SetActive(true);
    for (Particles* p : effect.particles) p->Play();
    if (effect.trail) effect.trail->emitting = true;
  }
  score->Effects().currentSpecialMove = std::string(name);
  if (name == "Snake") score->Effects().currentCurveEffect = "Snake";
  // These four moves use their own name as the speed profile; the others keep "Default" from the
  // reset.
  if (name == "Laser" || name == "Eagle" || name == "AimedShot" || name == "Rocket")
    score->Effects().currentSpeedEffect = std::string(name);
  if (name == "Shuriken") {
    if (shurikenEffect) shurikenEffect->SetActive(true);
    score->sounds.SetShurikenSpin(true);
  }
  if (name == "TriShot") {
    if (decoy1) decoy1->SetActive(true);
    if (decoy2) decoy2->SetActive(true);
  }
}
