#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameWorld.h"
#include "common/Words.h"
#include "economy/LeaderboardManager.h"
#include "flow/GameManager.h"
#include "flow/TournamentManager.h"
#include "flow/TutorialManager.h"
#include "game/AudioManager.h"
#include "game/UtilitiesManager.h"
#include "match/ScoreHandler.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiLabel.h"
#include "screens/MainMenu.h"
#include "screens/Toast.h"
#include "screens/leagues/LeaderboardSection.h"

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

TEST(GameWorld, OfflineTheRealTutorialTournamentsAndBoardRunAndSayWhatNeedsAConnection) {
  // The quick match and the menus alike hand the flow controller the real parts.
  for (bool menus : {false, true}) {
    GameWorldOptions options{4};
    options.menus = menus;
    GameWorld game(options);
    HeadlessBackend backend(game.world());
    game.Build();
    backend.RunFrames(3, 1.0f / 60.0f);
    const FlowPorts& ports = game.game()->ports();
    ASSERT_NE(TutorialManager::instance, nullptr) << menus;
    ASSERT_NE(game.tournaments(), nullptr) << menus;
    ASSERT_NE(game.leaderboards(), nullptr) << menus;
    EXPECT_EQ(ports.tutorial, TutorialManager::instance) << menus;
    EXPECT_EQ(ports.tournaments, game.tournaments()) << menus;
    EXPECT_EQ(ports.leaderboards, game.leaderboards()) << menus;
    EXPECT_EQ(ports.minigames, game.game()) << menus;
    // No account to count them for: offline reports no analytics at all.
    EXPECT_EQ(ports.analytics, nullptr) << menus;
    EXPECT_EQ(game.score()->ports().ports().tournaments, game.tournaments()) << menus;

    // The board keeps nothing offline and has no last week to show.
    LeaderboardManager& boards = *game.leaderboards();
    EXPECT_TRUE(boards.NeedsConnection());
    EXPECT_FALSE(boards.CheckForLastWeeksResults());
    boards.OpenLastWeeksResults();
    EXPECT_FALSE(boards.lastWeekResultsShown);
    // Entering a tournament is refused: no stage, no search.
    TournamentManager& tournaments = *game.tournaments();
    tournaments.PlayTournament();
    EXPECT_EQ(tournaments.GetTournamentLevel(), 0);
    EXPECT_FALSE(tournaments.inTournament);
    EXPECT_FALSE(game.game()->IsConnecting());
    if (!menus) continue;

    // With the menus the player reads why: the toast, and the board's page.
    backend.RunFrames(2, 1.0f / 60.0f);
    ASSERT_TRUE(game.menuScreens().toast->node()->activeSelf());
    EXPECT_EQ(game.menuScreens().toast->shownText(), TournamentManager::kNeedsConnection);
    game.menu()->GoTo(MainMenu::kLeaderboard);
    backend.RunFrames(60, 1.0f / 60.0f);
    auto* section = game.menu()
                        ->Page(MainMenu::kLeaderboard)
                        ->Find("Leaderboard")
                        ->GetComponent<LeaderboardSection>();
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->notice->node()->activeSelf());
    EXPECT_EQ(section->notice->text(), LeaderboardManager::kNeedsConnection);
    EXPECT_FALSE(section->lastWeekButton->node()->activeSelf());
  }
}
