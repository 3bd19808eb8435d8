// The bot's strength and personality, its per-frame brain, its shot and its answers to hits,
// points and serves.
#include "match/BotPlayer.h"

#include <cmath>

#include "common/Mathf.h"
#include "common/Random.h"
#include "common/Words.h"
#include "game/AnimationCurve.h"
#include "game/CurveLibrary.h"
#include "game/PlayerRecord.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"

namespace {
// How much a weak bot eases its shots and its blocking of specials, when the remote settings do
// not say.
constexpr double kEaserFallback = 0.05;

// The nearest integer, halves going to the even one.
int NearestInt(float v) {
  return static_cast<int>(std::nearbyint(v));
}

// The match controller's weak-bot and miss curves; both fall from a weak, error-prone bot at 0
// to a strong one at 1.
const AnimationCurve& NoobBotCurve(const ScoreHandler* score) {
  if (score && score->Curves().noobBotCurve) return *score->Curves().noobBotCurve;
  return CurveLibrary::Shared().Get("noobBotCurve", 0.5f);
}
const AnimationCurve& BotMissCurve(const ScoreHandler* score) {
  if (score && score->Curves().botMissCurve) return *score->Curves().botMissCurve;
  return CurveLibrary::Shared().Get("botMissCurve", 0.5f);
}
}  // namespace

float BotPlayer::NoobCurveAt() const {
  return NoobBotCurve(figure_.scoreHandler).Evaluate(botDifficulty);
}

// ---------------------------------------------------------------------------------------------
// Set-up.

void BotPlayer::UpdateBotBehaviour() {
  Random& rng = figure_.random();
  // 1. The player's record.
  const MatchPorts& ports = figure_.Ports();
  int64_t winnings = ports.PlayerStat(PlayerRecord::kWinnings);
  int64_t wins = ports.PlayerStat(PlayerRecord::kGamesWon);
  int64_t games = ports.PlayerStat(PlayerRecord::kGamesPlayed);
  // The streak kept in the player's record is the one before this match.
  int64_t streak = ports.PlayerStat(PlayerRecord::kCurrentWinStreak);
  botFirstGameLossActive = winnings == 0;
  botStarterEaser = std::max(1.0f - 0.25f * static_cast<float>(wins), 0.0f);

  // 2. Difficulty: the opponent's trophies, a winning streak and the win rate of a seasoned
  // player, at least the hall's floor. A record without games played has no win rate to add.
  float w = mathf::Clamp(static_cast<float>(wins) / 10.0f, 0.0f, 1.0f);
  float difficulty = static_cast<float>(ports.OpponentTrophies()) / 400.0f +
                     std::min(w * static_cast<float>(static_cast<int>(streak)) * 0.15f, 0.5f);
  if (games > 0) difficulty += w * (static_cast<float>(wins) / static_cast<float>(games) - 0.5f);
  difficulty = std::max(difficulty, 0.2f * static_cast<float>(ports.CurrentHall()));
  botDifficulty = mathf::Clamp(difficulty, 0.02f, 1.0f);

  // 3. Personality for this match.
  float d = botDifficulty;
  float h = d / 2.0f;
  botBehaviourCurve = rng.Range(1.99f * h, d);
  botBehaviourChat = rng.Range(0.1f, 1.0f);
  botBehaviourSpecials = rng.Range(h, d);
  botBehaviourCentering = rng.Range(h, d);
  botBehaviourReaction = rng.Range(1.5f * h, d);
  botBehaviourFidget = rng.Range(1.5f * h, d);
  botBehaviourPrecision = rng.Range(1.5f * h, d);
  botBehaviourExtraMoves = rng.Range(1.5f * h, d);
  botBehaviourCornerCamper = rng.Range(1.5f * h, d);
  botBehaviourTablePlayer = rng.Range(1.5f * h, d);

  // 4–5. Planned misses.
  botWillMissNext = false;
  hitsSinceLastForcedMiss = 0;
  forcedMissTreshold = std::max(NearestInt(10.0f * d) + 1, 2);
  botForcedFailHitCount =
      botStarterEaser == 0.0f ? 1000 : NearestInt((1.0f - botStarterEaser) * 6.0f + 3.0f);

  // 6–7. Special blocking and reactions; a weak bot also reaches less far.
  float noob = NoobCurveAt();
  botBlockSpecialMoveLikeliness =
      static_cast<float>(ports.RemoteNumber("botSpecEaser", kEaserFallback)) * noob;
  botBaseReactionTime =
      std::max((botStarterEaser * 0.4f + 0.35f) * (1.0f - botBehaviourReaction), 0.1f);
  botRangeFactor = 1.0f - 0.5f * noob;
}

