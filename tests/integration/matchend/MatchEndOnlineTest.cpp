// The match end against the room service on loopback: a public match closes its connection with
// its own cause, which the disconnect handling passes over, and leaving a match disconnects
// without giving the fee back.
#include <gtest/gtest.h>

#include "MatchmakingWorld.h"
#include "RoomsTestKit.h"
#include "platform/engine/Node.h"

namespace {
class MatchEndOnlineTest : public ::testing::Test {
 protected:
  TestService service;
  RoomClientConfig config = service.ClientConfig();

  // A new player whose search ends with the bot (the connection is kept), the match started.
  void StartBotMatch(MatchmakingWorld& w) {
    w.settings()["botsAllowed"] = DataList{true, true};
    w.gm().screens().waitingScreen = w.game.world->CreateNode("waitingScreen");
    w.game.Frames(1);
    w.game.collection->LoadAmounts();  // the counters take the stored coins, as at sign-in
    w.gm().FindOpponent(false);
    ASSERT_TRUE(RunWorldsUntil(
        {&w}, [&] { return w.joins == 1; }, 20));
    ASSERT_TRUE(RunWorldsUntil(
        {&w}, [&] { return !w.gm().handshake().gameStartingPhase; }, 10));
    ASSERT_EQ(w.client->state(), ClientState::ConnectedToMaster);
    ASSERT_EQ(w.game.cloud->ReadAmount(DataManager::coinsKey), 250);  // hall 0's fee of 50
  }
};
}  // namespace

TEST_F(MatchEndOnlineTest, APublicMatchClosesItsConnectionAndStaysOnItsResults) {
  MatchmakingWorld w("winner", config);
  StartBotMatch(w);
  w.gm().OnGameEnd("You", 5, 2, 5, true);
  ASSERT_TRUE(RunWorldsUntil(
      {&w}, [&] { return w.client->state() == ClientState::Disconnected; }, 10));
  RunWorldsFrames({&w}, 60);
  // The reward sequence's own disconnect: the cause is cleared and nothing else happens; the
  // waiting screen keeps the results and the lobby follows.
  EXPECT_EQ(w.gm().matchEnd().customDisconnectCause, "");
  EXPECT_TRUE(w.gm().screens().waitingScreen->activeSelf());
  ASSERT_TRUE(RunWorldsUntil(
      {&w}, [&] { return w.gm().results().leaveButtonShown; }, 10));
  EXPECT_EQ(w.game.cloud->ReadAmount(DataManager::coinsKey), 350);
}

TEST_F(MatchEndOnlineTest, LeavingAMatchDisconnectsAndKeepsTheFee) {
  MatchmakingWorld w("leaver", config);
  StartBotMatch(w);
  w.gm().LeaveGame();
  ASSERT_TRUE(RunWorldsUntil(
      {&w}, [&] { return w.client->state() == ClientState::Disconnected; }, 10));
  RunWorldsFrames({&w}, 60);
  EXPECT_EQ(w.game.cloud->ReadAmount(DataManager::coinsKey), 250);
  EXPECT_EQ(w.gm().matchEnd().openBet, 50);  // the player's own disconnect gives nothing back
  EXPECT_EQ(w.gameEnds, 0);
}
