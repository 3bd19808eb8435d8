// Finding an opponent between headless games with real room clients against the room service
// on loopback: public searches by hall, private codes, cancelling, the bot fallback, and what a
// lost connection tells the player.
#include <gtest/gtest.h>

#include "MatchmakingWorld.h"
#include "RoomsTestKit.h"

namespace {

bool InRoomAlone(MatchmakingWorld& w) {
  return w.client->room() && w.client->room()->playerCount() == 1;
}

class MatchmakingTest : public ::testing::Test {
 protected:
  TestService service;
  RoomClientConfig config = service.ClientConfig();
};

}  // namespace

TEST_F(MatchmakingTest, PlayersOfOneHallMeetAndPlayersOfDifferentHallsDoNot) {
  MatchmakingWorld a("a", config), b("b", config), c("c", config);
  // a opens a room of its level; b of the same hall joins it.
  a.gm().FindOpponent(false);
  EXPECT_EQ(a.gm().matchmakingView().matchmakingStatus, "Connecting..");
  EXPECT_TRUE(a.gm().IsConnecting());
  ASSERT_TRUE(RunWorldsUntil({&a}, [&] { return InRoomAlone(a); }));
  EXPECT_EQ(a.gm().matchmakingView().matchmakingStatus, "Waiting for opponent..");
  EXPECT_EQ(a.client->room()->customProperties.at("level"), NetValue(std::string("mmn000")));
  EXPECT_TRUE(a.gm().IsInRoom());
  EXPECT_TRUE(a.gm().IsMasterClient());

  b.gm().FindOpponent(false);
  ASSERT_TRUE(RunWorldsUntil({&a, &b}, [&] { return a.joins == 1 && b.joins == 1; }));
  EXPECT_EQ(a.RoomName(), b.RoomName());
  EXPECT_EQ(a.gm().matchmakingView().matchmakingStatus, "Opponent found");
  EXPECT_EQ(b.gm().matchmakingView().matchmakingStatus, "Opponent found");
  EXPECT_TRUE(a.gm().IsMasterClient());
  EXPECT_FALSE(b.gm().IsMasterClient());
  // The full room is closed to anyone else.
  EXPECT_TRUE(RunWorldsUntil({&a, &b}, [&] { return !a.client->room()->open; }));
  EXPECT_FALSE(a.gm().matchmaking().matchingBot);
  // The exchange before the match took over: each side learnt who the other is.
  EXPECT_TRUE(RunWorldsUntil(
      {&a, &b}, [&] { return a.gm().HasGotOpponentInfo() && b.gm().HasGotOpponentInfo(); }));
  EXPECT_EQ(a.gm().opponent().opponentName, "b");
  EXPECT_EQ(b.gm().opponent().opponentName, "a");

  // c searches in hall 1 (another ball speed and group): it finds no room of its level and
  // waits alone in its own, even while another room of hall 0 waits.
  MatchmakingWorld d("d", config);
  d.gm().FindOpponent(false);
  ASSERT_TRUE(RunWorldsUntil({&d}, [&] { return InRoomAlone(d); }));
  c.gm().SetCurrentLevel(1);
  EXPECT_EQ(c.gm().results().rematchCostText, "100<sprite=0>");
  c.gm().FindOpponent(false);
  ASSERT_TRUE(RunWorldsUntil({&a, &b, &c, &d}, [&] { return InRoomAlone(c); }));
  EXPECT_EQ(c.client->room()->customProperties.at("level"), NetValue(std::string("mmn210")));
  RunWorldsFrames({&a, &b, &c, &d}, 30);
  EXPECT_TRUE(InRoomAlone(c));
  EXPECT_TRUE(InRoomAlone(d));
  EXPECT_NE(c.RoomName(), d.RoomName());
  EXPECT_EQ(c.joins, 0);
  EXPECT_EQ(d.joins, 0);
}

