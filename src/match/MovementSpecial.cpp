// A figure's special-move states: frozen, stunned, shrunk, titan; the hand effects; arming and
// charging a special shot; the glue under the figure.
#include <cmath>

#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Line.h"
#include "platform/engine/Node.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"

// ---------------------------------------------------------------------------------------------
// Arming and charging.

void Movement::ArmSpecial(bool byHolding) {
  // ShotAttempt and CalculateHitSpeed recognise a special by this exact string. OnTouchStart,
  // release and cancel all set it back to "Normal", so arming lasts for one gesture.
  shot_.shotType = "Super";
  Ports().TutorialSpecialLoaded();
  Sounds().PlayRequestedClip("specialActivated", 0.5f);
  // A special armed at the touch leaves the bar's state alone. OnTouchReleased sets it to 1 if the
  // special is still ready.
  if (byHolding && scoreHandler && scoreHandler->Nodes().specialBarAnimator)
    scoreHandler->Nodes().specialBarAnimator->SetInteger("State", 2);
}

// OnTouchHeld calls this before it adds the frame's time to swipeDuration, so the charge reflects
// the time held up to the previous frame. At 0.35 s the charge is 0.5.
void Movement::ChargeSpecial(bool ready) {
  // The charge sound starts on the swipe source in the first held frame.
  if (swipe_.firstHeldFrame && ready) Sounds().SwipingSuper(true, 0.5f);
  // Cleared even when the special is not ready, so one that becomes ready in mid-gesture does not
  // get the first-frame call.
  swipe_.firstHeldFrame = false;
  // The charge rises from 0 to 0.99 between 0.3 s and 0.4 s of holding.
  float charge = ready ? std::min(std::max(swipe_.swipeDuration - 0.3f, 0.0f) / 0.1f, 0.99f) : 0.0f;
  if (ready) Sounds().SwipingSuper(false, 0.4f * charge);
  // The offset is accumulated so that the texture does not jump when its speed changes, from 1.5
  // per second uncharged to 6.45 at charge 0.99.
  swipe_.offset += (5.0f * charge + 1.5f) * deltaTime();
  // The line fills with the move's colour from its start up to the charge.
  Color moveColor = ready && scoreHandler ? scoreHandler->SpecialBarColor() : Color::White();
  // Runs from 0.4 uncharged to 0.73 at full charge.
  float lineAlpha = charge / 3.0f + 0.4f;
  if (nodes_.gestureLine) {
    nodes_.gestureLine->textureScroll = swipe_.offset;
    // The drawn line runs between two colours: the charged colour at its start, white at its end.
    nodes_.gestureLine->startColor =
        (charge > 0.0f ? moveColor : Color::White()).WithAlpha(lineAlpha);
    nodes_.gestureLine->endColor = Color::White().WithAlpha(0.0f);
  }
  // The check on shotType makes this fire once per gesture; without it the sound and the tutorial
  // call would repeat in each held frame.
  if (shot_.specialActivationType == "SpecHoldDuration" && ready && swipe_.swipeDuration >= 0.4f &&
      shot_.shotType != "Super")
    ArmSpecial(true);
}

// ---------------------------------------------------------------------------------------------
// States.

void Movement::Freeze() {
  states_.characterFrozen = true;
  // Tints the skin's slots but not the racket, and keeps each sprite's alpha.
  SetSkinSpritesColor(looks_.frozenColor);
  Sounds().PlayRequestedClip("freeze", myCharacter ? 0.8f : 0.4f);
}

void Movement::ClearFreeze(bool force) {
  if (!states_.characterFrozen) return;
  states_.characterFrozen = false;
  // A forced clear drops only the flag, without sound or particles; the tint stays until
  // UpdateSkinColorToNormal next runs, as it does in ApplySkinLooks.
  if (force) return;
  UpdateSkinColorToNormal();
  Sounds().PlayRequestedClip("unfreeze", myCharacter ? 0.8f : 0.4f);
  if (nodes_.unfreezeParticles) nodes_.unfreezeParticles->Emit(24);
}

void Movement::Stun() {
  states_.characterStunned = true;
  Sounds().PlayRequestedClip("stun", myCharacter ? 0.8f : 0.4f);
  if (nodes_.stunEffect) nodes_.stunEffect->SetActive(true);
}