void BotPlayer::SetUp() {
  UpdateBotBehaviour();
  if (ScoreHandler* score = figure_.scoreHandler) score->Rally().botHitDelayed = false;
  figure_.StopSequence("DelayedBotHit");
  botSwipeTimer = 0.0f;
  botSwipeTimerTreshold = 0.0f;
  botSpecialBar = 0;
  botPrecisionRange = 100.0f;
  botPhase = "Idle";
  botFirstMoveCooldown = figure_.random().Range(4.0f, 6.0f);
  BotMovement("Random");
}

// ---------------------------------------------------------------------------------------------
// Reach and timing helpers.

bool BotPlayer::IsBallInBotRange() const {
  ScoreHandler* score = figure_.scoreHandler;
  if (!score) return false;
  if (score->CarrierPosition().y > figure_.Position().y) return true;
  if (figure_.States().characterStunned || figure_.States().characterFrozen ||
      figure_.States().characterShrunk)
    return true;
  return Vec2::Distance(score->DrawnBallPosition(), figure_.Position()) <= botPrecisionRange;
}

Vec2 BotPlayer::RandomizeEntry(Vec2 entry, float amount) {
  float dx = figure_.random().Range(-amount, amount);
  float dy = figure_.random().Range(-amount, amount);
  return {entry.x + dx, entry.y + dy};
}

Sequence BotPlayer::DelayedBotHit(Vec2 ballPos, Vec2 mainContact, Vec2 curve, float speed,
                                  int specialMove, int powerLevel, std::string sender) {
  ScoreHandler* score = figure_.scoreHandler;
  if (!score) co_return;
  score->Rally().botHitDelayed = true;
  Random& rng = figure_.random();
  float wait = rng.Range(0.05f, 0.2f);
  if (rng.Chance(0.05f)) {
    wait *= rng.Range(1.0f, 2.0f);
    if (rng.Chance(0.05f)) wait *= rng.Range(1.0f, 2.0f);
  }
  co_await Wait(wait);
  score->Rally().botHitDelayed = false;
  // A point or the end of the match in between takes the ball away from the bot.
  if (!score->IsGameOn() || score->IsItMyTurn()) co_return;
  score->HandleBallHit(ballPos, mainContact, curve, speed, specialMove, powerLevel, sender);
}

// ---------------------------------------------------------------------------------------------
// The per-frame brain.

void BotPlayer::Brain(float dt) {
  ScoreHandler* score = figure_.scoreHandler;
  if (!score) return;
  // 1.
  botSwipeTimer += dt;
  // 2. Idle wandering, and the wandering of a bot that has decided to miss.
  if (botPhase == "Idle" || (botWillMissNext && botWillMissExtraMoves > 0)) {
    float before = botRandomMovementCooldown;
    botRandomMovementCooldown -= dt;
    if (before >= 0.0f && botRandomMovementCooldown < 0.0f) BotMovement("Random");
  }
  // 3. The ball has got behind the bot.
  if (botPhase == "Counter" && score->CarrierPosition().y > figure_.Position().y + 1.0f)
    BotMovement("CounterLate");
  // 4.
  bool playable = score->HasHitMainContact() || score->IsBallInHand();
  if (playable) botCooldownAfterTableHit -= dt;
  // 5. Whether to hit now, and with the special.
  if (botCooldownAfterTableHit > 0.0f || botSwipeTimer < botSwipeTimerTreshold) return;
  figure_.Shot().shotType = "Normal";
  if (botSwipeTimer > botSwipeTimerTreshold + 0.36f && botSpecialBar >= botSpecialBarMax) {
    float chance = (botBehaviourSpecials * 25.0f + 60.0f) * (1.0f - botBlockSpecialMoveLikeliness);
    if (figure_.random().Range(0.0f, 100.0f) < chance) figure_.Shot().shotType = "Super";
  }
  bool hits = !score->Rally().botHitDelayed && score->IsBallInPlayingBounds() &&
              score->IsBallShown() && score->IsGameOn() && !score->IsItMyTurn() && playable &&
              figure_.IsBallInRange() && IsBallInBotRange() && !botWillMissNext;
  if (hits) Shot();
}

