// Turning a released gesture into a shot: whether the swing counts, where the ball lands, how it
// bends and how fast it flies.
#include <array>
#include <cmath>

#include "common/Mathf.h"
#include "common/Words.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "match/ShotLimits.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Line.h"
#include "platform/engine/Node.h"

namespace {
bool IsMinigame(std::string_view mode) {
  return mode == words::kModeTargets || mode == words::kModeRobots || mode == words::kModeBagHunt;
}
}  // namespace

void Movement::ShotAttempt(Vec2 rawRelease) {
  ScoreHandler* score = scoreHandler;
  if (!score) return;
  bool tutorial = score->Setup().currentGameMode == words::kModeTutorial;
  bool super = shot_.shotType == "Super";
  // 1. The swing follows the gesture's side.
  if (handsState_ == 1) SetHands(11);
  if (handsState_ == 2) SetHands(22);
  // 2. The landing point.
  Vec2 m = swipe_.swipeEnd;
  const GameModeRules rules = Rules();
  if (rules.fixToTable) m = FixEntryToTable(m, words::kOpponent);
  // 3. The bend; a serve bounces on the own half first.
  bool serve = score->IsBallInHand();
  Vec2 k = CalculateCurvePoint(super, swipe_.swipeStart, rawRelease, swipe_.swipeMostExtreme);
  if (serve && rules.allowServes && rules.fixToTable) k = FixEntryToTable(k, words::kYou);
  // 4. A normal shot must go up the screen. The release point is compared as the finger left
  // it: once fixed to the far half of the table every landing point lies above the start.
  bool valid = super ? score->IsSpecialReady() : swipe_.swipeEnd.y >= swipe_.swipeStart.y;
  // 5. The tutorial's lessons.
  const MatchPorts& ports = Ports();
  if (tutorial) {
    const std::string& phase = ports.TutorialPhase();
    if (ports.TutorialShotBlocker()) return;
    if (phase == "Curve1" && shot_.swipeCurveIntensivity <= 1.25f) {
      ports.TutorialShotFailed(IsBallInRange() ? "NotEnoughCurve" : "OutOfRange");
      return;
    }
    if (phase == "Special4" && !super) {
      ports.TutorialShotFailed("NotSpecial");
      return;
    }
  }
  // 6. Whether the swing can meet the ball at all.
  bool hits = valid && score->IsBallInPlayingBounds() && score->IsBallShown() &&
              score->IsGameOn() && score->IsItMyTurn() &&
              (score->HasHitMainContact() || !rules.hasTable || serve);
  if (hits) {
    // 7. In reach it is a shot; out of reach a miss.
    bool inReach = IsBallInRange() || (tutorial && ports.TutorialPhase() == "Special4");
    if (inReach) {
      if (score->Effects().ballIsSpecial) {
        ports.AddToThisGamesData("Counters", 1);
        if (super) ports.AddToThisGamesData("SuperCounters", 1);
      }
      if (serve) ports.AddToThisGamesData("Serves", 1);
      float speed = CalculateHitSpeed();
      score->HandleBallHit(score->CarrierPosition(), m, k, speed, looks_.selectedMove,
                           shot_.powerLevel, words::kYou);
      Sounds().HitSwoosh(false);
      ports.AddToThisGamesData("Shots", 1);
      if (shot_.swipeCurveIntensivity > 1.75f) ports.AddToThisGamesData("Curve", 1);
      if (IsMinigame(score->Setup().currentGameMode)) ports.MinigameShotMade();
    } else {
      Sounds().HitSwoosh(true);
      score->HandleMissFeedback("Miss");
      if (tutorial) ports.TutorialShotFailed("OutOfRange");
    }
    return;
  }
  // 8. A swing at a ball that is near but not yet playable.
  if (!tutorial && IsBallInTooEarlyRange()) score->HandleMissFeedback("TooEarly");
}

