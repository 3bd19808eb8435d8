// The private match's screens against the room service in this process: the play section's
// "Play with a friend" opens the room screen, "Create room" shows the code, a friend (a bare
// room client) joins with it and the lobby shows both players; the friend's ready shows in its
// bubble, this player's Ready starts the match on the versus screen; a code of no room, or of a
// room that already holds two, is refused on the room screen with its reason.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "LobbyFriend.h"
#include "ScreensWorld.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiTextField.h"
#include "screens/KitButton.h"
#include "screens/account/ProfileScreen.h"
#include "screens/lobby/FriendLobbyPanel.h"
#include "screens/lobby/PrivateLobbyScreen.h"
#include "screens/lobby/PrivateRoomPanel.h"
#include "services/ProfileReader.h"

namespace {

class TokenAuth : public SignedInAuth {
 public:
  std::string AccessToken() const override { return "token-1"; }
};

class LobbyScreensTest : public ::testing::Test {
 protected:
  LobbyScreensTest() {
    rooms = StartEmbeddedRooms(std::make_shared<LobbyTokens>());
    if (!rooms) return;
    client = MakeEnetRoomClient(rooms->clientConfig);
    s.signIn = &tokenAuth;
    s.Build();
    client->AttachTo(s.world);
    s.game->SetRoomClient(client.get());
    Frames(1);
    s.SignIn(500, 150);
  }
  ~LobbyScreensTest() override {
    if (s.game) s.game->SetRoomClient(nullptr);
  }
  void Frames(int n) { backend.RunFrames(n, 1.0f / 60.0f); }
  bool RunUntil(const std::function<bool()>& done, double wallSeconds = 10.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frames(1);
      if (friendOf) friendOf->client->Service();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void Tap(const Node* node) {
    s.Tap(s.CanvasCenter(node), [this] { Frames(1); });
  }
  const PrivateLobbyScreen& lobby() const { return *s.screens->privateLobby; }

  std::optional<EmbeddedRooms> rooms;
  std::unique_ptr<RoomClient> client;
  std::unique_ptr<LobbyFriend> friendOf;
  TokenAuth tokenAuth;
  ScreensWorld s;
  HeadlessBackend backend{s.world};
};

TEST_F(LobbyScreensTest, AFriendJoinsByTheCodeAndBothReadyStartTheMatch) {
  ASSERT_TRUE(rooms.has_value());
  s.game->OpenPrivateGameScreen();
  Frames(2);
  ASSERT_EQ(s.screens->phase(), LobbyPhase::Private);
  const PrivateRoomPanel& room = *lobby().room;
  ASSERT_TRUE(room.create->node()->ActiveInHierarchy());
  EXPECT_TRUE(room.joinCard->ActiveInHierarchy());

  // Create room: the code settles on the screen, and the join card goes.
  Tap(room.create->node());
  ASSERT_TRUE(RunUntil([&] {
    const std::string& code = s.game->matchmaking().codeGeneratingWantedCode;
    return client->InRoom() && !code.empty() && room.code->text() == code;
  }));
  const std::string code = s.game->matchmaking().codeGeneratingWantedCode;
  EXPECT_TRUE(room.codeRow->ActiveInHierarchy());
  EXPECT_FALSE(room.joinCard->ActiveInHierarchy());
  EXPECT_EQ(room.status->text(), "Waiting for friend..");

  // The friend joins with it and tells who it is: the lobby shows both.
  friendOf = std::make_unique<LobbyFriend>(rooms->clientConfig);
  ASSERT_TRUE(RunUntil([&] { return friendOf->Join(code); }));
  ASSERT_TRUE(
      RunUntil([&] { return friendOf->client->InRoom() && s.game->AreBothPlayersConnected(); }));
  friendOf->ShareProfile();
  ASSERT_TRUE(RunUntil([&] { return s.game->HasGotOpponentInfo(); }));
  Frames(2);
  const FriendLobbyPanel& panel = *lobby().lobby;
  ASSERT_TRUE(panel.node()->ActiveInHierarchy());
  EXPECT_FALSE(room.node()->ActiveInHierarchy());
  EXPECT_EQ(panel.yourName->text(), "Ada");
  EXPECT_EQ(panel.friendName->text(), "Gus");
  EXPECT_TRUE(panel.ready->node()->ActiveInHierarchy());
  EXPECT_EQ(panel.readyLabel->text(), "Ready");
  EXPECT_FALSE(s.score->IsGameOn());

  // A card opens that player's profile: this player's own at once, the friend's read by the
  // friend's id (there is no player database here, so it says it found nobody).
  auto* reader = s.world.CreateBehaviour<ProfileReader>("Profiles", nullptr, *s.cloud);
  ProfileScreen* profile =
      ProfileScreen::Build(*s.canvas, *reader, {s.game, nullptr, s.screens->versus});
  Tap(panel.yourCard->node());
  ASSERT_TRUE(profile->popup->isOpen());
  EXPECT_EQ(profile->name->text(), "Ada");
  profile->popup->Close();
  Frames(30);
  Tap(panel.friendCard->node());
  ASSERT_TRUE(profile->popup->isOpen());
  EXPECT_FALSE(reader->profile().has_value());
  EXPECT_EQ(profile->loadingText->text(), "Couldn't find this player");
  profile->popup->Close();
  Frames(30);

  // The friend is ready: its bubble asks, its tick shows; this player's Ready starts the match.
  friendOf->PressReady(0);
  ASSERT_TRUE(RunUntil([&] { return panel.friendTick->activeSelf(); }));
  EXPECT_TRUE(panel.friendBubble.node->activeSelf());
  EXPECT_EQ(panel.friendBubble.text->text(), "Ready?");
  const int32_t coins = s.Coins();
  Tap(panel.ready->node());
  EXPECT_EQ(s.screens->phase(), LobbyPhase::Versus);
  EXPECT_EQ(s.Coins(), coins - 50);
  ASSERT_TRUE(
      RunUntil([&] { return s.score->IsGameOn() && s.screens->phase() == LobbyPhase::Hidden; }));
}

TEST_F(LobbyScreensTest, ACodeOfNoRoomOrOfAFullRoomIsRefusedOnTheRoomScreen) {
  ASSERT_TRUE(rooms.has_value());
  // Two others in an open room for two, "FULD" (D: the eu region).
  LobbyFriend first(rooms->clientConfig), second(rooms->clientConfig);
  RoomOptions options;
  options.maxPlayers = 2;
  options.visible = false;
  ASSERT_TRUE(RunUntil([&] {
    first.client->Service();
    return first.client->state() == ClientState::ConnectedToMaster;
  }));
  ASSERT_TRUE(first.client->CreateRoom("FULD", options));
  ASSERT_TRUE(RunUntil([&] {
    first.client->Service();
    second.client->Service();
    return first.client->InRoom() && second.Join("FULD");
  }));
  ASSERT_TRUE(RunUntil([&] {
    first.client->Service();
    second.client->Service();
    return second.client->InRoom();
  }));
  struct Case {
    const char* typed;
    const char* said;
  };
  for (const Case& c : {Case{"qqqd", "Game not found"}, Case{"fuld", "That room is full"}}) {
    SCOPED_TRACE(c.typed);
    s.game->OpenPrivateGameScreen();
    Frames(2);
    const PrivateRoomPanel& room = *lobby().room;
    room.codeInput->SetText(c.typed);
    Tap(room.join->node());
    ASSERT_TRUE(RunUntil([&] {
      first.client->Service();
      second.client->Service();
      return room.status->text() == c.said;
    }));
    EXPECT_TRUE(room.join->node()->ActiveInHierarchy());
    EXPECT_TRUE(room.create->node()->ActiveInHierarchy());
    EXPECT_EQ(s.screens->phase(), LobbyPhase::Private);
    ASSERT_TRUE(RunUntil([&] { return client->state() == ClientState::Disconnected; }));
  }
}

}  // namespace
