// The waiting screen after a match: the results strip of the meeting, the lobby's controls, the
// opponent leaving, and leaving or continuing to the menu.
#include <gtest/gtest.h>

#include "MatchEndWorld.h"
#include "protocol/RoomTypes.h"

TEST(LobbyTest, TheResultsStripShowsTheTenNewestResults) {
  MatchEndWorld w;
  GameManager& g = *w.game;
  const MatchResultsView& v = g.results();
  g.UpdateGameHistory("You");
  EXPECT_FALSE(v.gameHistoryShown);  // a single result shows no strip
  EXPECT_TRUE(v.gameHistoryDots[9].shown);

  // Twelve results, newest first: O, then Y and O alternating back to the first.
  for (int i = 0; i < 10; ++i) g.UpdateGameHistory(i % 2 ? "You" : "Opponent");
  g.UpdateGameHistory("Opponent");
  ASSERT_EQ(g.matchEnd().gameHistory.size(), 12u);
  EXPECT_TRUE(v.gameHistoryShown);
  for (int dot = 0; dot < 10; ++dot) {
    EXPECT_TRUE(v.gameHistoryDots[dot].shown) << dot;
    EXPECT_FLOAT_EQ(v.gameHistoryDots[dot].size, dot == 9 ? 18.0f : 15.0f) << dot;
  }
  EXPECT_EQ(v.gameHistoryDots[9].color, v.gameHistoryRedColor);   // the newest
  EXPECT_EQ(v.gameHistoryDots[8].color, v.gameHistoryBlueColor);  // the one before
  EXPECT_EQ(v.gameHistoryYourScores, "6");
  EXPECT_EQ(v.gameHistoryOpponentScores, "6");

  // Any other word only redraws; "Wipe" empties the strip.
  g.UpdateGameHistory("Redraw");
  EXPECT_EQ(g.matchEnd().gameHistory.size(), 12u);
  g.UpdateGameHistory("Wipe");
  EXPECT_TRUE(g.matchEnd().gameHistory.empty());
  EXPECT_EQ(g.matchEnd().gameHistoryYourWinCount + g.matchEnd().gameHistoryOpponentWintCount, 0);
  EXPECT_FALSE(v.gameHistoryShown);
  EXPECT_FALSE(v.gameHistoryDots[9].shown);
  EXPECT_EQ(v.gameHistoryYourScores, "");

  // Below ten results the counts are not written.
  for (int i = 0; i < 9; ++i) g.UpdateGameHistory("You");
  EXPECT_EQ(v.gameHistoryYourScores, "");
  EXPECT_FALSE(v.gameHistoryDots[0].shown);
}

TEST(LobbyTest, ThePublicLobbyAppearsAfterTheRewardsWithContinueAndLeave) {
  MatchEndWorld w;
  w.StartMatch();
  w.Play("OOOOO");
  const MatchResultsView& v = w.game->results();
  EXPECT_EQ(v.resultText, "0-5");
  EXPECT_TRUE(v.opponentAvatarWinnerShown);
  EXPECT_FALSE(v.leaveButtonShown);  // the rewards run first
  w.Settle();
  EXPECT_EQ(w.game->waitingParts().waitingScreenWaitingAnimator->GetInteger("State"), 4);
  EXPECT_TRUE(w.game->waitingParts().waitingScreenTopAnimator->node()->activeSelf());
  EXPECT_TRUE(v.leaveButtonShown);
  EXPECT_TRUE(v.continueButtonShown);
  EXPECT_FALSE(v.rematchButtonShown);
  EXPECT_FALSE(v.lobbyItemChangingShown);
  EXPECT_EQ(v.rematchText, "Rematch");

  EXPECT_TRUE(w.game->screens().waitingScreen->activeSelf());
  w.game->ContinueFromLobby();
  EXPECT_FALSE(w.game->screens().waitingScreen->activeSelf());
  EXPECT_TRUE(w.game->screens().menuUi->activeSelf());
  EXPECT_TRUE(w.game->matchEnd().gameHistory.empty());
}

TEST(LobbyTest, TheOpponentLeavingDuringTheMatchLetsThePlayerWin) {
  MatchEndWorld w;
  w.StartMatch();
  w.Play("OOO");
  w.game->OnPlayerLeftRoom(RoomPlayer{2, "Rival", "user-2"});
  EXPECT_TRUE(w.game->matchEnd().opponentLeft);
  EXPECT_TRUE(w.game->results().opponentLeftShown);
  ASSERT_EQ(w.gameEnds.size(), 1u);
  EXPECT_EQ(w.gameEnds[0].winner, "You");
  w.Settle();
  EXPECT_EQ(w.Coins(), 400);

  // While the pre-match sequence runs, that sequence decides the match when it ends.
  MatchEndWorld early;
  early.game->HandleStartGame(true, false, "Normal", true);
  early.backend->RunFor(1.0);
  ASSERT_TRUE(early.game->handshake().gameStartingPhase);
  ASSERT_TRUE(early.score->IsGameOn());
  early.game->OnPlayerLeftRoom(RoomPlayer{2, "Rival", "user-2"});
  EXPECT_TRUE(early.game->matchEnd().opponentLeft);
  EXPECT_TRUE(early.gameEnds.empty());
  ASSERT_TRUE(
      early.backend->RunUntil([&] { return !early.game->handshake().gameStartingPhase; }, 10.0));
  ASSERT_EQ(early.gameEnds.size(), 1u);
  EXPECT_EQ(early.gameEnds[0].winner, "You");
}

TEST(LobbyTest, TheFriendLeavingAPrivateLobbyClosesIt) {
  MatchEndWorld w;
  w.PlayMatch("YYYYY", true);
  w.game->results().rematchButtonShown = true;
  w.game->results().rematchButtonYourRequest = true;
  w.game->OnPlayerLeftRoom(RoomPlayer{2, "Friend", "user-2"});
  const MatchResultsView& v = w.game->results();
  EXPECT_FALSE(v.rematchButtonShown);
  EXPECT_TRUE(v.messageFromOpponentShown);
  EXPECT_EQ(v.messageFromOpponentText, "No thanks!");
  EXPECT_TRUE(v.opponentLeftShown);
  EXPECT_FALSE(w.game->screens().menuUi->activeSelf());
  w.backend->RunFor(2.5);
  EXPECT_FALSE(v.messageFromOpponentShown);
  EXPECT_TRUE(w.game->screens().menuUi->activeSelf());
  EXPECT_TRUE(w.game->matchEnd().gameHistory.empty());
}
