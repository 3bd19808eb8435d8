/*
 * Builds the special moves' nodes and components into a match that already has its ball and
 * figures, and keeps pointers to them for play: ball parts in BallScript, glue and bar nodes in
 * CourtNodes, hand effects and bursts in FigureNodes. Build does the ball and bar work only when
 * there is a ball script, then gives each figure its effects, its sprite slots and its first skin,
 * in that order. One table row per move supplies head size, colours and trail. The moves' heads,
 * particles and trails start hidden or stopped.
 */
#include "match/SpecialsScene.h"

#include <string>

#include "match/BallScript.h"
#include "match/EffectFlash.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "match/ShrinkAnimation.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Line.h"
#include "platform/engine/Node.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"

namespace {
// Higher orders draw on top. The parts offset themselves from these bases, so the gaps matter: a
// figure's slots run from 19 (skin extras) to 33 (hat), and the ball's looks from 27 (smoke) to 32
// (move heads).
constexpr int kOrderMarks = 5;
constexpr int kOrderFigures = 20;
constexpr int kOrderBall = 30;
constexpr int kOrderEffects = 36;
constexpr float kBodySize = 1.35f;  // the figure's parts are drawn in body units
constexpr float kHeadScale = 1.5f;  // a move's head beside the plain ball's size

// How each move looks on the ball: its head's size, the colour of its particles and of its own
// trail (none when clear), and whether it leaves particles at all.
struct MoveLook {
  float headSize;
  Color particles;
  Color trail;
  float trailWidth;
};
const Color kNone = Color::Clear();
// Row i goes to the effect that EffectName(i) names, so the rows must keep the order of the effect
// indices. BuildBallLooks also reaches the Fireball and the Rocket by number, as 4 and 14, and
// those numbers have to follow any reordering here.
const MoveLook kLooks[BallScript::kEffectCount] = {
    {0.9f, Color::FromHex("#ffe14d"), kNone, 0.0f},                       // Bolt
    {0.8f, Color::FromHex("#5bd46b"), Color::FromHex("#5bd46b"), 0.4f},   // Snake
    {0.8f, Color::FromHex("#bdf0ff"), Color::FromHex("#7fd8ff"), 0.3f},   // Ice
    {0.7f, Color::FromHex("#c77dff"), kNone, 0.0f},                       // TriShot
    {1.0f, Color::FromHex("#ff8a2b"), Color::FromHex("#ff5a1f"), 0.5f},   // Fireball
    {0.7f, Color::FromHex("#ff3b5c"), Color::FromHex("#ff3b5c"), 0.2f},   // Laser
    {0.8f, Color::FromHex("#b6e34a"), kNone, 0.0f},                       // Glue
    {0.8f, Color::FromHex("#f4d27a"), Color::FromHex("#d9a441"), 0.3f},   // Eagle
    {1.1f, Color::FromHex("#c08a5a"), Color::FromHex("#7a5234"), 0.45f},  // Asteroid
    {0.9f, Color::FromHex("#7cc8ff"), Color::FromHex("#3fa9ff"), 0.45f},  // Sonic
    {0.7f, Color::FromHex("#ff4fa0"), kNone, 0.0f},                       // AimedShot
    {0.8f, Color::FromHex("#b89cff"), kNone, 0.0f},                       // Shrink
    {0.8f, Color::FromHex("#dfe6f0"), kNone, 0.0f},                       // Shuriken
    {0.9f, Color::FromHex("#9a9aac"), Color::FromHex("#5c5c6e"), 0.35f},  // Cannonball
    {1.0f, Color::FromHex("#ffd24d"), Color::FromHex("#ff8c1a"), 0.45f},  // Rocket
    {0.9f, Color::FromHex("#b25cff"), Color::FromHex("#5a1a8a"), 0.35f},  // Cursed
};

Node* SpriteNode(World& w, Node* parent, const std::string& name, const std::string& picture,
                 Vec2 size, int order) {
  Node* n = w.CreateNode(name, parent);
  n->AddComponent<Sprite>(picture, size, order);
  return n;
}

// The one name goes to both the node and the Particles component, so renaming the node also
// changes what the component is given.
Particles* ParticlesNode(World& w, Node* parent, const std::string& name, Color color, int order) {
  Node* n = w.CreateNode(name, parent);
  Particles* p = n->AddComponent<Particles>(name);
  p->color = color;
  p->order = order;
  return p;
}

// A one-shot picture with its animator and the fader that shows it when the animator plays.
Animator* Flash(Node* n, float duration, float growth) {
  // The fader is handed the Sprite found on the node, so the sprite has to be added before Flash
  // is called.
  Animator* a = n->AddComponent<Animator>();
  n->AddComponent<EffectFlash>(a, n->GetComponent<Sprite>(), duration, growth);
  return a;
}

// Expects a ball script in nodes, which Build checks first. The launch flash and the eagle may be
// missing and are then skipped; the other parts are created here.
void BuildBallLooks(World& w, CourtNodes& nodes) {
  BallScript* ball = nodes.ballScript;
  Node* graphics = nodes.graphicsSimulatedTransform;
  Node* effects = ball->effectsHolder;
  // Gives every effect index a fresh entry, so the indexing below stays in range and nothing is
  // left from an earlier build.
  ball->moveEffects.assign(BallScript::kEffectCount, {});
  for (int i = 0; i < BallScript::kEffectCount; ++i) {
    std::string name(BallScript::EffectName(i));
    const MoveLook& look = kLooks[i];
    BallScript::MoveEffect& effect = ball->moveEffects[static_cast<size_t>(i)];
    // The shuriken's spinning star is the ball's own shuriken effect.
    if (name != "Shuriken") {
      // The table holds sizes relative to the plain ball: the Bolt's 0.9 becomes a picture 1.35
      // wide and high.
      float size = look.headSize * kHeadScale;
      effect.head =
          SpriteNode(w, effects, "head" + name, "specialHead" + name, {size, size}, kOrderBall + 2);
      effect.head->SetActive(false);
    }
    effect.particles.push_back(
        ParticlesNode(w, graphics, name + "Particles", look.particles, kOrderBall - 2));
    // A clear trail colour has alpha 0 and means no trail, so effect.trail is not set for moves
    // such as Bolt or Glue.
    if (look.trail.a > 0.0f) {
      Node* t = w.CreateNode(name + "Trail", graphics);
      Trail* trail = t->AddComponent<Trail>();
      trail->startWidth = look.trailWidth;
      trail->endWidth = 0.0f;
      trail->lifetime = name == "Snake" ? 0.45f : 0.25f;
      trail->startColor = look.trail;
      // Fading to the trail's own colour at alpha 0, not to another colour, keeps the tail from
      // changing hue as it thins out.
      trail->endColor = look.trail.WithAlpha(0.0f);
      trail->order = kOrderBall - 1;
      trail->emitting = false;
      effect.trail = trail;
    }
  }
  // Fire and smoke for the fireball, smoke behind the rocket, frost mist for the ice.
  ball->moveEffects[4].particles.push_back(ParticlesNode(
      w, graphics, "FireballSmoke", Color::FromHex("#6b6b75").WithAlpha(0.7f), kOrderBall - 3));
  // Smoke is a second particle system in the same effect's list and sits one order below the
  // move's own particles, 27 against 28.
  ball->moveEffects[14].particles.push_back(ParticlesNode(
      w, graphics, "RocketSmoke", Color::FromHex("#d8d8e0").WithAlpha(0.8f), kOrderBall - 3));
  // Runs after the smoke has been added, so that those systems are stopped along with the rest.
  for (const BallScript::MoveEffect& effect : ball->moveEffects)
    for (Particles* p : effect.particles) p->Stop();

  // The launch flash picks its picture per move; the shockwave goes with it.
  if (ball->launchFlash) {
    ball->launchFlashSprite = ball->launchFlash->GetComponent<Sprite>();
    if (ball->launchFlashSprite) {
      ball->launchFlashSprite->size = {2.6f, 2.6f};
      ball->launchFlashSprite->order = kOrderEffects;
    }
    // Flash would add a second Animator, so when the node already has one it is kept and only the
    // fader is added to it.
    if (!ball->launchFlashAnimator)
      ball->launchFlashAnimator = Flash(ball->launchFlash, 0.35f, 0.6f);
    else
      ball->launchFlash->AddComponent<EffectFlash>(ball->launchFlashAnimator,
                                                   ball->launchFlashSprite, 0.35f, 0.6f);
  }
  // The shockwave hangs on no parent node, so it does not ride along with the ball's graphics or
  // effects holder.
  ball->shockwave = SpriteNode(w, nullptr, "shockwave", "shockwave", {3.0f, 3.0f}, kOrderEffects);
  ball->shockwaveAnimator = Flash(ball->shockwave, 0.5f, 1.8f);

  if (ball->eagleEffect) {
    if (Sprite* eagle = ball->eagleEffect->GetComponent<Sprite>()) {
      eagle->size = {3.2f, 3.2f};
      eagle->order = kOrderEffects;
    }
    ball->eagleAnimator = Flash(ball->eagleEffect, 0.9f, 0.2f);
  }
  if (ball->shurikenSprite) ball->shurikenSprite->size = {0.9f, 0.9f};

  Node* laser = w.CreateNode("laserLine");
  ball->laserLine = laser->AddComponent<Line>();
  // The beam's points are given in world coordinates, so its node can stay where it was created.
  ball->laserLine->worldSpace = true;
  ball->laserLine->texture = "laserBeam";
  ball->laserLine->startColor = Color::FromHex("#ff3b5c");
  ball->laserLine->endColor = Color::FromHex("#ffc0cc").WithAlpha(0.6f);
  // The beam starts with no width and switched off, so both the width and the component have to be
  // set before it shows.
  ball->laserLine->startWidth = ball->laserLine->endWidth = 0.0f;
  ball->laserLine->order = kOrderBall - 1;
  ball->laserLine->SetEnabled(false);

  ball->aimedShotMark =
      SpriteNode(w, nullptr, "aimedShotMark", "aimedShotMark", {1.6f, 1.6f}, kOrderMarks + 1);
  ball->aimedShotAnimator = Flash(ball->aimedShotMark, 1.2f, -0.3f);
  ball->boltFlash = SpriteNode(w, nullptr, "boltFlash", "boltFlash", {2.4f, 2.4f}, kOrderEffects);
  ball->boltFlashAnimator = Flash(ball->boltFlash, 0.3f, 0.3f);
  ball->cannonFireHolder = w.CreateNode("cannonFire");
  Node* blast = SpriteNode(w, ball->cannonFireHolder, "cannonBlast", "cannonBlast", {2.2f, 2.2f},
                           kOrderEffects);
  blast->localPosition = {0.0f, -0.6f};
  ball->cannonFire = ParticlesNode(w, ball->cannonFireHolder, "CannonFireParticles",
                                   Color::FromHex("#ffb23a"), kOrderEffects - 1);
  ball->cannonSmoke = ParticlesNode(w, ball->cannonFireHolder, "CannonSmokeParticles",
                                    Color::FromHex("#7a7a86").WithAlpha(0.8f), kOrderEffects - 2);
  // Switching off cannonFireHolder covers the blast, fire and smoke under it. The null check is
  // for eagleEffect, the one node here that is not created above.
  for (Node* n : {ball->aimedShotMark, ball->boltFlash, ball->cannonFireHolder, ball->eagleEffect})
    if (n) n->SetActive(false);

  ball->curseBreak =
      ParticlesNode(w, nullptr, "CurseBreakParticles", Color::FromHex("#b25cff"), kOrderEffects);
  ball->asteroidBreakHolder = w.CreateNode("asteroidBreak");
  ball->asteroidBreak = ParticlesNode(w, ball->asteroidBreakHolder, "AsteroidBreakParticles",
                                      Color::FromHex("#a0724a"), kOrderEffects);

  // Glue splats lie on the floor, under the figures.
  nodes.glueHolder = w.CreateNode("glueHolder");
  Node* splat =
      SpriteNode(w, nodes.glueHolder, "glueSplat0", "glueSplat0", {2.2f, 2.2f}, kOrderMarks);
  splat->AddComponent<Animator>();
  splat->SetActive(false);
}

// Fills in the bar's bottom and an empty parent for its dividers; without a special bar node both
// are left as they were.
void BuildBar(World& w, CourtNodes& nodes) {
  if (!nodes.specialBarUI) return;
  nodes.specialBarBottom = nodes.specialBarUI->Find("bottom");
  nodes.specialBarDividers = w.CreateNode("dividers", nodes.specialBarUI);
}

void BuildFigureEffects(World& w, Movement* m) {
  FigureNodes& body = m->Nodes();
  Node* root = m->node();
  // Hand effects ride on the racket hand; the left hand gets copies when first used.
  Node* hands = body.racket ? body.racket->parent() : root;
  // The two holders mirror each other, 0.75 to either side of the racket's parent, or of the
  // figure's root when there is no racket.
  body.rightHandHolder = w.CreateNode("rightHandEffects", hands);
  body.rightHandHolder->localPosition = {0.75f, 0.3f};
  body.leftHandHolder = w.CreateNode("leftHandEffects", hands);
  body.leftHandHolder->localPosition = {-0.75f, 0.3f};
  ParticlesNode(w, body.rightHandHolder, "RageParticles", Color::FromHex("#ff4a2b"), kOrderEffects);
  ParticlesNode(w, body.rightHandHolder, "SparkParticles", Color::FromHex("#ffe14d"),
                kOrderEffects);
  body.unfreezeParticles =
      ParticlesNode(w, root, "UnfreezeParticles", Color::FromHex("#bdf0ff"), kOrderEffects);
  body.skinChangeParticles =
      ParticlesNode(w, root, "SkinChangeParticles", Color::White(), kOrderEffects);
  // ShrinkAnimation scales the node it sits on, so it goes on the root to take the whole figure
  // with it. It keeps pulling that scale to 1 or the shrunk size, so other code cannot hold the
  // root at a different scale.
  root->AddComponent<ShrinkAnimation>(m);
  if (body.stunEffect)
    if (Sprite* stars = body.stunEffect->GetComponent<Sprite>()) {
      stars->picture = "stunStars";
      stars->size = {1.6f, 1.6f};
    }
}

// One slot of the figure, in body units.
Node* Slot(World& w, Node* parent, const char* name, const char* picture, Vec2 position, Vec2 size,
           int order, bool flipX = false) {
  Node* n = w.CreateNode(name, parent);
  n->localPosition = position;
  Sprite* s = n->AddComponent<Sprite>(picture, size, order);
  s->flipX = flipX;
  return n;
}

Node* BodyPart(World& w, Node* parent, const char* name) {
  Node* n = w.CreateNode(name, parent);
  // Scaling the part node lets the slots below keep body units: the head's 0.8 picture comes out
  // 1.08 across in the parent's units.
  n->localScale = {kBodySize, kBodySize};
  return n;
}

void ClearPlaceholder(Node* n) {
  if (!n) return;
  // Only the picture is emptied. The node and its Sprite stay, since the node still turns and
  // carries the new slots.
  if (Sprite* s = n->GetComponent<Sprite>()) s->picture.clear();
}
}  // namespace