TEST_F(MatchmakingTest, APrivateCodeIsJoinedByAFriendAndRefusedOnceTheRoomIsFull) {
  MatchmakingWorld host("host", config), friendOf("friend", config), late("late", config);
  host.gm().OpenPrivateGameScreen();
  host.gm().CreatePrivateRoom();
  ASSERT_TRUE(RunWorldsUntil({&host}, [&] { return InRoomAlone(host); }));
  // The code was made anew once the region was known: three letters and "D" for eu.
  std::string code = host.gm().matchmaking().codeGeneratingWantedCode;
  ASSERT_EQ(code.size(), 4u);
  EXPECT_EQ(code.back(), 'D');
  EXPECT_EQ(host.RoomName(), code);
  EXPECT_FALSE(host.client->room()->visible);
  EXPECT_EQ(host.gm().matchmakingView().matchmakingStatus, "Waiting for friend..");
  // The reveal effect ends on the real code, one character after every four flickers.
  ASSERT_TRUE(
      RunWorldsUntil({&host}, [&] { return host.gm().matchmakingView().codeText == code; }));

  // Malformed codes are cleared without a word and start nothing.
  for (const char* bad : {"ABCX", "ABC", ""}) {
    friendOf.gm().matchmakingView().codeInput = bad;
    friendOf.gm().JoinPrivateGame();
    EXPECT_TRUE(friendOf.gm().matchmakingView().codeInput.empty()) << bad;
    EXPECT_FALSE(friendOf.gm().IsConnecting()) << bad;
    EXPECT_EQ(friendOf.client->state(), ClientState::Disconnected) << bad;
  }

  std::string typed = code;
  for (char& ch : typed) ch = static_cast<char>(ch - 'A' + 'a');  // typed in lower case
  friendOf.gm().OpenPrivateGameScreen();
  friendOf.gm().matchmakingView().codeInput = typed;
  friendOf.gm().JoinPrivateGame();
  EXPECT_EQ(friendOf.gm().matchmakingView().matchmakingStatus, "Joining " + code + "..");
  ASSERT_TRUE(
      RunWorldsUntil({&host, &friendOf}, [&] { return host.joins == 1 && friendOf.joins == 1; }));
  EXPECT_EQ(friendOf.RoomName(), code);
  EXPECT_EQ(friendOf.gm().matchmakingView().matchmakingStatus, "Friend found");
  EXPECT_EQ(host.gm().matchmakingView().matchmakingStatus, "Opponent found");

  // A third player with the same code is refused: the room was closed once full.
  late.gm().OpenPrivateGameScreen();
  late.gm().matchmakingView().codeInput = code;
  late.gm().JoinPrivateGame();
  ASSERT_TRUE(RunWorldsUntil({&host, &friendOf, &late}, [&] {
    return late.gm().matchmakingView().matchmakingStatus == "Game not found";
  }));
  EXPECT_EQ(late.popUpText->text, "Game not found");
  EXPECT_TRUE(late.gm().matchmakingView().privateGameHolderShown);
  EXPECT_FALSE(late.gm().matchmakingView().joiningHolderShown);
  EXPECT_TRUE(late.gm().matchmakingView().codeInput.empty());
  EXPECT_EQ(late.disconnectScreens, 0);  // the player's own disconnect
  EXPECT_EQ(late.client->room(), nullptr);
  EXPECT_EQ(host.client->room()->playerCount(), 2);
}

TEST_F(MatchmakingTest, CancellingLeavesTheRoomUnlessAnOpponentHasJustArrived) {
  MatchmakingWorld a("a", config), b("b", config);
  a.gm().FindOpponent(false);
  ASSERT_TRUE(RunWorldsUntil({&a}, [&] { return InRoomAlone(a); }));
  a.gm().CancelSearch();
  a.gm().CancelSearch();  // a second press while the first runs does nothing
  ASSERT_TRUE(RunWorldsUntil({&a}, [&] {
    return a.client->state() == ClientState::Disconnected && !a.gm().matchmaking().cancellingSearch;
  }));
  EXPECT_FALSE(a.gm().IsConnecting());
  EXPECT_FALSE(a.gm().IsInRoom());
  EXPECT_EQ(a.disconnectScreens, 0);
  EXPECT_EQ(a.joins, 0);

  // The room a left is gone: b finds nothing and opens its own; a searches again and joins it.
  b.gm().FindOpponent(false);
  ASSERT_TRUE(RunWorldsUntil({&b}, [&] { return InRoomAlone(b); }));
  a.gm().FindOpponent(false);
  ASSERT_TRUE(RunWorldsUntil({&a, &b}, [&] { return b.joins == 1; }));
  // b cancels after a arrived: the room holds two after the wait, so the match goes on.
  b.gm().CancelSearch();
  RunWorldsFrames({&a, &b}, 90);
  EXPECT_FALSE(b.gm().matchmaking().cancellingSearch);
  EXPECT_EQ(b.RoomName(), a.RoomName());
  EXPECT_EQ(b.client->room()->playerCount(), 2);
}

