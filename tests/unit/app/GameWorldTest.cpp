#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameWorld.h"
#include "common/Words.h"
#include "flow/GameManager.h"
#include "game/AudioManager.h"
#include "game/UtilitiesManager.h"
#include "match/ScoreHandler.h"
#include "platform/engine/HeadlessBackend.h"

namespace {

// The game as the window builds it when playing offline, on the headless backend.
struct OfflineGame {
  explicit OfflineGame(uint64_t seed, int64_t winnings = 0) : game(GameWorldOptions{seed}) {
    game.offlineRecord().winnings = winnings;
    backend = std::make_unique<HeadlessBackend>(game.world());
    game.Build();
  }
  GameWorld game;
  std::unique_ptr<HeadlessBackend> backend;
};

// What a few seconds of the offline quick match leave behind.
std::vector<std::string> PlayAWhile(uint64_t seed) {
  OfflineGame g(seed);
  int gameEnds = 0;
  Connection counted = g.game.game()->gameEnded.Connect([&](const GameEnd&) { ++gameEnds; });
  g.backend->RunFrames(900, 1.0f / 60.0f);
  ScoreHandler& score = *g.game.score();
  return {g.game.game()->opponent().opponentName, score.Rally().servingTurn,
          std::to_string(score.Rally().yourScore), std::to_string(score.Rally().opponentScore),
          std::to_string(gameEnds)};
}

}  // namespace

TEST(GameWorld, TwoWorldsBuiltOneAfterTheOtherPlayTheSameAndLeaveNothingBehind) {
  const std::vector<std::string> first = PlayAWhile(9);
  EXPECT_EQ(GameManager::instance, nullptr);
  EXPECT_EQ(ScoreHandler::instance, nullptr);
  EXPECT_EQ(UtilitiesManager::instance, nullptr);
  EXPECT_EQ(AudioManager::instance, nullptr);
  EXPECT_EQ(PlayAWhile(9), first);
}

TEST(GameWorld, TheOpponentsNameGoesThroughTheWordFilterOfTheGamesOwnWiring) {
  OfflineGame g(3);
  g.backend->RunFrames(5, 1.0f / 60.0f);
  GameManager& game = *g.game.game();
  // The bot has a made-up nickname, not a placeholder.
  EXPECT_NE(game.opponent().opponentName, "");
  EXPECT_NE(game.opponent().opponentName, "Bot");
  struct Case {
    const char* sent;
    const char* shown;
  } cases[] = {{"Marta", "Marta"}, {"shithead", "Opponent"}, {"a<b>", "Opponent"}};
  for (const Case& c : cases) {
    game.SharePlayerInformation(0, "user-rival", c.sent, 0, 0, 0);  // as it arrives
    EXPECT_EQ(game.GetPlayerInfo(words::kOpponent, words::kInfoName).ToText(), c.shown) << c.sent;
  }
}

TEST(GameWorld, AgainstTheBotAPlayerWhoHasWonBeforeDoesNotAlwaysServeFirst) {
  // A player who has never won anything always serves first; one with winnings serves first
  // about half of the time.
  int botServes = 0, botServesToNewcomer = 0;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    OfflineGame winner(seed, 3);
    winner.backend->RunFrames(2, 1.0f / 60.0f);
    if (winner.game.score()->Rally().servingTurn == words::kOpponent) ++botServes;
  }
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    OfflineGame newcomer(seed, 0);
    newcomer.backend->RunFrames(2, 1.0f / 60.0f);
    if (newcomer.game.score()->Rally().servingTurn == words::kOpponent) ++botServesToNewcomer;
  }
  EXPECT_GT(botServes, 0);
  EXPECT_LT(botServes, 12);
  EXPECT_EQ(botServesToNewcomer, 0);
}