// Binds the slots the figure already has and stops there if it finds some, so a second call does
// not build a second set. Otherwise it creates the slots, empties the placeholder pictures and
// binds again.
void SpecialsScene::BuildFigureSlots(World& w, Movement* m) {
  FigureNodes& body = m->Nodes();
  m->BindSpriteSlots(m->node());
  if (!m->Looks().spriteSlots.empty()) return;
  // The figure's parts ride on the nodes that turn: legs, torso (with the hands) and head.
  Node* legs = BodyPart(w, body.legs ? body.legs : body.flip, "BodyLegs");
  // A figure without a separate legs, torso or head node gets that part on flip, which then has to
  // exist.
  Node* torso = BodyPart(w, body.torso ? body.torso : body.flip, "BodyTorso");
  Node* head = BodyPart(w, body.head ? body.head : body.flip, "BodyHead");
  int o = kOrderFigures;
  Slot(w, legs, "ShoeL", "figureShoe", {-0.36f, -0.08f}, {0.36f, 0.63f}, o);
  Slot(w, legs, "ShoeR", "figureShoe", {0.36f, 0.16f}, {0.36f, 0.63f}, o);
  Slot(w, legs, "Pants0", "figurePants0", {0.0f, -0.22f}, {1.15f, 0.84f}, o + 1);
  Slot(w, legs, "Pants1", "figurePants1", {0.0f, -0.22f}, {1.15f, 0.84f}, o + 2);
  Slot(w, torso, "Back", "figureBack", {0.0f, -0.4f}, {1.5f, 0.75f}, o + 3);
  Slot(w, torso, "Shirt0R", "figureShirt0", {0.4f, 0.0f}, {0.8f, 0.9f}, o + 4);
  // The left half reuses the right half's picture, mirrored, and shares its order because the two
  // only meet at the middle: each is 0.8 wide and centred 0.4 out.
  Slot(w, torso, "Shirt0L", "figureShirt0", {-0.4f, 0.0f}, {0.8f, 0.9f}, o + 4, true);
  Slot(w, torso, "Shirt1R", "figureShirt1", {0.4f, 0.0f}, {0.8f, 0.9f}, o + 5);
  Slot(w, torso, "Shirt1L", "figureShirt1", {-0.4f, 0.0f}, {0.8f, 0.9f}, o + 5, true);
  Slot(w, torso, "GloveR", "figureGlove", {0.72f, 0.42f}, {0.38f, 0.38f}, o + 7);
  Slot(w, torso, "GloveL", "figureGlove", {-0.72f, 0.42f}, {0.38f, 0.38f}, o + 7);
  Slot(w, head, "Head", "figureHead", {0.0f, 0.04f}, {0.8f, 0.8f}, o + 10);
  Slot(w, head, "Beard", "figureBeard", {0.0f, 0.33f}, {0.42f, 0.25f}, o + 11);
  Slot(w, head, "Hair", "figureHair", {0.0f, 0.04f}, {0.8f, 0.8f}, o + 12);
  Slot(w, head, "Hat", "figureHat", {0.0f, 0.06f}, {0.86f, 0.96f}, o + 13);
  // Skin extras: pictures that only one skin wears.
  Node* extras = w.CreateNode("SkinExtras", torso);
  // One order below the shoes, the lowest of the regular slots, so these large pictures lie behind
  // the whole body. They stay inactive until a skin wants them.
  Slot(w, extras, "Blaze", "skinExtraBlaze", {0.0f, 0.0f}, {2.2f, 2.2f}, o - 1)->SetActive(false);
  Slot(w, extras, "Frost", "skinExtraFrost", {0.0f, 0.0f}, {2.2f, 2.2f}, o - 1)->SetActive(false);
  // The racket in the hand is the figure's own racket node.
  if (body.racket) {
    // The racket gets order 26, between the shirt at 25 and the gloves at 27, so the glove is
    // drawn over the handle.
    body.racket->SetName("Racket");
    if (Sprite* r = body.racket->GetComponent<Sprite>()) r->order = o + 6;
  }
  // The stand-in pictures of the turning nodes give way to the slots.
  for (Node* n : {body.legs, body.torso, body.head}) ClearPlaceholder(n);
  // The name is matched exactly and only among flip's direct children, so the new Pants0 and
  // Pants1 slots keep their pictures.
  if (body.flip)
    for (const auto& child : body.flip->children())
      if (child->name() == "pants") ClearPlaceholder(child.get());
  if (body.torso)
    if (Node* glove = body.torso->FindDeep("glove")) ClearPlaceholder(glove);
  // The first bind ran before these nodes existed; without this one the figure would have no slots
  // to dress.
  m->BindSpriteSlots(m->node());
}

void SpecialsScene::Build(World& w, ScoreHandler* s, Movement* you, Movement* opponent) {
  // A missing controller or ball script also leaves out the bar, while the figures are still
  // built.
  if (s && s->Nodes().ballScript) {
    BuildBallLooks(w, s->Nodes());
    BuildBar(w, s->Nodes());
  }
  for (Movement* m : {you, opponent}) {
    if (!m) continue;
    BuildFigureEffects(w, m);
    BuildFigureSlots(w, m);
    // Has to follow BuildFigureSlots, because the looks go onto the slots bound there.
    m->ApplySkinLooks(0, 0);  // dressed in the first skin until a lineup says otherwise
  }
}
