/*
 * Builds a court from the options, then steps it at a fixed 60 frames per second until the host
 * has counted a game end or the frame limit is reached. Play watches the score after each frame
 * and closes a rally's tally whenever the total changes. PlayFrames runs the same setup without
 * any tally.
 */
#include "match/HeadlessMatch.h"

#include <memory>

#include "common/Words.h"
#include "game/CourtPorts.h"
#include "game/LocalPlayerRecord.h"
#include "match/AutoPlayer.h"
#include "match/HeadlessCourtHost.h"
#include "match/MatchScene.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/World.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// The local player's record of the options.
LocalPlayerRecord RecordOf(const HeadlessMatch::Options& o) {
  LocalPlayerRecord record;
  record.winnings = o.winnings;
  record.gamesWon = o.gamesWon;
  record.gamesPlayed = o.gamesPlayed;
  record.currentWinStreak = o.winstreak;
  return record;
}

// A world with the court, the bot's inputs set and a normal match entered. The record and the
// host outlive the world, whose court asks them.
struct Court {
  // Members are destroyed in reverse order, so the backend goes before the world it refers to, and
  // the world before the record and host. Keep this order.
  LocalPlayerRecord record;
  std::unique_ptr<HeadlessCourtHost> host;
  World world;
  HeadlessBackend backend{world};
  MatchScene::Parts parts;
  AutoPlayer* player = nullptr;

  explicit Court(const HeadlessMatch::Options& o) : record(RecordOf(o)), world(o.seed) {
    // The host is made here rather than in the initializer list because it needs the random source
    // of the world, which is constructed after it.
    host = std::make_unique<HeadlessCourtHost>(world.random());
    host->currentHallIndex = o.hall;
    host->opponentTrophies = o.opponentTrophies;
    host->opponentName = std::string(words::kBot);
    CourtPorts ports;
    ports.host = host.get();
    ports.record = &record;
    parts = MatchScene::Build(world, ports);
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
  const HeadlessCourtHost& game = *court.host;
  Result result;
  result.seed = options_.seed;
  result.botDifficulty = court.parts.opponent->Bot().botDifficulty;
  // The limit is counted in frames, not wall time: 1800 game seconds is about 108,000 frames.
  long long limit = static_cast<long long>(options_.timeLimitSeconds / kFrame);
  int points = 0;
  // Holds who serves the current point. It is refreshed only after a rally is tallied, since the
  // turn may already have moved on when the score changes.
  bool youServe = score->Rally().servingTurn == words::kYou;
  bool struck = false;  // the serve of this point has been struck
  for (long long frame = 0; frame < limit && game.gameEndCount == 0; ++frame) {
    court.backend.RunFrames(1, kFrame);
    ++result.frames;
    // Latches for the rest of the point, because the ball may be back in hand by the frame the
    // score changes.
    if (!score->IsBallInHand()) struck = true;
    int scored = score->Rally().yourScore + score->Rally().opponentScore;
    if (scored == points) continue;
    // The rally that just ended: the server struck the first, third, ... ball.
    points = scored;
    // A point scored without the ball leaving the hand counts as zero hits, whatever the hit
    // counter says.
    int hits = struck ? score->GetHitCount() : 0;
    result.rallyHits.push_back(hits);
    // Hits alternate from the server, who gets the odd one: 5 hits give the server 3 and the
    // receiver 2.
    result.yourHits += youServe ? (hits + 1) / 2 : hits / 2;
    result.botHits += youServe ? hits / 2 : (hits + 1) / 2;
    youServe = score->Rally().servingTurn == words::kYou;
    struck = false;
  }
  // When the time limit stops the loop, ended is false and the winner stays empty, while the
  // scores still show the point reached.
  result.ended = game.gameEndCount > 0;
  result.winner = game.lastGameEnd.winner;
  result.yourScore = score->Rally().yourScore;
  result.opponentScore = score->Rally().opponentScore;
  result.gameSeconds = court.world.clock().time;
  return result;
}

long long HeadlessMatch::PlayFrames(long long frames) {
  Court court(options_);
  long long run = 0;
  for (; run < frames && court.host->gameEndCount == 0; ++run) court.backend.RunFrames(1, kFrame);
  return run;
}