void Movement::ClearStun(bool /*force*/) {
  states_.characterStunned = false;
  if (nodes_.stunEffect) nodes_.stunEffect->SetActive(false);
}

void Movement::Shrink() {
  states_.characterShrunk = true;
  Sounds().PlayRequestedClip("shrink", myCharacter ? 0.6f : 0.25f);
  if (nodes_.figureAnimator) nodes_.figureAnimator->Play("Shrink");
}

void Movement::ClearShrink(bool force) {
  if (!states_.characterShrunk) return;
  states_.characterShrunk = false;
  if (force) {
    // Full size is set at once here instead of playing the "Unshrink" animation.
    node()->localScale = {1, 1};
  } else {
    Sounds().PlayRequestedClip("unshrink", myCharacter ? 0.6f : 0.25f);
    if (nodes_.figureAnimator) nodes_.figureAnimator->Play("Unshrink");
  }
}

void Movement::Titan() {
  states_.characterTitan = true;
  // A repeated call resets the count to 2 rather than adding to it. While the flag is set,
  // CalculateHitSpeed multiplies normal shots by 1.5.
  states_.titanShotsLeft = 2;
  HandleHandParticles("Rage", true);
  Sounds().PlayRequestedClip("titan", myCharacter ? 0.4f : 0.3f);
}

void Movement::ClearTitan(bool force) {
  // Read before the flag is cleared, so the end sound plays only if the state was really on, while
  // the hand effects are stopped either way.
  bool was = states_.characterTitan;
  states_.characterTitan = false;
  states_.titanShotsLeft = 0;
  HandleHandParticles("Rage", false);
  if (was && !force) Sounds().PlayRequestedClip("titanEnd", myCharacter ? 0.4f : 0.3f);
}

void Movement::TitanShotUsed() {
  if (!states_.characterTitan) return;
  --states_.titanShotsLeft;
  Sounds().TitanGrunt(looks_.skinGender, 0.5f);
  Sounds().PlayRequestedClip("titanShot", 0.5f);
  // With two shots granted, the count goes 2, 1, 0 and the second shot ends the state.
  if (states_.titanShotsLeft <= 0) ClearTitan(false);
}

void Movement::HandleHandParticles(std::string_view particles, bool activate) {
  if (!nodes_.rightHandHolder) return;
  // The left hand gets copies of the right hand's effects the first time.
  if (!leftHandEffectsCopied_ && nodes_.leftHandHolder) {
    // The flag is set only once a left holder exists, so an earlier call without one does not use
    // up the single copy.
    leftHandEffectsCopied_ = true;
    for (const auto& child : nodes_.rightHandHolder->children()) {
      Particles* source = child->GetComponent<Particles>();
      if (!source) continue;
      // The copy keeps the source's name because the loop below selects effects by name in both
      // hands.
      Node* copy = world()->CreateNode(child->name(), nodes_.leftHandHolder);
      copy->localPosition = {};
      copy->localRotation = 0.0f;
      copy->localScale = {1, 1};
      Particles* p = copy->AddComponent<Particles>(source->effect);
      p->color = source->color;
      p->order = source->order;
    }
  }
  bool all = particles == "All";
  for (Node* holder : {nodes_.rightHandHolder, nodes_.leftHandHolder}) {
    if (!holder) continue;
    for (const auto& child : holder->children()) {
      // A substring match, so "Rage" selects each child whose name contains it.
      if (!all && child->name().find(particles) == std::string::npos) continue;
      if (Particles* p = child->GetComponent<Particles>()) {
        if (activate)
          p->Play();
        else
          p->Stop();
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Glue.

float Movement::GlueFactor(float dt) {
  ScoreHandler* score = scoreHandler;
  // Outside the glue the timer stands still and keeps its remainder for the next entry.
  if (!score || !score->IsInGlue(Position())) return 1.0f;
  // Sticky steps, every 0.1 to 0.3 s.
  states_.lastGlueSoundTimer -= dt;
  if (states_.lastGlueSoundTimer <= 0.0f) {
    states_.lastGlueSoundTimer = random().Range(0.1f, 0.3f);
    Sounds().GlueStep(myCharacter ? 0.3f : 0.15f);
  }
  return 0.28f;
}
