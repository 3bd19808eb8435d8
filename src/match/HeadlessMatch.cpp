#include "match/HeadlessMatch.h"

#include <memory>

#include "common/Words.h"
#include "flow/GameManager.h"
#include "match/AutoPlayer.h"
#include "match/BotLinks.h"
#include "match/MatchLinks.h"
#include "match/MatchScene.h"
#include "match/MatchSounds.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/World.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// A world with the court, the bot's inputs set and a normal match entered.
struct Court {
  World world;
  HeadlessBackend backend{world};
  MatchScene::Parts parts;
  AutoPlayer* player = nullptr;

  explicit Court(const HeadlessMatch::Options& o) : world(o.seed) {
    MatchLinks::Reset();
    BotLinks::Reset();
    MatchLinks::state().winnings = o.winnings;
    BotLinks::state().gamesWon = o.gamesWon;
    BotLinks::state().gamesPlayed = o.gamesPlayed;
    BotLinks::state().currentWinstreak = o.winstreak;
    ScoreHandler::lastWinner = false;
    parts = MatchScene::Build(world);
    parts.game->currentHallIndex = o.hall;
    parts.game->opponentTrophyAmount = o.opponentTrophies;
    parts.game->opponentName = std::string(words::kBot);
    player = world.CreateBehaviour<AutoPlayer>("autoPlayer", nullptr);
    player->skill = o.playerSkill;
    backend.RunFrames(1, kFrame);
    parts.score->OnEnterHall(words::kModeNormal, false, true, true, true);
  }
};
}  // namespace

HeadlessMatch::Result HeadlessMatch::Play() {
  Court court(options_);
  ScoreHandler* score = court.parts.score;
  GameManager* game = court.parts.game;
  Result result;
  result.seed = options_.seed;
  result.botDifficulty = court.parts.opponent->botDifficulty;
  long long limit = static_cast<long long>(options_.timeLimitSeconds / kFrame);
  int points = 0;
  bool youServe = score->servingTurn == words::kYou;
  bool struck = false;  // the serve of this point has been struck
  for (long long frame = 0; frame < limit && game->gameEndCount == 0; ++frame) {
    court.backend.RunFrames(1, kFrame);
    ++result.frames;
    if (!score->IsBallInHand()) struck = true;
    int scored = score->yourScore + score->opponentScore;
    if (scored == points) continue;
    // The rally that just ended: the server struck the first, third, ... ball.
    points = scored;
    int hits = struck ? score->GetHitCount() : 0;
    result.rallyHits.push_back(hits);
    result.yourHits += youServe ? (hits + 1) / 2 : hits / 2;
    result.botHits += youServe ? hits / 2 : (hits + 1) / 2;
    youServe = score->servingTurn == words::kYou;
    struck = false;
  }
  result.ended = game->gameEndCount > 0;
  result.winner = game->lastGameEnd.winner;
  result.yourScore = score->yourScore;
  result.opponentScore = score->opponentScore;
  result.gameSeconds = court.world.clock().time;
  return result;
}

long long HeadlessMatch::PlayFrames(long long frames) {
  Court court(options_);
  long long run = 0;
  for (; run < frames && court.parts.game->gameEndCount == 0; ++run)
    court.backend.RunFrames(1, kFrame);
  return run;
}
