// Two players meet through one real tabletide-server (accounts, documents and rooms): this
// process is a new player in the game's window who chooses the name "Dickson" with the mouse and
// the keyboard and presses PLAY; a second process, the game headless, is a player named
// "Watcher" who searches in the same hall. Each sees the other's chosen name on its versus
// screen, and the window opens the opponent's profile from there. The window's pictures are kept.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "ServerProcess.h"
#include "app/GameWorld.h"
#include "app/OnlineServices.h"
#include "flow/GameManager.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiTextField.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/settings/DeviceSettings.h"
#include "screens/MainMenu.h"
#include "screens/MatchScreens.h"
#include "screens/PlaySection.h"
#include "screens/VersusScreen.h"
#include "screens/account/LoginScreen.h"
#include "screens/account/ProfileScreen.h"
#include "services/LoginFlow.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kAdminToken = "meeting-operator-token-0123456789";

// The game-wide settings both players play by: every hall online, no bot standing in.
constexpr const char* kSettings =
    R"({"entryFees":[50,100,250,500,1000,2500],"botsAllowed":[false,false,false,false,false,false],)"
    R"("botsTimerSecs":600,"updateCheck":"off","versionAndroid":26})";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The rooms' port the server logged ("Rooms: region eu listening on port N").
int RoomsPort(const std::string& log) {
  const std::string marker = "listening on port ";
  size_t at = log.find("Rooms: region eu " + marker);
  if (at == std::string::npos) return 0;
  return std::atoi(log.c_str() + log.find(marker, at) + marker.size());
}

// The other player, headless in a process of its own: signs in as a new guest, takes the name
// "Watcher", presses PLAY in the first hall and writes the opponent's name its versus screen
// shows into a file. Returns the process's exit status.
int RunWatcher(const std::string& url, const std::string& rooms, const fs::path& folder) {
  OnlineOptions online;
  online.serverUrl = url;
  online.rooms = rooms;
  online.dataFolder = folder;
  auto services = OnlineServices::Start(online);
  if (!services) return 2;
  MemorySettings settings;
  GameWorldOptions options;
  options.seed = 11;
  options.settings = &settings;
  options.online = services.get();
  options.menus = true;
  auto game = std::make_unique<GameWorld>(options);
  HeadlessBackend backend(game->world());
  game->Build();
  LoginFlow* flow = services->login();
  auto until = [&](const std::function<bool()>& condition, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      backend.RunFrames(1, 1.0f / 60.0f);
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  };
  if (!until([&] { return flow->state() == LoginFlow::State::Naming; }, 30)) return 3;
  if (!flow->ConfirmPlayerName("Watcher")) return 4;
  if (!until([&] { return flow->state() == LoginFlow::State::InMenu; }, 30)) return 5;
  // PLAY, as soon as the room service takes it.
  if (!until([&] { return game->menu()->play->PressPlay() == PlayAnswer::Started; }, 30)) return 6;
  Node* found = game->world().uiRoot().FindDeep("MatchScreens");
  MatchScreens* screens = found ? found->GetComponent<MatchScreens>() : nullptr;
  if (!screens || !screens->versus) return 7;
  VersusScreen* versus = screens->versus;
  if (!until([&] { return !GameManager::instance->opponent().opponentName.empty(); }, 90)) return 8;
  until([&] { return versus->opponentName->text() == "Dickson"; }, 10);
  std::ofstream(folder / "opponent.txt") << versus->opponentName->text();
  // Stays in the meeting until the other side has looked.
  until([] { return false; }, 6);
  return 0;
}

class MeetingWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("tt-meeting-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "admin-token") << kAdminToken << "\n";
    server = std::make_unique<ServerProcess>(
        folder / "server", std::vector<std::string>{
                               "--admin-token-file", (folder / "admin-token").string(), "--modules",
                               "accounts,documents,rooms", "--rooms-regions", "eu:0"});
    ASSERT_TRUE(server->Start());
    std::string log;
    for (int i = 0; i < 200 && RoomsPort(log) == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      log = server->log();
    }
    ASSERT_GT(RoomsPort(log), 0) << log;
    rooms = "eu:" + std::to_string(RoomsPort(log));
    std::ofstream(folder / "settings.json") << kSettings;
    std::string out;
    ASSERT_EQ(ServerProcess::RunCommand({"settings", "set", (folder / "settings.json").string(),
                                         "--server", server->url()},
                                        &out, {"TABLETIDE_ADMIN_TOKEN=" + kAdminToken}),
              0)
        << out;
  }
  void TearDown() override {
    if (watcher > 0) {
      ::kill(watcher, SIGKILL);
      ::waitpid(watcher, nullptr, 0);
    }
    if (world) {
      window.Detach(*world);
      world->SetAudio(nullptr);
    }
    game.reset();
    services.reset();
    server.reset();
    fs::remove_all(folder);
  }

  void Frame() {
    window.PumpEvents(*world);
    world->Step(1.0f / 60.0f);
    window.Present();
  }
  bool RunUntil(const std::function<bool()>& condition, double seconds = 20.0) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      Frame();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
  }
  void Click(const Node* node) {
    UiCanvas* canvas = UiCanvas::Of(node);
    ASSERT_NE(canvas, nullptr);
    Vec2 at = canvas->CanvasToScreen(
        canvas->node()->InverseTransformPoint(node->TransformPoint(RectOf(node)->center())));
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(std::lround(at.x));
      e.button.y = static_cast<int>(std::lround(window.pixelHeight() - at.y));
      e.common.timestamp = SDL_GetTicks();
      SDL_PushEvent(&e);
      for (int i = 0; i < 3; ++i) Frame();
    }
  }
  void Type(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text.c_str(), sizeof(e.text.text));
    SDL_PushEvent(&e);
    for (int i = 0; i < 2; ++i) Frame();
  }
  void Save(const std::string& name) {
    fs::path shots = TT_SHOT_FOLDER;
    fs::create_directories(shots);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(window.SaveScreenshot(shots / (name + "-540x960.png")));
  }

  fs::path folder;
  std::unique_ptr<ServerProcess> server;
  std::string rooms;
  pid_t watcher = -1;
  std::unique_ptr<OnlineServices> services;
  SdlWindow window;
  MemorySettings settings;
  std::unique_ptr<GameWorld> game;
  World* world = nullptr;
  SilentAudioBackend silent;
};

}  // namespace

