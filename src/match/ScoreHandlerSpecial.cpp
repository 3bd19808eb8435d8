// Special shots on the match controller: the bar, the launch of a special with its ball flags and
// visuals, what the special leaves on the ball for the figure that returns it, and glue splats.
#include <cmath>
#include <iterator>

#include "common/Court.h"
#include "common/Mathf.h"
#include "game/CourtCatalogue.h"
#include "match/BallScript.h"
#include "match/EffectFlash.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Line.h"
#include "platform/engine/Node.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"

namespace {
// Vectors no longer than this count as having no direction, which keeps Unit from normalizing a
// length at or near zero.
constexpr float kTiny = 0.00001f;
// Measured from a splat's centre, whatever size its sprite is drawn at.
constexpr float kGlueReach = 1.5f;
constexpr float kBarWidth = 700.0f;  // the bar's drawn width in layout units
// The glue splats' pictures, one drawn at random for each splat.
constexpr const char* kGlueSprites[] = {"glueSplat0", "glueSplat1", "glueSplat2"};
// Passed as the upper bound of the random pick, so the integer Range must leave that bound out for
// the index to stay inside the array.
constexpr int kGlueSpriteCount = static_cast<int>(std::size(kGlueSprites));

// Counterclockwise from the positive x axis, in the range -180 to 180: (0, 1) gives 90 and (-1, 0)
// gives 180.
float AngleDegrees(Vec2 v) {
  return std::atan2(v.y, v.x) * mathf::kRad2Deg;
}

// Returns the zero vector for a vanishing input, so an offset built from the result shrinks to
// nothing.
Vec2 Unit(Vec2 v) {
  return v.Magnitude() > kTiny ? v.Normalized() : Vec2{};
}

void Restart(Particles* p) {
  if (!p) return;
  p->Stop();
  p->Play();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The bar.

bool ScoreHandler::IsSpecialReady() const {
  // The count is compared with the limit that UpdateSpecial last stored, so a change of move only
  // counts here once UpdateSpecial has run.
  return setup_.gameModeRules.allowSpecialShot && bar_.specialBars >= bar_.specialMaxBars;
}

// Only the count drops at once. The drawn fill is left alone and drains over the next calls of
// EaseSpecialBar.
void ScoreHandler::UsedSpecial() {
  bar_.specialBars = 0;
  if (nodes_.specialBarAnimator) nodes_.specialBarAnimator->SetInteger("State", 0);
}

// Refits the bar to the selected move and has to run again when that move changes. Bars already
// earned are kept up to the new limit: 5 bars under a move that needs 3 become 3, and the bar is
// then full.
void ScoreHandler::UpdateSpecial() {
  const CourtCatalogue& catalogue = CourtCatalogue::Shared();
  int move = nodes_.yourMovementScript ? nodes_.yourMovementScript->Looks().selectedMove : 0;
  bar_.specialMaxBars = catalogue.MoveHitReq(move);
  bar_.specialBars = std::min(bar_.specialBars, bar_.specialMaxBars);
  bar_.specialBarColor = catalogue.SpecialBarColor(move);
  for (Node* part : {nodes_.specialBarFill, nodes_.specialBarBottom}) {
    if (!part) continue;
    if (Sprite* sprite = part->GetComponent<Sprite>())
      sprite->color = bar_.specialBarColor.WithAlpha(sprite->color.a);
  }
  // One divider per segment, at each segment's right edge.
  if (nodes_.specialBarDividers) {
    const auto& existing = nodes_.specialBarDividers->children();
    // The start index is read once, so the children added inside the loop don't disturb it.
    // Dividers are only ever added here; the loop below hides the surplus when a move needs fewer.
    for (int i = static_cast<int>(existing.size()); i < bar_.specialMaxBars; ++i) {
      Node* d = world()->CreateNode("divider" + std::to_string(i), nodes_.specialBarDividers);
      d->AddComponent<Sprite>("specialBarDivider", Vec2{10.0f, 60.0f}, 62);
    }
    for (size_t i = 0; i < nodes_.specialBarDividers->children().size(); ++i) {
      Node* d = nodes_.specialBarDividers->children()[i].get();
      bool used = static_cast<int>(i) < bar_.specialMaxBars;
      d->SetActive(used);
      // The bar is centred on x = 0. With 4 segments the first divider sits at (0.25 - 0.5) * 700
      // = -175 and the last at 350, the bar's right end.
      float x =
          (static_cast<float>(i + 1) / static_cast<float>(bar_.specialMaxBars) - 0.5f) * kBarWidth;
      d->localPosition = {x, 0.0f};
    }
  }
  if (nodes_.specialBarAnimator)
    nodes_.specialBarAnimator->SetInteger("State", IsSpecialReady() ? 1 : 0);
}

// HandleBallHit calls this for the local side's plain shots when the rules allow specials. A full
// bar returns early, so the sound and animation of filling up play once and not on each later hit.
void ScoreHandler::AddSpecialBar() {
  if (bar_.specialBars >= bar_.specialMaxBars) return;
  ++bar_.specialBars;
  float fill = static_cast<float>(bar_.specialBars) / static_cast<float>(bar_.specialMaxBars);
  sounds.GainSpecialBars(fill);
  if (bar_.specialBars >= bar_.specialMaxBars) {
    if (nodes_.specialBarAnimator) nodes_.specialBarAnimator->SetInteger("State", 1);
    sounds.PlayRequestedClip("specialBarFull", 0.6f);
  } else if (nodes_.specialBarAnimator) {
    nodes_.specialBarAnimator->SetTrigger("Add");
  }
}

void ScoreHandler::EaseSpecialBar(float dt) {
  // Closes a share of the remaining gap on each call: with dt = 0.02 that is a tenth, so a step
  // from 0 to 1 bar shows 0.1, then 0.19.
  bar_.specialBarsVisual +=
      (static_cast<float>(bar_.specialBars) - bar_.specialBarsVisual) * 5.0f * dt;
  if (nodes_.specialBarFill && bar_.specialMaxBars > 0)
    nodes_.specialBarFill->localScale.x =
        bar_.specialBarsVisual / static_cast<float>(bar_.specialMaxBars);
  // The laser and the trails have no tick of their own in these methods; they advance with the
  // bar.
  UpdateSpecialVisuals(dt);
}

// ---------------------------------------------------------------------------------------------
// The launch.

void ScoreHandler::SpecialLaunch(int specialMove, Vec2 flashPosition, Movement* shooter) {
  // HandleBallHit calls this after Launch, because the steps below read the flight's points and
  // direction from path_. It must also come after StrikeHitterWithBallEffects, or the shooter
  // would be struck by the flags set here.
  BallScript* ball = nodes_.ballScript;
  // 1. The flash and the shockwave at the drawn ball, the move's own launch sound.
  effects_.ballIsSpecial = true;
  if (ball) {
    if (ball->launchFlash) ball->launchFlash->localPosition = flashPosition;
    if (ball->shockwave) ball->shockwave->localPosition = flashPosition;
    if (ball->launchFlashSprite) {
      // A move without an effect name falls back to the titan's flash.
      std::string_view name = BallScript::EffectName(specialMove);
      ball->launchFlashSprite->picture =
          name.empty() ? std::string("specialFlashTitan") : "specialFlash" + std::string(name);
    }
    EffectFlash::Play(ball->launchFlashAnimator, "SpecialLaunch");
  }
  sounds.SuperShot(specialMove);

  // 2. What the ball carries to the returner.
  switch (specialMove) {
    // The flags set in this switch wait on the ball until the next hit, when
    // StrikeHitterWithBallEffects applies and clears them.
    case 2:
      effects_.ballIsFrozen = true;
      break;
    case 6:
      effects_.ballIsGlue = true;
      break;
    case 8:
      effects_.ballIsStunning = true;
      break;
    case 9:
      EffectFlash::Play(ball->shockwaveAnimator, "Shockwave");
      break;
    case 11:
      effects_.ballIsShrinking = true;
      break;
    case 15:
      effects_.ballIsCursed = true;
      break;
    default:
      break;
  }
  if (specialMove == 3) {
    // Decoys: both to the right, one each side, or both to the left; drawn on each device.
    int layout = random().Range(0, 3);
    // Sideways offsets. With draws of 2.0 and 1.8, layout 0 gives 2.0 and 3.8, and layout 2 gives
    // -2.0 and -3.8. Layout 1 keeps 2.0 and draws the second between -2.0 and -1.5.
    flight_.decoyBall1x = random().Range(1.5f, 2.5f);
    if (layout == 1) {
      flight_.decoyBall2x = random().Range(-2.0f, -1.5f);
    } else {
      flight_.decoyBall2x = flight_.decoyBall1x + random().Range(1.5f, 2.5f);
      if (layout == 2) {
        flight_.decoyBall1x = -flight_.decoyBall1x;
        flight_.decoyBall2x = -flight_.decoyBall2x;
      }
    }
    flight_.decoyProgress = 0.0f;
  }

  // 3. The ball's look.
  if (ball) ball->HandleEffects(specialMove);

  // 4. The titan move makes the shooter a titan; the cannon fires along the flight.
  if (specialMove == 16 && shooter) shooter->Titan();
  if (specialMove == 13 && ball && ball->cannonFireHolder) {
    ball->cannonFireHolder->localPosition = flashPosition;
    // The quarter turn is added to the heading, so a shot straight up, at 90 degrees, turns the
    // holder to 180.
    ball->cannonFireHolder->localRotation = AngleDegrees(path_.ballDirection) + 90.0f;
    ball->cannonFireHolder->SetActive(true);
    Restart(ball->cannonFire);
    Restart(ball->cannonSmoke);
  }

  Vec2 k = path_.currentCurvePoint;
  Vec2 m = path_.mainContacti;
  // 5. The laser's beam along the shot's bend and on past the landing point.
  if (specialMove == 5 && ball && ball->laserLine) {
    auto& points = ball->laserLine->points;
    // The line is reused between shots, so the previous beam's points have to go first.
    points.clear();
    // Samples the curve at 0.0 to 0.9. The landing point at 1.0 is not sampled; the point added
    // after the loop ends the beam.
    for (int i = 0; i < 10; ++i)
      points.push_back(
          QuadraticCurve(path_.currentLaunchPoint, k, m, 0.1f * static_cast<float>(i)));
    points.push_back(Unit(m - k) * 20.0f);
    // Restarts the swell in UpdateSpecialVisuals. Left at 0.5 by an earlier laser, the new beam
    // would be drawn with no width.
    effects_.laserWidth = 0.0f;
    ball->laserLine->startWidth = ball->laserLine->endWidth = 0.0f;
    ball->laserLine->SetEnabled(true);
  }
  // 6. The eagle dives in from behind the bend; the aimed shot marks its landing; the bolt.
  Vec2 towardCurve = Unit(k - m);
  float turn = AngleDegrees(k - m) + 90.0f;
  if (specialMove == 7 && ball && ball->eagleEffect) {
    ball->eagleEffect->SetActive(true);
    ball->eagleEffect->localRotation = turn;
    // With the landing at (0, -8) and the bend at (0, 0), the eagle is placed at (0, 4), and the
    // aimed shot's mark below goes the other way, to (0, -12).
    ball->eagleEffect->localPosition = m + towardCurve * 12.0f;
    EffectFlash::Play(ball->eagleAnimator, "Eagle");
  }
  if (specialMove == 10 && ball && ball->aimedShotMark) {
    ball->aimedShotMark->SetActive(true);
    ball->aimedShotMark->localRotation = turn;
    ball->aimedShotMark->localPosition = m - towardCurve * 4.0f;
    EffectFlash::Play(ball->aimedShotAnimator, "AimedShot");
  }
  if (specialMove == 0 && ball && ball->boltFlash) {
    ball->boltFlash->SetActive(true);
    ball->boltFlash->localPosition = flashPosition;
    ball->boltFlash->localRotation = random().Range(0.0f, 180.0f);
    EffectFlash::Play(ball->boltFlashAnimator, "Bolt");
  }
}

void ScoreHandler::UpdateSpecialVisuals(float dt) {
  if (!nodes_.ballScript) return;
  // The laser swells to a quarter unit and fades again.
  if (Line* laser = nodes_.ballScript->laserLine; laser && laser->enabled()) {
    // This value works as a clock that stops at 0.5, and the drawn width folds it back: 0.1 draws
    // 0.1, 0.25 draws the peak, 0.4 draws 0.1 and 0.5 draws nothing.
    effects_.laserWidth = std::min(effects_.laserWidth + dt, 0.5f);
    float drawn = effects_.laserWidth <= 0.25f ? effects_.laserWidth : 0.5f - effects_.laserWidth;
    laser->startWidth = laser->endWidth = drawn;
  }
  // A move's own trail follows the drawn ball.
  if (effects_.currentSpecialMove != "Default") {
    // Every emitting trail records the point, not just the one of the current move.
    for (const BallScript::MoveEffect& effect : nodes_.ballScript->moveEffects)
      if (effect.trail && effect.trail->emitting) effect.trail->Record(DrawnBallPosition(), time());
  }
}

// ---------------------------------------------------------------------------------------------
// On the returner.

void ScoreHandler::StrikeHitterWithBallEffects(Movement* hitter, Vec2 hitPosition) {
  if (hitter) {
    // Old states are cleared before the ball's own are applied; the other way round, a fresh
    // freeze, stun or shrink would be wiped at once.
    hitter->ClearFreeze(false);
    hitter->ClearStun(false);
    hitter->ClearShrink(false);
    if (effects_.ballIsShrinking) hitter->Shrink();
    // Glue stays on the court where the ball was hit instead of becoming a state of the hitter;
    // IsInGlue finds it by position.
    if (effects_.ballIsGlue) SpawnGlueSplat(hitPosition);
    if (effects_.ballIsFrozen) hitter->Freeze();
    if (effects_.ballIsCursed) {
      // The curse breaks on the racket.
      sounds.PlayRequestedClip("curseHit", 0.6f);
      if (nodes_.ballScript && nodes_.ballScript->curseBreak) {
        nodes_.ballScript->curseBreak->node()->localPosition = DrawnBallPosition();
        nodes_.ballScript->curseBreak->Emit(30);
      }
    }
    if (effects_.ballIsStunning) {
      // The asteroid breaks on the racket.
      if (nodes_.ballScript && nodes_.ballScript->asteroidBreakHolder) {
        nodes_.ballScript->asteroidBreakHolder->localPosition = DrawnBallPosition();
        float effects =
            nodes_.ballScript->effectsHolder ? nodes_.ballScript->effectsHolder->localRotation : 0;
        nodes_.ballScript->asteroidBreakHolder->localRotation = effects - 135.0f;
        if (nodes_.ballScript->asteroidBreak) nodes_.ballScript->asteroidBreak->Emit(30);
      }
      sounds.PlayRequestedClip("meteoriteBreak", 0.5f);
      hitter->Stun();
    }
  }
  // Cleared even without a hitter, so what a special leaves on the ball lasts for one hit at most.
  effects_.ballIsShrinking = effects_.ballIsGlue = effects_.ballIsFrozen = effects_.ballIsCursed =
      effects_.ballIsStunning = false;
}

// The holder's children form a pool: an inactive splat is reused first, and a node is created only
// when all are active.
void ScoreHandler::SpawnGlueSplat(Vec2 position) {
  if (!nodes_.glueHolder) return;
  Node* splat = nullptr;
  for (const auto& child : nodes_.glueHolder->children())
    if (!child->activeSelf()) {
      splat = child.get();
      break;
    }
  if (!splat) {
    // Every splat is in use: one more like the first.
    const auto& existing = nodes_.glueHolder->children();
    // These values serve an empty holder; otherwise the first splat's sprite replaces them.
    Vec2 size{1.6f, 1.6f};
    int order = 4;
    if (!existing.empty())
      if (Sprite* first = existing.front()->GetComponent<Sprite>()) {
        size = first->size;
        order = first->order;
      }
    splat = world()->CreateNode("glueSplat" + std::to_string(existing.size()), nodes_.glueHolder);
    splat->AddComponent<Sprite>("glueSplat0", size, order);
    // The spawn and despawn animations are skipped on a splat that has no Animator.
    splat->AddComponent<Animator>();
  }
  splat->localPosition = position;
  splat->localRotation = random().Range(0.0f, 360.0f);
  if (Sprite* sprite = splat->GetComponent<Sprite>())
    sprite->picture = kGlueSprites[random().Range(0, kGlueSpriteCount)];
  // From here on the splat counts for IsInGlue and is taken in the pool.
  splat->SetActive(true);
  if (Animator* a = splat->GetComponent<Animator>()) a->Play("GlueSpawn");
  sounds.GlueSplat(0.5f);
}

// A splat that is fading out still counts, since it stays active until GlueDespawnSequence
// switches it off. A distance of exactly the reach is outside.
bool ScoreHandler::IsInGlue(Vec2 position) const {
  if (!nodes_.glueHolder) return false;
  for (const auto& child : nodes_.glueHolder->children())
    if (child->activeSelf() && Vec2::Distance(child->localPosition, position) < kGlueReach)
      return true;
  return false;
}

// Only starts the fade; the splats are switched off by the sequence. With no active splat, no
// sequence is started.
void ScoreHandler::DespawnGlueSplats() {
  if (!nodes_.glueHolder) return;
  bool any = false;
  for (const auto& child : nodes_.glueHolder->children()) {
    if (!child->activeSelf()) continue;
    any = true;
    if (Animator* a = child->GetComponent<Animator>()) a->Play("GlueDespawn");
  }
  if (any) StartSequence("GlueDespawn", GlueDespawnSequence());
}

Sequence ScoreHandler::GlueDespawnSequence() {
  // Leaves the despawn animation half a second before the nodes vanish. The holder was checked by
  // DespawnGlueSplats and must still exist after the wait.
  co_await Wait(0.5f);
  // The nodes are switched off and kept, which makes them free for SpawnGlueSplat to reuse.
  for (const auto& child : nodes_.glueHolder->children()) child->SetActive(false);
}
