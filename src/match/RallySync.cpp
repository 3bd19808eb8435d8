#include "match/RallySync.h"

#include <cmath>
#include <string>

#include "common/Log.h"
#include "common/Words.h"
#include "match/MatchNetwork.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"

namespace {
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
  if (!Inside(mainContact, kPlayingBoundX, kPlayingBoundY))
    return Refuse(call, "landing point outside the court");
  if (!Inside(curve, kCurveBound, kCurveBound)) return Refuse(call, "bend point out of range");
  if (!std::isfinite(speed) || speed == 0.0f || std::fabs(speed) > kMaxShotSpeed)
    return Refuse(call, "speed out of range");
  if (specialMove < 0 || specialMove >= score->ports().MoveCount())
    return Refuse(call, "unknown special move");
  if (powerLevel < kMinPowerLevel || powerLevel > kMaxPowerLevel)
    return Refuse(call, "power level out of range");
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
  score->EnteredHall();
  return true;
}