TEST_F(MeetingWindow, TheOpponentSeesTheNameThePlayerChose) {
  // The other player first, in a process of its own (nothing of this one's runs there yet).
  watcher = ::fork();
  ASSERT_GE(watcher, 0);
  if (watcher == 0) {
    ::_exit(RunWatcher(server->url(), rooms, folder / "watcher"));
  }

  // This player, in the window.
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  OnlineOptions online;
  online.serverUrl = server->url();
  online.rooms = rooms;
  online.dataFolder = folder / "player";
  online.guestByItself = false;
  services = OnlineServices::Start(online);
  ASSERT_NE(services, nullptr);
  SdlWindow::Options options;
  options.software = !std::getenv("DISPLAY");
  options.artFolder = TT_ART_FOLDER;
  ASSERT_TRUE(window.Open(options));
  GameWorldOptions worldOptions;
  worldOptions.seed = 3;
  worldOptions.settings = &settings;
  worldOptions.online = services.get();
  worldOptions.menus = true;
  game = std::make_unique<GameWorld>(worldOptions);
  world = &game->world();
  world->SetAudio(&silent);
  window.Attach(*world);
  game->Build();
  LoginFlow* flow = services->login();
  Node* canvasNode = world->uiRoot().FindDeep("MenuCanvas");
  ASSERT_NE(canvasNode, nullptr);
  LoginScreen* login = canvasNode->GetComponent<LoginScreen>();
  ASSERT_NE(login, nullptr);

  ASSERT_TRUE(RunUntil([&] { return login->methods->ActiveInHierarchy(); }));
  Click(login->guestButton->node());
  ASSERT_TRUE(RunUntil([&] { return login->naming->ActiveInHierarchy(); }));
  Click(login->nicknameField->node());
  Type("Dickson");
  Click(login->nicknameConfirm->node());
  ASSERT_TRUE(RunUntil([&] { return flow->state() == LoginFlow::State::InMenu; }));
  ASSERT_TRUE(RunUntil([&] { return !login->popup->node()->ActiveInHierarchy(); }, 3.0));

  // PLAY in the first hall: the two players meet.
  Node* play = game->menu()->play->play->node();
  ASSERT_TRUE(RunUntil([&] { return play->ActiveInHierarchy(); }));
  Node* found = world->uiRoot().FindDeep("MatchScreens");
  ASSERT_NE(found, nullptr);
  VersusScreen* versus = found->GetComponent<MatchScreens>()->versus;
  Click(play);
  ASSERT_TRUE(RunUntil([&] { return versus->opponentName->text() == "Watcher"; }, 60.0))
      << "versus shows: " << versus->opponentName->text();
  Save("meeting-versus");

  // The opponent's profile from the versus screen, read from the server.
  Node* profileNode = canvasNode->FindDeep("Profile");
  ASSERT_NE(profileNode, nullptr);
  ProfileScreen* profile = profileNode->GetComponent<ProfileScreen>();
  ASSERT_NE(profile->opponentTap, nullptr);
  Click(profile->opponentTap->node());
  ASSERT_TRUE(
      RunUntil([&] { return profile->popup->isOpen() && profile->content->activeSelf(); }, 5.0));
  EXPECT_EQ(profile->name->text(), "Watcher");
  EXPECT_FALSE(profile->logOut->node()->activeSelf());
  Save("meeting-opponent-profile");

  // The other process saw this player's chosen name.
  int status = 0;
  ASSERT_EQ(::waitpid(watcher, &status, 0), watcher);
  watcher = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "watcher status " << status;
  EXPECT_EQ(ReadFile(folder / "watcher" / "opponent.txt"), "Dickson");
}
