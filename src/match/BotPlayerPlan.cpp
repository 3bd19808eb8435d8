// The bot's plans: where to run for each kind of moment, with feints and extra steps, and the
// timed order in which the planned points become the figure's target.
#include <cmath>

#include "common/Mathf.h"
#include "common/Random.h"
#include "common/Words.h"
#include "match/BotPlayer.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"

namespace {
// The zero vector stands for "no point planned", so a point at exactly (0, 0) is dropped from the
// plan.
bool IsSet(Vec2 p) {
  return p.x != 0.0f || p.y != 0.0f;
}
}  // namespace

// Replaces the whole plan: it empties the list, draws up to three points for the given moment,
// then restarts BotMoveOrder to walk through them. Kinds that set botPhase also change what Brain
// does next, while "Random", "AfterHit" and "Chat" leave it as it was.
void BotPlayer::BotMovement(std::string_view move, bool playersSpecial, int specialMoveIndex) {
  if (!figure_.isBot) return;
  ScoreHandler* score = figure_.scoreHandler;
  if (!score) return;
  Random& rng = figure_.random();
  botNextMoves.clear();
  botNextMoveDelay = 0.03f;
  Vec2 toContact = score->Path().mainContacti - score->Path().currentCurvePoint;
  // Direction of the ball's run toward its main contact. It stays zero when the two points nearly
  // coincide, since there is no direction to normalize.
  Vec2 c = toContact.Magnitude() < 0.00001f ? Vec2{} : toContact.Normalized();
  Vec2 target, fake, second;

  if (move == "Cc") {
    // Frozen, stunned or shrunk: commit to one side and stay near the table.
    if (botPhase != "Cc") {
      // The side is chosen only on entering the phase, away from the ball's side except for a 30%
      // flip. Later "Cc" calls keep it, so the figure doesn't dither between sides.
      botCcPhaseCommittedSide = score->CarrierPosition().x > 0 ? "Left" : "Right";
      if (rng.Chance(0.3f))
        botCcPhaseCommittedSide = botCcPhaseCommittedSide == "Left" ? "Right" : "Left";
    }
    float x = rng.Range(1.0f, 2.0f);
    target = {botCcPhaseCommittedSide == "Left" ? -x : x, rng.Range(1.0f, 2.3f)};
    botNextMoveDelay = rng.Range(0.05f, 0.2f);
    botPhase = "Cc";
  } else if (move == "Serving") {
    target = score->CarrierPosition();
    botNextMoveDelay = rng.Range(0.5f, 1.5f);
    botPhase = "Serving";
  } else if (move == "Counter") {
    // Where the ball will cross the bot's area after its bounce.
    Vec2 m = score->Path().mainContacti;
    Vec2 first, last;
    int found = 0;
    // Samples the line every 0.2 units from the contact to 5.8 beyond it, keeping the first and
    // last points inside the opponent's area.
    for (int i = 0; i < 30; ++i) {
      Vec2 p = m + c * (0.2f * static_cast<float>(i));
      if (!Movement::IsEntryInPlayerArea(p, words::kOpponent)) continue;
      if (found == 0) first = p;
      last = p;
      ++found;
    }
    if (found >= 2) {
      // This radius both scatters the target and limits the reach in IsBallInBotRange, so a
      // sloppier bot strays further but may also hit from further away. At precision 0 it is 1.8
      // to 3.75, at precision 1 it is 0.9 to 1.875.
      botPrecisionRange = (3.0f - 1.5f * botBehaviourPrecision) * rng.Range(0.6f, 1.25f);
      if (playersSpecial) botPrecisionRange *= 2.0f;
      // The share of the stretch to go along before meeting the ball: 0.7 to 0.95 for a
      // table-player value of 0, and 0 to 0.55 for a value of 1.
      float k = rng.Range((1.0f - botBehaviourTablePlayer) * 0.7f,
                          0.95f - 0.4f * botBehaviourTablePlayer);
      if (playersSpecial && specialMoveIndex == 6 && rng.Chance(0.8f)) k = rng.Range(0.8f, 1.0f);
      if (playersSpecial && specialMoveIndex == 8) k = rng.Range(0.01f, 0.2f);
      Vec2 along = last - first;
      // The meeting point is at most one unit past the first: a stretch of 4 with k at 0.5 gives
      // 2, cut to 1.
      Vec2 meet = first + along.Normalized() * std::min(along.Magnitude() * k, 1.0f);
      target = RandomizeEntry(meet, botPrecisionRange);
    } else {
      // With fewer than two samples there is no stretch to measure, so the wide radius all but
      // lifts the reach limit.
      botPrecisionRange = 100.0f;
      target = m + c * rng.Range(2.0f, (1.0f - botBehaviourTablePlayer) * 6.0f + 1.5f);
    }
    // Extra steps and feints, more of them when the bot trails and before a planned miss.
    Vec2 extra;
    if (rng.Chance((1.0f - botBehaviourExtraMoves) * 0.35f))
      extra = target + Vec2{rng.Range(-3.0f, 3.0f), rng.Range(-3.0f, 3.0f)};
    // Percent chance of a feint. With an extra-moves value of 0.5 it starts at 10; the player
    // leading by two makes it 7, the bot leading by two makes it 13, and a planned miss then
    // triples it.
    float u = (1.0f - botBehaviourExtraMoves) * 20.0f;
    int lead = score->Rally().yourScore - score->Rally().opponentScore;
    if (lead > 0) u *= 1.0f - 0.15f * static_cast<float>(lead);
    if (lead < 0) u *= 1.0f + 0.15f * static_cast<float>(-lead);
    if (botWillMissNext) u *= 3.0f;
    if (rng.Range(0.0f, 100.0f) < u)
      fake = target + Vec2{rng.Range(-3.0f, 3.0f), rng.Range(-3.0f, 3.0f)};
    // The mirrored feint takes the place of the extra step, so at most two points come before the
    // real target.
    if (rng.Range(0.0f, 100.0f) < (playersSpecial ? 2.0f * u : u))
      second = {-target.x, target.y};
    else
      second = extra;
    botNextMoveDelay = rng.Range(0.04f, 0.1f);
    if (botPhase == "CornerCamp") botNextMoveDelay *= rng.Range(1.5f, 2.25f);
    botPhase = "Counter";
  } else if (move == "CornerCamp") {
    target = {rng.Range(1.75f, 2.1f), rng.Range(4.5f, 5.5f)};
    if (c.x >= 0.0f && rng.Range(0, 4) <= 2) target.x = -target.x;
    botNextMoveDelay = rng.Range(0.05f, 0.15f);
    botPhase = "CornerCamp";
  } else if (move == "Chat") {
    target = {rng.Range(-5.0f, 5.0f), 10.0f};
    botNextMoveDelay = rng.Range(0.15f, 0.2f);
  } else if (move == "CounterLate") {
    target = score->CarrierPosition() + Vec2{rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)};
    botNextMoveDelay = rng.Range(0.25f, 0.65f);
    botPhase = "CounterLate";
  } else if (move == "AfterHit") {
    target = {rng.Range(-2.0f, 2.0f), rng.Range(-2.0f, 2.0f) + 6.0f};
    botNextMoveDelay = rng.Range(0.05f, 0.2f);
  } else if (move == "Random") {
    if (botZikZaks <= 0) {
      botRandomMovementCooldown = rng.Range(0.4f, 1.5f);
      if (score->IsBallInHand())
        target = {rng.Range(-4.0f, 4.0f), rng.Range(-4.0f, 4.0f) + 3.0f};
      else
        target = figure_.Motion().opponentTargetPos +
                 Vec2{rng.Range(-3.0f, 3.0f), rng.Range(-3.0f, 3.0f)};
      if (rng.Chance(botBehaviourFidget * 0.4f)) {
        // The zigzag begins with the next "Random" call; this one still goes to the target drawn
        // above.
        botZikZaks = rng.Range(2, static_cast<int>(std::floor(botBehaviourFidget * 10.0f)) + 3);
        botZikZakX = rng.Range(2.0f, 4.0f);
        botZikZakY = rng.Range(4.5f, 7.0f);
        botZikZakTime = rng.Range(0.15f, 0.35f);
      }
    } else {
      botRandomMovementCooldown = rng.Range(botZikZakTime, botZikZakTime + 0.1f);
      // The parity of the remaining count picks the side, so a count of 3 runs left, right, left.
      target = {botZikZaks % 2 == 1 ? -botZikZakX : botZikZakX, botZikZakY};
      --botZikZaks;
    }
    // A planned miss overrides any wander or zigzag target and uses up one of the extra moves that
    // keep Brain calling for more.
    if (botWillMissNext) {
      --botWillMissExtraMoves;
      target = score->DrawnBallPosition() + Vec2{rng.Range(-2.0f, 2.0f), rng.Range(-2.0f, 2.0f)};
      botRandomMovementCooldown = rng.Range(0.2f, 0.7f);
    }
    // The opening wait set by SetUp applies once. It delays this move and also holds back the next
    // wander, which would otherwise replace the plan before it ran.
    if (botFirstMoveCooldown > 0.0f) {
      botRandomMovementCooldown = botFirstMoveCooldown;
      botNextMoveDelay = botFirstMoveCooldown;
      botFirstMoveCooldown = 0.0f;
    }
  }
  // Any other kind ("PlayerScored") plans no point and only cancels the running plan.

  // Reaction time: slower for a weak bot and for a beginner's bot.
  botNextMoveDelay += rng.Range(0.8f, 1.2f) * std::max(NoobCurveAt() * botBaseReactionTime, 0.1f);
  // The order matters: feints go first and the real target last, so the figure ends up there.
  for (Vec2 p : {fake, second, target})
    if (IsSet(p)) botNextMoves.push_back(p);
  figure_.StartSequence("BotMoveOrder", BotMoveOrder());
}

// The delay is waited before each point, not once per plan, so a plan of three points takes three
// delays to hand over its last.
Sequence BotPlayer::BotMoveOrder() {
  while (!botNextMoves.empty()) {
    co_await Wait(botNextMoveDelay);
    // BotMovement shares this list and can empty it during the wait, so it is checked again before
    // the front is read.
    if (botNextMoves.empty()) co_return;
    figure_.Motion().opponentTargetPos =
        Movement::FixEntryToPlayerArea(botNextMoves.front(), words::kOpponent);
    // Each new target restarts the swipe timer, and Brain won't hit until it passes the threshold.
    // At difficulty 0.5 that is 0.05 to 0.15 seconds, or 0.03 to 0.09 with a full special bar.
    botSwipeTimer = 0.0f;
    botSwipeTimerTreshold = figure_.random().Range(0.0f, (1.0f - botDifficulty) * 0.2f) + 0.05f;
    if (botSpecialBar >= botSpecialBarMax) botSwipeTimerTreshold *= 0.6f;
    botNextMoves.erase(botNextMoves.begin());
  }
}