TEST_F(MatchmakingTest, TheBotComesAfterTheTimerWhenNobodyComes) {
  // A player with fewer than two wins in a hall with bots gets one without joining any room.
  MatchmakingWorld fresh("fresh", config);
  fresh.settings()["botsAllowed"] = DataList{true, false};
  fresh.gm().FindOpponent(false);
  EXPECT_TRUE(fresh.gm().matchmaking().forcedBot);
  float timer = fresh.gm().matchmaking().matchBotTimerMax;
  EXPECT_GE(timer, 8.0f);
  EXPECT_LE(timer, 10.0f);
  double start = fresh.GameTime();
  ASSERT_TRUE(RunWorldsUntil(
      {&fresh}, [&] { return fresh.joins == 1; }, 20));
  double waited = fresh.GameTime() - start;
  EXPECT_GE(waited, timer);
  EXPECT_LE(waited, timer + 0.2);
  EXPECT_TRUE(fresh.gm().matchmaking().matchingBot);
  EXPECT_TRUE(fresh.gm().handshake().opponentIsBot);
  EXPECT_FALSE(fresh.gm().IsConnecting());
  EXPECT_EQ(fresh.client->room(), nullptr);

  // A seasoned player waits alone in a room; at the end the room is closed, and after 1.5 s
  // the bot is taken and the room left, the connection kept for the next search.
  MatchmakingWorld seasoned("seasoned", config);
  seasoned.settings()["botsAllowed"] = DataList{true};
  seasoned.settings()["botsTimerSecs"] = "1";
  seasoned.SetWins(5);
  seasoned.gm().FindOpponent(false);
  EXPECT_FALSE(seasoned.gm().matchmaking().forcedBot);
  EXPECT_GE(seasoned.gm().matchmaking().matchBotTimerMax, 1.0f);
  EXPECT_LE(seasoned.gm().matchmaking().matchBotTimerMax, 5.0f);
  ASSERT_TRUE(RunWorldsUntil({&seasoned}, [&] { return InRoomAlone(seasoned); }));
  ASSERT_TRUE(RunWorldsUntil(
      {&seasoned}, [&] { return seasoned.client->room() && !seasoned.client->room()->open; }, 20));
  EXPECT_EQ(seasoned.gm().matchmakingView().matchmakingStatus, "Starting soon..");
  EXPECT_FALSE(seasoned.client->room()->visible);
  EXPECT_EQ(seasoned.joins, 0);  // the 1.5 s for a late opponent
  ASSERT_TRUE(RunWorldsUntil({&seasoned}, [&] {
    return seasoned.joins == 1 && seasoned.client->state() == ClientState::ConnectedToMaster;
  }));
  EXPECT_TRUE(seasoned.gm().matchmaking().matchingBot);

  // No bot in a hall past the list: the search waits in its room.
  MatchmakingWorld hall1("hall1", config);
  hall1.settings()["botsAllowed"] = DataList{true};
  hall1.gm().SetCurrentLevel(1);
  hall1.gm().FindOpponent(false);
  EXPECT_FALSE(hall1.gm().matchmaking().botAllowed);
  ASSERT_TRUE(RunWorldsUntil({&hall1}, [&] { return InRoomAlone(hall1); }));
  // "botsForce" where no bots are allowed: no room and no bot; the search waits for a cancel.
  MatchmakingWorld forced("forced", config);
  forced.settings()["botsForce"] = "on";
  forced.gm().FindOpponent(false);
  EXPECT_TRUE(forced.gm().matchmaking().forcedBot);
  RunWorldsFrames({&hall1, &forced}, 60 * 20);
  EXPECT_EQ(hall1.joins, 0);
  EXPECT_TRUE(InRoomAlone(hall1));
  EXPECT_EQ(forced.joins, 0);
  EXPECT_EQ(forced.client->state(), ClientState::ConnectedToMaster);
  EXPECT_TRUE(forced.gm().IsConnecting());
  forced.gm().CancelSearch();
  ASSERT_TRUE(RunWorldsUntil({&forced},
                             [&] { return forced.client->state() == ClientState::Disconnected; }));
  EXPECT_FALSE(forced.gm().IsConnecting());
}

TEST_F(MatchmakingTest, ALostConnectionShowsItsCause) {
  // Nothing listens at the configured address: the connect fails.
  RoomClientConfig nowhere;
  nowhere.regions = {{"eu", "127.0.0.1", 9}};
  nowhere.connectSeconds = 0.3;
  MatchmakingWorld lonely("lonely", nowhere);
  lonely.gm().FindOpponent(false);
  ASSERT_TRUE(RunWorldsUntil({&lonely}, [&] { return lonely.disconnectScreens == 1; }));
  EXPECT_EQ(lonely.gm().matchmakingView().disconnectScreenReason, "Unable to connect");
  EXPECT_EQ(lonely.gm().matchmakingView().disconnectScreenReason2, "check your connection");
  EXPECT_EQ(lonely.gm().matchmakingView().matchmakingStatus, "--");
  EXPECT_FALSE(lonely.gm().IsConnecting());
  EXPECT_FALSE(lonely.gm().matchmakingView().cancelSearchShown);

  // A service that holds one player at most refuses the second as full.
  RoomServerConfig small;
  small.bindHost = "127.0.0.1";
  small.regions = {{"eu", 0, 1}};
  small.maxPlayers = 1;
  small.pollMilliseconds = 2;
  RoomServiceThread full(small, std::make_shared<TestTokens>());
  ASSERT_TRUE(full.Start());
  RoomClientConfig fullConfig;
  fullConfig.regions = full.endpoints();
  MatchmakingWorld first("first", fullConfig), second("second", fullConfig);
  first.gm().FindOpponent(false);
  ASSERT_TRUE(RunWorldsUntil({&first}, [&] { return InRoomAlone(first); }));
  second.gm().FindOpponent(false);
  ASSERT_TRUE(RunWorldsUntil({&first, &second}, [&] { return second.disconnectScreens == 1; }));
  EXPECT_EQ(second.gm().matchmakingView().disconnectScreenReason, "Servers are full");
  EXPECT_EQ(second.gm().matchmakingView().disconnectScreenReason2, "try again later");

  // The service going away under a player in a room ends the search without a screen.
  full.Stop();
  ASSERT_TRUE(RunWorldsUntil({&first}, [&] { return !first.gm().IsConnecting(); }));
  EXPECT_FALSE(first.gm().IsInRoom());
  EXPECT_EQ(first.disconnectScreens, 0);
}
