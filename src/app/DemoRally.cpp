/*
 * Animates an endless rally from one clock: t_ runs from 0 to 1 over a flight, and the ball and
 * its shadows are placed from it each frame. Launch picks the random points of a flight and resets
 * that clock; Update moves along it, marks the bounce once and, at the end, swaps the hitter and
 * launches again. Start has to run first, since it sets up the first flight.
 */
#include "app/DemoRally.h"

#include <algorithm>
#include <cmath>

#include "common/Random.h"
#include "match/AudioManager.h"
#include "platform/engine/Line.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"

namespace {
constexpr float kBounceShare = 0.55f;  // share of the flight before the bounce

Sprite* SpriteOf(Node* node) {
  return node ? node->GetComponent<Sprite>() : nullptr;
}
void SetAlpha(Node* node, float alpha) {
  if (Sprite* s = SpriteOf(node)) s->color.a = std::clamp(alpha, 0.0f, 1.0f);
}
}  // namespace

void DemoRally::Start() {
  hitter_ = 0;
  Launch();
}

// The local figure holds the racket up and to the right, the other down and to the left: a local
// figure at (0, -5) gives (1, -4.1).
Vec2 DemoRally::RacketPoint(Node* figure) const {
  bool up = figure == scene_.player;
  return figure->localPosition + Vec2{up ? 1.0f : -1.0f, up ? 0.9f : -0.9f};
}

void DemoRally::Launch() {
  Node* from = hitter_ == 0 ? scene_.player : scene_.opponent;
  Node* to = hitter_ == 0 ? scene_.opponent : scene_.player;
  float side = hitter_ == 0 ? 1.0f : -1.0f;
  from_ = RacketPoint(from);
  bounce_ = {random().Range(-1.8f, 1.8f), side * random().Range(1.4f, 2.9f)};
  // The second leg carries on outward from the bounce: at x 1.8 it aims for 2.88 give or take 1,
  // cut to 3.5 at most.
  to_ = {std::clamp(bounce_.x * 1.6f + random().Range(-1.0f, 1.0f), -3.5f, 3.5f),
         side * random().Range(7.6f, 8.6f)};
  (void)to;
  curve_ = random().Range(-1.2f, 1.2f);
  flightTime_ = random().Range(0.9f, 1.2f);
  t_ = 0.0f;
  bounced_ = false;
  stroke_[hitter_] = 1.0f;
  ++hits;
  if (AudioManager* audio = AudioManager::instance) {
    audio->PlayRequestedClip("racket1", 0.8f);
    audio->HitSwoosh(false);
  }
}

void DemoRally::Update() {
  float dt = deltaTime();
  t_ += dt / flightTime_;
  if (t_ >= 1.0f) {
    hitter_ = 1 - hitter_;
    Launch();
  }
  // Carrier along two straight legs; the drawn ball bends sideways on the first leg.
  Vec2 carrier;
  float height;
  if (t_ < kBounceShare) {
    float u = t_ / kBounceShare;
    carrier = Vec2::LerpUnclamped(from_, bounce_, u);
    // The sine is 0 at both ends, so the bend misses neither racket nor bounce.
    carrier.x += curve_ * std::sin(u * 3.14159265f);
    height = std::sin(u * 3.14159265f);
  } else {
    if (!bounced_) {
      bounced_ = true;
      flash_ = 1.0f;
      mark_ = 1.0f;
      scene_.bounceMark->localPosition = bounce_;
      if (AudioManager* audio = AudioManager::instance)
        audio->BallSurfaceSounds("Table", false, bounce_);
    }
    // The rest of the flight is stretched to 0..1: t_ 0.775 gives 0.5, the top of the lower second
    // arc.
    float u = (t_ - kBounceShare) / (1.0f - kBounceShare);
    carrier = Vec2::LerpUnclamped(bounce_, to_, u);
    height = 0.7f * std::sin(u * 3.14159265f);
  }
  scene_.ballHolder->localPosition = carrier;
  // Height is shown by size: the ball grows from 0.5 on the table to 0.95 at the top, while its
  // shadows shrink from 0.9 to 0.45 and slide away.
  float scale = 0.5f + 0.45f * height;
  scene_.ballGraphicsHolder->localScale = {scale, scale};
  scene_.groundShadow->localPosition = {1.5f * height * 0.5f, -1.5f * height * 0.5f};
  scene_.tableShadow->localPosition = {0.75f * height * 0.5f, -0.75f * height * 0.5f};
  float shadowScale = 1.4f - scale;
  scene_.groundShadow->localScale = {shadowScale, shadowScale};
  bool overTable = std::fabs(carrier.y) <= 3.0f && std::fabs(carrier.x) < 2.7f;
  scene_.tableShadow->localScale = overTable ? Vec2{shadowScale, shadowScale} : Vec2{0, 0};
  if (Sprite* spin = SpriteOf(scene_.ballSpin)) spin->color.a = 0.35f * std::fabs(curve_) * 0.5f;
  scene_.ballSpin->localRotation += dt * curve_ * 720.0f;
  if (AudioManager* audio = AudioManager::instance)
    audio->Spin(t_ < kBounceShare ? std::min(std::fabs(curve_) * 0.5f, 1.0f) : 0.0f);

  // The figures step toward where the ball will be and swing when it arrives.
  Node* figures[2] = {scene_.player, scene_.opponent};
  for (int i = 0; i < 2; ++i) {
    Node* f = figures[i];
    // The receiver stands one unit beside the target so that its racket lands on it: for x 2 the
    // local figure walks to 1, the other to 3.
    float wanted = i == hitter_ ? f->localPosition.x : to_.x - (i == 0 ? 1.0f : -1.0f);
    f->localPosition.x += std::clamp(wanted - f->localPosition.x, -6.0f * dt, 6.0f * dt);
    stroke_[i] = std::max(0.0f, stroke_[i] - dt * 3.0f);
    if (Node* stroke = f->FindDeep("RacketStroke")) SetAlpha(stroke, stroke_[i]);
    if (Node* racket = f->FindDeep("Racket")) racket->localRotation = -28.0f + 60.0f * stroke_[i];
  }
  flash_ = std::max(0.0f, flash_ - dt * 3.0f);
  mark_ = std::max(0.0f, mark_ - dt * 1.5f);
  bool far = bounce_.y > 0;
  SetAlpha(far ? scene_.opponentHalfFlash : scene_.ownHalfFlash, 0.35f * flash_);
  SetAlpha(far ? scene_.ownHalfFlash : scene_.opponentHalfFlash, 0.0f);
  SetAlpha(scene_.bounceMark, mark_);
  // The mark spreads from 0.8 to 1.4 as it fades.
  scene_.bounceMark->localScale = Vec2{1.0f, 1.0f} * (1.4f - 0.6f * mark_);
  scene_.rangeRing->localRotation += dt * 10.0f;
}