Vec2 Movement::CalculateCurvePoint(bool super, Vec2 entryStart, Vec2 entryEnd, Vec2 entryExtreme) {
  ScoreHandler* score = scoreHandler;
  Vec2 s = entryStart, e = entryEnd, x = entryExtreme;
  // 1–2. The bot bends from its own side; landing points go onto the table.
  if (isBot) {
    x.y = std::max(x.y, 2.5f);
    x.x = mathf::Clamp(x.x, -5.5f, 5.5f);
  }
  const GameModeRules rules = Rules();
  if (rules.fixToTable) e = FixEntryToTable(e, isBot ? words::kYou : words::kOpponent);
  // 3. The sample holder at the ball, its local y pointing from the ball to the landing point.
  Vec2 b = score ? score->CarrierPosition() : Position();
  float rotation = std::atan2(b.y - e.y, b.x - e.x) * mathf::kRad2Deg + 90.0f;
  float r = rotation * mathf::kDeg2Rad;
  Vec2 xAxis{std::cos(r), std::sin(r)};
  Vec2 yAxis{-std::sin(r), std::cos(r)};
  // 4. The gesture's shape, stretched to start at the ball instead of at the finger. A gesture
  // that ends where it began has no length to stretch by: its shape is kept as drawn.
  float gestureLength = Vec2::Distance(s, e);
  float stretch = gestureLength > 0.00001f ? Vec2::Distance(b, e) / gestureLength : 1.0f;
  Vec2 xs = e + (x - e) * stretch;
  // 5. The drawn gesture and the samples along the stretched bend.
  if (!isBot && nodes_.gestureLine) {
    auto& pts = nodes_.gestureLine->points;
    pts.resize(20);
    for (int i = 0; i < 20; ++i)
      pts[static_cast<size_t>(i)] =
          ScoreHandler::QuadraticCurve(s, x, e, 0.05f * static_cast<float>(i));
  }
  std::array<Vec2, 20> curveSamples;
  for (int i = 0; i < 20; ++i) {
    Vec2 w = ScoreHandler::QuadraticCurve(b, xs, e, 0.05f * static_cast<float>(i));
    Vec2 d = w - b;
    curveSamples[static_cast<size_t>(i)] = {Vec2::Dot(d, xAxis), Vec2::Dot(d, yAxis)};
  }
  // 6. The sample farthest to the bend's side, or the one at 40 % when the bend is slight.
  int pick = -1;
  for (int i = 0; i < 20; ++i) {
    float lx = curveSamples[static_cast<size_t>(i)].x;
    if (x.x >= 0) {
      if (lx > 0 && (pick < 0 || lx > curveSamples[static_cast<size_t>(pick)].x)) pick = i;
    } else {
      if (lx < 0 && (pick < 0 || lx < curveSamples[static_cast<size_t>(pick)].x)) pick = i;
    }
  }
  if (pick < 0 || std::fabs(curveSamples[static_cast<size_t>(pick)].x) < 1.0f) pick = 8;
  Vec2 local = curveSamples[static_cast<size_t>(pick)];
  // 7. Bend strength: the curve stat, the distance behind the table, the special's factor.
  float moveFactor = super ? ShotLimits::MoveBendFactor(looks_.selectedMove) : 1.0f;
  local.x *= stats_.statsCurveBonus * (0.3f + 0.15f * GetYbonus()) * moveFactor;
  // 8. A nearly straight shot gets its control point on the line.
  if (std::fabs(local.x) < 0.5f) local.y = Vec2::Distance(e, b) / 1.7f;
  // 9. Strong bends cost speed.
  shot_.swipeCurveIntensivity = std::fabs(local.x);
  shot_.curveIntensivitySpeedDecreaserTest =
      std::max(1.0f - 0.8f * std::max(shot_.swipeCurveIntensivity - 2.0f, 0.0f) / 5.0f, 0.91f);
  // 10. Back onto the court; a serve's bend point stays on the hitter's half.
  Vec2 result = b + xAxis * local.x + yAxis * local.y;
  if (score && score->IsBallInHand() && rules.allowServes && rules.fixToTable)
    result = FixEntryToTable(result, isBot ? words::kOpponent : words::kYou);
  return result;
}

float Movement::CalculateHitSpeed() {
  ScoreHandler* score = scoreHandler;
  bool super = shot_.shotType == "Super";
  bool serve = score && score->IsBallInHand();
  // 1. The base: the special move's own speed, negative to mark a special.
  float a = ShotLimits::kNormalBaseSpeed;
  if (super) {
    const MatchPorts& ports = Ports();
    int maxLevel = ports.MoveMaxPotentialLevel(looks_.selectedMove);
    float c = maxLevel < 1
                  ? 1.0f
                  : 0.95f + 0.05f * static_cast<float>(ports.MoveLevel(looks_.selectedMove)) /
                                static_cast<float>(maxLevel);
    a = -(c * ShotLimits::MoveBaseSpeed(looks_.selectedMove));
    if (!isBot) {
      if (score) score->UsedSpecial();
      ports.AddToThisGamesData("Specials", 1);
    }
  }
  // 2. Power from how close to the body the ball is met.
  float carrierDistance = score ? Vec2::Distance(score->CarrierPosition(), Position()) : 0.0f;
  float q = stats_.range > 0 ? 1.0f - carrierDistance / stats_.range : 0.0f;
  float d;
  if (serve) {
    shot_.powerLevel = 3;
    d = 0.75f;
  } else if (q >= 0.75f) {
    shot_.powerLevel = 4;
    d = 0.98f;
  } else if (q >= 0.5f) {
    shot_.powerLevel = 3;
    d = 0.75f;
  } else if (q >= 0.25f) {
    shot_.powerLevel = 2;
    d = 0.5f;
  } else {
    shot_.powerLevel = 1;
    d = 0.25f;
  }
  // 3–4.
  float g = stats_.statsPowerBonus * shot_.curveIntensivitySpeedDecreaserTest *
            (serve ? a * 0.9f : a) * (1.3f + 0.3f * d);
  float speed;
  if (super) {
    speed = 0.9f * g * (0.9f + 0.03f * GetYbonus());
  } else {
    if (serve) g *= 0.9f;
    if (states_.characterTitan) g *= 1.5f;
    speed = 0.9f * g * (1.0f + 0.017f * GetYbonus());
  }
  // 5. The bot's easing is applied by the bot itself once it plays.
  // 6. A cursed ball weakens the return.
  if (score && score->Effects().ballIsCursed) speed *= super ? 0.65f : 0.8f;
  return speed;
}
