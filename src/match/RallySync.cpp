#include "match/RallySync.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "common/Court.h"
#include "common/Log.h"
#include "common/Words.h"
#include "game/CourtCatalogue.h"
#include "match/MatchNetwork.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "match/ShotLimits.h"

namespace {
// Values travel rounded to 2 decimals and are compared as 32-bit floats; each bound of a shot is
// widened by a little for that. The landing zones' edges are 2-decimal numbers, so a rounded
// point stays inside them: their margin covers float error only. A speed can be up to 0.005
// faster for its rounding.
constexpr float kPointMargin = 0.01f;
constexpr float kSpeedMargin = 0.01f;
constexpr float kSpeedMarginRatio = 0.001f;
// A hit carries the drawn ball, its bend was computed from the carrier: in the frame the ball
// bounces the two can lie a frame's step apart (under a unit at the fastest flights' pace).
constexpr float kBounceSlack = 3.0f;
// A serve or return of the other device comes a network trip after the moment it could be struck
// at the earliest there: once its own serve placement has shown the ball (it started no earlier
// than this device's, the point being run first on the side that lost it), or once this side's
// shot has bounced on its half (its ball is paced to reach the bounce with this device's). Both
// devices count game time in frames, so the two can part by a few frames of waits and steps;
// and by a stall of this device, whose frames never jump more than 0.1 s. What comes earlier
// than these allowances could not have been struck.
constexpr double kServeAllowance = 0.5;
constexpr float kReturnAllowance = 0.5f;
// Every stat total a lineup can reach, and well beyond: past some total a stat gives its whole
// effect and its multiplier stays put.
constexpr int kHighestStatTotal = 200;

bool Finite(Vec2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

bool Inside(Vec2 p, float boundX, float boundY) {
  return Finite(p) && std::fabs(p.x) <= boundX && std::fabs(p.y) <= boundY;
}

Vec2 RoundPoint(Vec2 p) {
  return {RallySync::RoundForWire(p.x), RallySync::RoundForWire(p.y)};
}

bool Refuse(std::string_view call, const std::string& why) {
  Log::Warning("****** Refused " + std::string(call) +
               " from the other device: " + std::string(why));
  return false;
}

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

std::string PointText(Vec2 p) {
  return "(" + Number(p.x) + ", " + Number(p.y) + ")";
}

// The strongest multiplier a stat can give the other player, whatever items it plays with.
float HighestModifier(const MatchPorts& ports, int stat) {
  float highest = 1.0f;
  for (int total = 0; total <= kHighestStatTotal; ++total)
    highest = std::max(highest, ports.StatModifier(stat, total));
  return highest;
}

// The length of the other player's special bar: its own move's hit requirement.
int OpponentBarLength() {
  const Movement* opponent = ScoreHandler::OpponentMovementScript();
  return CourtCatalogue::Shared().MoveHitReq(opponent ? opponent->Looks().selectedMove : -1);
}

// What the shot rules can produce: a landing point on the landing zone (every release is fixed
// onto it), a speed no faster than the fastest such shot, a serve's first bounce on the server's
// own landing zone and any other bend no farther than a gesture can take it.
std::optional<std::string> ShotFault(const ScoreHandler& score, const ShotLimits::Shot& shot,
                                     Vec2 curve, float speed) {
  const GameModeRules& rules = score.Setup().gameModeRules;
  const bool landed =
      rules.fixToTable
          ? ShotLimits::InLandingZone(shot.mainContact, words::kOpponent, kPointMargin)
          : Inside(shot.mainContact, RallySync::kPlayingBoundX, RallySync::kPlayingBoundY);
  if (!landed) return "landing point " + PointText(shot.mainContact) + " outside the landing zone";
  const MatchPorts& ports = score.ports();
  const float fastest = ShotLimits::FastestSpeed(shot, HighestModifier(ports, stats::kStrength));
  if (std::fabs(speed) > fastest * (1.0f + kSpeedMarginRatio) + kSpeedMargin)
    return "speed out of range: " + Number(std::fabs(speed)) + " where such a shot flies at most " +
           Number(fastest);
  if (!Finite(curve)) return "bend point out of range";
  if (shot.serve && rules.allowServes && rules.fixToTable) {
    if (!ShotLimits::InLandingZone(curve, words::kYou, kPointMargin))
      return "a serve's first bounce " + PointText(curve) + " outside the server's landing zone";
  } else if (!court::IsNoCurve(curve)) {
    const float farthest =
        ShotLimits::FarthestBend(shot, HighestModifier(ports, stats::kCurve), kBounceSlack);
    if (Vec2::Distance(curve, shot.ballPos) > farthest)
      return "bend point " + PointText(curve) + " farther from the ball than " + Number(farthest) +
             ", beyond any gesture";
  }
  return std::nullopt;
}

// Not before the ball can be on the other player's racket.
std::optional<std::string> TimingFault(const ScoreHandler& score, bool serve) {
  if (serve) {
    const double early = score.Peer().serveShownAt - score.time();
    if (early > kServeAllowance)
      return "a serve " + Number(static_cast<float>(early)) +
             " s before the ball can be in the server's hand";
  } else if (!score.HasHitMainContact()) {
    const float away = Vec2::Distance(score.GetMainContactPoint(), score.CarrierPosition());
    const float pace = score.Flight().carrierPace;
    if (pace <= 0.0f || away > pace * kReturnAllowance)
      return "a return before this side's shot could have reached it (" + Number(away) +
             " units short of its bounce)";
  }
  return std::nullopt;
}

// A special is of the other player's own move, once its bar could be full.
std::optional<std::string> SpecialFault(const ScoreHandler& score, const ShotLimits::Shot& shot) {
  if (!shot.special) return std::nullopt;
  if (!score.Setup().gameModeRules.allowSpecialShot) return "a special shot where none are allowed";
  const Movement* opponent = ScoreHandler::OpponentMovementScript();
  const int ownMove = opponent ? opponent->Looks().selectedMove : -1;
  if (shot.move != ownMove)
    return "a special of move " + std::to_string(shot.move) + ", not of its own move " +
           std::to_string(ownMove);
  const int bars = score.Peer().specialBars, length = OpponentBarLength();
  if (bars < length)
    return "a special with its bar not full (" + std::to_string(bars) + " of " +
           std::to_string(length) + " segments)";
  return std::nullopt;
}

MatchNetwork* Link() {
  MatchNetwork* link = MatchNetwork::instance;
  return link && link->InRoom() ? link : nullptr;
}
}  // namespace

float RallySync::RoundForWire(float value) {
  // nearbyint follows the default rounding mode: to nearest, halves to even.
  return static_cast<float>(std::nearbyint(static_cast<double>(value) * 100.0) / 100.0);
}

bool RallySync::InRoom() {
  return Link() != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Sending.

bool RallySync::ShareHits(Vec2 ballPos, Vec2 mainContact, Vec2 curve, float speed, int specialMove,
                          int powerLevel) {
  MatchNetwork* link = Link();
  if (!link) return false;
  return link->ShareHits(RoundPoint(ballPos), RoundPoint(mainContact), RoundPoint(curve),
                         RoundForWire(speed), specialMove, powerLevel);
}

bool RallySync::ShareMovement(Vec2 pos, int mode) {
  MatchNetwork* link = Link();
  ScoreHandler* score = ScoreHandler::instance;
  if (!link || !score || !score->Setup().playingOnline) return false;
  return link->ShareMovement(pos, mode);
}

bool RallySync::Score(std::string_view player) {
  MatchNetwork* link = Link();
  return link && link->Score(player);
}

bool RallySync::EnteredHall() {
  MatchNetwork* link = Link();
  return link && link->EnteredHall();
}

// ---------------------------------------------------------------------------------------------
// Receiving.

bool RallySync::ReceiveHits(Vec2 ballPos, Vec2 mainContact, Vec2 curve, float speed,
                            int specialMove, int powerLevel) {
  constexpr std::string_view call = "ShareHits";
  ScoreHandler* score = ScoreHandler::instance;
  if (!score || !score->IsGameOn()) return Refuse(call, "no match is running");
  if (!score->Setup().playingOnline || score->Setup().playingAgainstBot)
    return Refuse(call, "not a match against a person");
  if (score->IsItMyTurn()) return Refuse(call, "the ball is on this side");
  if (!Inside(ballPos, kPlayingBoundX, kPlayingBoundY))
    return Refuse(call, "ball position outside the court");
  if (!std::isfinite(speed) || speed == 0.0f) return Refuse(call, "speed out of range");
  if (specialMove < 0 || specialMove >= score->ports().MoveCount())
    return Refuse(call, "unknown special move");
  if (powerLevel < kMinPowerLevel || powerLevel > kMaxPowerLevel)
    return Refuse(call, "power level out of range");
  const Movement* opponent = ScoreHandler::OpponentMovementScript();
  ShotLimits::Shot shot;
  shot.ballPos = ballPos;
  shot.mainContact = mainContact;
  shot.serve = score->IsBallInHand();
  shot.special = speed < 0;
  shot.move = specialMove;
  shot.titan = opponent && opponent->States().characterTitan;
  std::optional<std::string> fault = ShotFault(*score, shot, curve, speed);
  if (!fault) fault = TimingFault(*score, shot.serve);
  if (!fault) fault = SpecialFault(*score, shot);
  if (fault) return Refuse(call, *fault);
  // Its normal hits fill its bar, a special empties it.
  PeerWatch& peer = score->Peer();
  if (shot.special)
    peer.specialBars = 0;
  else if (score->Setup().gameModeRules.allowSpecialShot)
    peer.specialBars = std::min(peer.specialBars + 1, OpponentBarLength());
  score->HandleBallHit(ballPos, mainContact, curve, speed, specialMove, powerLevel,
                       words::kOpponent);
  return true;
}

bool RallySync::ReceiveMovement(Vec2 pos, int mode) {
  constexpr std::string_view call = "ShareMovement";
  Movement* opponent = ScoreHandler::OpponentMovementScript();
  if (!opponent) return Refuse(call, "no opponent figure");
  if (!Inside(pos, kPlayingBoundX, kPlayingBoundY)) return Refuse(call, "target outside the court");
  if (mode != 0 && mode != 1) return Refuse(call, "unknown movement mode");
  opponent->ReceiveMovementPositionFromEnemy({pos.x, -pos.y}, mode);
  return true;
}

bool RallySync::ReceiveScore(std::string_view player, From from) {
  constexpr std::string_view call = "Score";
  ScoreHandler* score = ScoreHandler::instance;
  if (player != words::kMaster && player != words::kGuest) return Refuse(call, "unknown role");
  if (!score || !score->IsGameOn()) return Refuse(call, "no match is running");
  if (from == From::OtherDevice && player != score->LocalRole())
    return Refuse(call, "a point for its own side (" + std::string(player) +
                            "): it may only report the points lost on its side");
  score->Score(player);
  return true;
}

bool RallySync::ReceiveEnteredHall() {
  ScoreHandler* score = ScoreHandler::instance;
  if (!score) return Refuse("EnteredHall", "no match controller");
  if (score->IsMatchUnderWay())
    return Refuse("EnteredHall", "the match is under way: it entered the hall before its start");
  score->EnteredHall();
  return true;
}