void BotPlayer::Shot() {
  ScoreHandler* score = figure_.scoreHandler;
  Random& rng = figure_.random();
  bool super = figure_.Shot().shotType == "Super";
  // 6. Aim at the player's end of the table, most often into a corner.
  Vec2 s{0.0f, 5.0f};
  Vec2 aim{0.0f, -5.0f};
  if (rng.Chance(0.8f))
    aim.x = rng.Chance(0.5f) ? 5.0f : -5.0f;
  else
    aim.x = rng.Range(-2.0f, 2.0f);
  Vec2 m = figure_.FixEntryToTable(aim, words::kYou);
  // The bend, sized by the bot's taste for curves.
  float bend = rng.Range(0.75f * 20.0f * botBehaviourCurve, 20.0f * botBehaviourCurve);
  if (rng.Chance(0.5f)) bend = -bend;
  bend *= 2.0f;
  Vec2 v = (m - s).Normalized();
  Vec2 n = Vec2::Perpendicular(v);
  Vec2 x = s + v * (0.5f * Vec2::Distance(m, s)) + n * bend;
  Vec2 k = figure_.CalculateCurvePoint(super, s, m, x);
  // A weak bot and a beginner's bot strike softer.
  float speed = figure_.CalculateHitSpeed();
  float easer = static_cast<float>(figure_.Ports().RemoteNumber("botEaser", kEaserFallback));
  speed *= 1.0f - easer * NoobCurveAt();
  speed *= 1.0f - 0.1f * botStarterEaser;
  figure_.StartSequence("DelayedBotHit",
                        DelayedBotHit(score->CarrierPosition(), m, k, speed,
                                      figure_.Looks().selectedMove, 0, std::string(words::kBot)));
  if (super)
    botSpecialBar = 0;
  else
    ++botSpecialBar;
  botPhase = "Idle";
  figure_.Shot().shotType = "Normal";
}

// ---------------------------------------------------------------------------------------------
// Hooks.

void BotPlayer::OnHit(bool special, int specialIndex, std::string_view sender) {
  ScoreHandler* score = figure_.scoreHandler;
  if (!score) return;
  Random& rng = figure_.random();
  ++hitsSinceLastForcedMiss;
  if (sender == words::kBot) {
    if (rng.Chance(botBehaviourCentering * 0.5f)) BotMovement("AfterHit");
    if (rng.Chance(botBehaviourCornerCamper * 0.5f)) BotMovement("CornerCamp");
    if (figure_.States().characterStunned || figure_.States().characterShrunk ||
        figure_.States().characterFrozen)
      BotMovement("Cc");
    return;
  }
  if (sender != words::kYou) return;
  botCooldownAfterTableHit = 0.1f;
  // Whether to let this ball go: now and then once enough balls were returned, more often in
  // long rallies and against a special, and at random once a beginner's rally runs long.
  float m = BotMissCurve(score).Evaluate(botDifficulty);
  int rally = score->GetHitCount();
  float chance = (special ? 30.0f : 15.0f) * m + 0.05f * static_cast<float>(rally);
  botWillMissNext =
      hitsSinceLastForcedMiss >= forcedMissTreshold && rng.Range(0.0f, 100.0f) < chance;
  if (rally > botForcedFailHitCount && rng.Chance(1.0f / 3.0f)) botWillMissNext = true;
  // The score steers it: never while the player leads by two, always for a player who has
  // never won anything unless he leads by one.
  int lead = score->Rally().yourScore - score->Rally().opponentScore;
  if (lead > 1)
    botWillMissNext = false;
  else if (lead != 1 && botFirstGameLossActive)
    botWillMissNext = true;
  if (botWillMissNext) {
    botWillMissExtraMoves = rng.Range(0, 3);
    hitsSinceLastForcedMiss = 0;
  }
  BotMovement("Counter", special, specialIndex);
}

void BotPlayer::OnScored(std::string_view player, bool special) {
  botWillMissNext = false;
  // The rally is over: a hit still on its way is dropped, and the bot idles until the serve.
  figure_.StopSequence("DelayedBotHit");
  if (ScoreHandler* score = figure_.scoreHandler) score->Rally().botHitDelayed = false;
  botPhase = "Idle";
  if (player == words::kOpponent) {
    BotMovement("Random");
    return;
  }
  if (player != words::kYou) return;
  BotMovement("PlayerScored");
  float chance = (special ? 33.25f : 25.0f) * botBehaviourChat;
  if (figure_.random().Range(0.0f, 100.0f) < chance) {
    BotMovement("Chat");
    figure_.Ports().MessageFromBot("PlayerScored");
  }
}

void BotPlayer::OnServingStarts() {
  ScoreHandler* score = figure_.scoreHandler;
  if (!score) return;
  botCooldownAfterTableHit = figure_.random().Range(0.5f, 1.5f);
  BotMovement(score->Rally().servingTurn == words::kYou ? "Random" : "Serving");
}
