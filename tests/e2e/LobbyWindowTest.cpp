// The private match's screens in the real window (SDL's offscreen driver, in this process)
// against the room service in this process, at a phone's and a tall phone's shape: the room
// screen with a code being typed, the room made with its code, the lobby of both friends with
// the friend's ready in its bubble and a hall asked for, the lobby after a match, and the
// friend gone. Each picture is kept in the build tree (or TT_LOBBY_SHOTS) to be looked at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "LobbyFriend.h"
#include "ScreensWorld.h"
#include "platform/engine/ui/UiTextField.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "screens/lobby/PrivateLobbyScreen.h"
#include "screens/lobby/PrivateRoomPanel.h"

namespace {
std::filesystem::path ShotFolder() {
  const char* env = std::getenv("TT_LOBBY_SHOTS");
  std::filesystem::path folder = env && *env ? env : TT_SHOT_FOLDER;
  std::filesystem::create_directories(folder);
  return folder;
}

struct WindowShape {
  const char* name;
  int width, height;
};

class TokenAuth : public SignedInAuth {
 public:
  std::string AccessToken() const override { return "token-1"; }
};

class LobbyWindowTest : public ::testing::TestWithParam<WindowShape> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    rooms = StartEmbeddedRooms(std::make_shared<LobbyTokens>());
    ASSERT_TRUE(rooms.has_value());
    client = MakeEnetRoomClient(rooms->clientConfig);
    SdlWindow::Options options;
    options.width = GetParam().width;
    options.height = GetParam().height;
    options.software = true;
    options.artFolder = TT_ART_FOLDER;
    ASSERT_TRUE(window.Open(options));
    window.Attach(s.world);
    s.signIn = &tokenAuth;
    s.Build();
    client->AttachTo(s.world);
    s.game->SetRoomClient(client.get());
    Frames(1);
    s.SignIn(500, 150);
    // A trophy record that opens the second hall too: the lobby has halls to choose from.
    s.cloud->Write("Stats", DataMap{{"TrophyRecord", 150}});
    s.collection->LoadAmounts();
  }
  void TearDown() override {
    if (s.game) s.game->SetRoomClient(nullptr);
    window.Detach(s.world);
  }
  // Runs frames without drawing them (the software renderer is slow at a tall phone's size).
  void Frames(int n) {
    s.world.SetRenderer(nullptr);
    for (int i = 0; i < n; ++i) {
      window.PumpEvents(s.world);
      s.world.Step(1.0f / 60.0f);
      if (friendOf) friendOf->client->Service();
    }
    s.world.SetRenderer(&window.renderer());
  }
  bool RunUntil(const std::function<bool()>& done, double wallSeconds = 10.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void Save(const std::string& what) {
    window.PumpEvents(s.world);
    s.world.Step(1.0f / 60.0f);
    std::filesystem::path file =
        ShotFolder() / ("lobby_" + std::string(GetParam().name) + "_" + what + ".png");
    EXPECT_TRUE(window.SaveScreenshot(file)) << file;
  }

  std::optional<EmbeddedRooms> rooms;
  std::unique_ptr<RoomClient> client;
  std::unique_ptr<LobbyFriend> friendOf;
  TokenAuth tokenAuth;
  SdlWindow window;
  ScreensWorld s;
};

TEST_P(LobbyWindowTest, EveryLobbyScreenIsDrawnAndSaved) {
  GameManager& game = *s.game;
  game.OpenPrivateGameScreen();
  s.screens->privateLobby->room->codeInput->SetText("KQW");
  Frames(20);
  Save("room");

  game.CreatePrivateRoom();
  ASSERT_TRUE(RunUntil([&] {
    const std::string& code = game.matchmaking().codeGeneratingWantedCode;
    return client->InRoom() && !code.empty() && game.matchmakingView().codeText == code;
  }));
  Frames(10);
  Save("code");

  friendOf = std::make_unique<LobbyFriend>(rooms->clientConfig);
  const std::string code = game.matchmaking().codeGeneratingWantedCode;
  ASSERT_TRUE(RunUntil([&] { return friendOf->Join(code); }));
  ASSERT_TRUE(RunUntil([&] { return game.AreBothPlayersConnected(); }));
  friendOf->ShareProfile();
  ASSERT_TRUE(RunUntil([&] { return game.HasGotOpponentInfo(); }));
  friendOf->PressReady(0);
  ASSERT_TRUE(RunUntil([&] { return game.lobby().opponentRequestedRematch; }));
  Frames(10);
  Save("friend_ready");

  // A match played (the friend's side stays quiet), then the lobby with its rematch.
  game.RequestRematch();
  ASSERT_TRUE(RunUntil([&] { return s.score->IsGameOn(); }));
  Frames(60 * 6);
  for (int i = 0; i < 5 && s.score->IsGameOn(); ++i) {
    s.score->Score(s.score->LocalRole());
    Frames(1);
  }
  ASSERT_TRUE(RunUntil([&] { return game.results().rematchButtonShown; }, 30.0));
  game.LobbyMessage("HallRequest", 1, "Opponent");
  Frames(10);
  Save("rematch");

  // The friend leaves.
  friendOf->client->Disconnect();
  ASSERT_TRUE(RunUntil([&] { return game.results().opponentLeftShown; }));
  Frames(10);
  Save("friend_left");
}

INSTANTIATE_TEST_SUITE_P(Shapes, LobbyWindowTest,
                         ::testing::Values(WindowShape{"540x960", 540, 960},
                                           WindowShape{"1080x2340", 1080, 2340}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
