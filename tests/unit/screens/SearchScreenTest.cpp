// The waiting screen of a real search: the game's room client talks to the room service running
// in this process over loopback, and a finger on the canvas cancels the search.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "ScreensWorld.h"
#include "app/EmbeddedRooms.h"
#include "common/Log.h"
#include "economy/StoreManager.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/net/RoomClient.h"
#include "platform/net/enet/EnetRoomTransport.h"
#include "screens/ResultsScreen.h"
#include "screens/WaitingScreen.h"

namespace {

// Every token belongs to the test's one player.
class AnyToken : public TokenVerifier {
 public:
  std::optional<std::string> VerifyToken(const std::string&) override { return "player-1"; }
};

// The player, signed in with a token the room service checks.
class TokenAuth : public SignedInAuth {
 public:
  std::string AccessToken() const override { return "token-1"; }
};

// Counts the drawn texts (in the shown interface) that read a line.
int DrawnTexts(const Node& node, const std::string& line) {
  if (!node.activeSelf()) return 0;
  int count = 0;
  if (const Text* text = node.GetComponent<Text>(); text && text->text == line) ++count;
  for (const auto& child : node.children()) count += DrawnTexts(*child, line);
  return count;
}

class SearchScreenTest : public ::testing::Test {
 protected:
  SearchScreenTest() {
    rooms = StartEmbeddedRooms(std::make_shared<AnyToken>());
    if (!rooms) return;
    client = MakeEnetRoomClient(rooms->clientConfig);
    s.signIn = &tokenAuth;
    s.Build();
    client->AttachTo(s.world);
    s.game->SetRoomClient(client.get());
    Frames(1);
    s.SignIn();
  }
  ~SearchScreenTest() override {
    if (s.game) s.game->SetRoomClient(nullptr);
  }
  void Frames(int n) { backend.RunFrames(n, 1.0f / 60.0f); }
  // Runs frames with short real pauses (the room service answers over the network) until the
  // condition holds or the wall-clock limit passes.
  bool RunUntil(const std::function<bool()>& done, double wallSeconds = 10.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::optional<EmbeddedRooms> rooms;
  std::unique_ptr<RoomClient> client;  // outlives the world, whose controller listens to it
  TokenAuth tokenAuth;                 // outlives the cloud manager, which listens to it
  ScreensWorld s;
  HeadlessBackend backend{s.world};
};

TEST_F(SearchScreenTest, TheWaitingScreenShowsTheSearchOnceAndItsCancelStopsIt) {
  ASSERT_TRUE(rooms.has_value());
  // The menu's play button starts the search.
  s.game->SetCurrentLevel(0);
  s.game->FindOpponent(false);
  const WaitingScreen& waiting = *s.screens->waiting;
  const std::string alone = "Waiting for opponent..";
  ASSERT_TRUE(RunUntil([&] { return waiting.statusText->text() == alone; }));
  ASSERT_EQ(s.screens->phase(), LobbyPhase::Search);
  EXPECT_TRUE(client->InRoom());
  // The status line is drawn once, and the clock runs.
  EXPECT_EQ(DrawnTexts(s.world.uiRoot(), alone), 1);
  EXPECT_NE(waiting.levelText->text().find("entry 50"), std::string::npos);
  EXPECT_EQ(waiting.yourName->text(), "Ada");
  const std::string first = waiting.clockText->text();
  Frames(90);
  EXPECT_NE(waiting.clockText->text(), first);

  // Cancel stops the search: the room is left, the connection closed, the menu is back.
  ASSERT_TRUE(waiting.cancel->node()->ActiveInHierarchy());
  s.Tap(s.CanvasCenter(waiting.cancel->node()), [this] { Frames(1); });
  ASSERT_TRUE(RunUntil([&] {
    return !s.game->IsConnecting() && s.screens->phase() == LobbyPhase::Hidden &&
           client->state() == ClientState::Disconnected;
  }));
  EXPECT_FALSE(client->InRoom());
  EXPECT_TRUE(s.game->screens().menuUi->activeSelf());
  // Nobody is played later either.
  Frames(60 * 15);
  EXPECT_TRUE(s.joins.empty());
  EXPECT_EQ(s.screens->phase(), LobbyPhase::Hidden);
}

TEST_F(SearchScreenTest, TheBotComesAsTheFlowFallsBackAndPlayAgainSearchesAgainAfterTheMatch) {
  ASSERT_TRUE(rooms.has_value());
  // Bots are allowed in the first hall, and a player without wins gets one without waiting for
  // a room.
  s.cloud->settings["botsAllowed"] = DataValue(DataList{DataValue(true)});
  s.game->SetCurrentLevel(0);
  s.game->FindOpponent(false);
  ASSERT_TRUE(RunUntil([&] { return !s.joins.empty(); }, 20.0));
  EXPECT_TRUE(s.joins.front());
  EXPECT_EQ(s.screens->phase(), LobbyPhase::Versus);
  ASSERT_TRUE(
      RunUntil([&] { return s.score->IsGameOn() && s.screens->phase() == LobbyPhase::Hidden; }));
  for (int i = 0; i < 5 && s.score->IsGameOn(); ++i) {
    s.score->Score(s.score->LocalRole());
    Frames(1);
  }
  // The results, then a new search from "Play again" once the rewards are paid.
  ASSERT_TRUE(RunUntil([&] { return s.screens->results->buttons->ActiveInHierarchy(); }, 20.0));
  if (s.unlocks->screenOpen) s.unlocks->CloseUnlockScreen();
  s.Tap(s.CanvasCenter(s.screens->results->playAgain->node()), [this] { Frames(1); });
  if (s.unlocks->screenOpen) s.unlocks->CloseUnlockScreen();  // what the match opened, seen
  ASSERT_TRUE(RunUntil([&] { return s.joins.size() == 2; }, 20.0));
  EXPECT_TRUE(s.joins.back());
  EXPECT_EQ(s.ends.size(), 1u);
}

}  // namespace

TEST_F(SearchScreenTest, ASearchTheCoinsCannotPayStartsNotAndOffersCoinsForTheFee) {
  ASSERT_TRUE(rooms.has_value());
  s.SetAmounts(30, 150);
  LogCapture log;
  s.game->SetCurrentLevel(0);
  s.game->FindOpponent(false);
  EXPECT_FALSE(s.game->IsConnecting());
  EXPECT_EQ(s.screens->phase(), LobbyPhase::Hidden);
  // The refused spending is the fee taken away (50 coins), and the offers ask for what is short.
  EXPECT_TRUE(log.Contains("not enough Currency for 50"))
      << (log.lines().empty() ? "" : log.lines().back());
  ASSERT_NE(StoreManager::instance, nullptr);
  EXPECT_TRUE(StoreManager::instance->offersScreenShown);
  EXPECT_EQ(StoreManager::instance->offersTitle, "You're missing 20<sprite=0>");
}

TEST_F(SearchScreenTest, ASearchWhoseConnectionDropsGoesOnAgainstTheBot) {
  ASSERT_TRUE(rooms.has_value());
  // Bots are allowed, but a player with wins waits in a room for a long while first.
  s.cloud->settings["botsAllowed"] = DataValue(DataList{DataValue(true)});
  s.cloud->settings["botsTimerSecs"] = DataValue(int64_t{600});
  s.data->SetStats(DataManager::statsWinsKey, 5, false);
  s.game->SetCurrentLevel(0);
  s.game->FindOpponent(false);
  ASSERT_TRUE(RunUntil([&] { return client->InRoom(); }));
  // The service drops the player while it waits: the bot is played rather than a dead end.
  rooms->service->Stop();
  ASSERT_TRUE(RunUntil([&] { return !s.joins.empty(); }));
  EXPECT_TRUE(s.joins.front());
  EXPECT_FALSE(s.game->IsConnecting());
  EXPECT_EQ(s.screens->phase(), LobbyPhase::Versus);
  EXPECT_FALSE(s.game->screens().disconnectScreen->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return s.score->IsGameOn(); }));
}
