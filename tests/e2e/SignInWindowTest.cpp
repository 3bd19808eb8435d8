// A new player in the game's window, with the mouse and the keyboard as SDL events: the first
// start asks how to play, "Play as guest" signs in to the game's own embedded server, the
// nickname panel asks for a name, a name the word filter refuses is typed and the reason shown,
// then a good one is typed and the game goes on to the menu under that name. Each screen on the
// way is kept as a picture, at a phone's shape and a tall phone's full size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "app/GameWorld.h"
#include "app/OnlineServices.h"
#include "match/ScoreHandler.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiTabs.h"
#include "platform/engine/ui/UiTextField.h"
#include "platform/ports/AuthService.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/settings/DeviceSettings.h"
#include "screens/account/FeedbackPopup.h"
#include "screens/account/LoginScreen.h"
#include "screens/account/NameChangePopup.h"
#include "screens/account/ProfileScreen.h"
#include "screens/account/SignInProblemPopup.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"
#include "services/LoginFlow.h"

namespace {

namespace fs = std::filesystem;

struct Size {
  int width;
  int height;
};

class SignInWindow : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    folder = fs::temp_directory_path() / ("tt-signin-window-" + std::to_string(GetParam().width) +
                                          "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    SdlWindow::Options options;
    options.width = GetParam().width;
    options.height = GetParam().height;
    options.software = !std::getenv("DISPLAY");
    options.artFolder = TT_ART_FOLDER;
    ASSERT_TRUE(window.Open(options));
  }
  // Starts the game as the window does, against the server at url (empty: the embedded one).
  void Start(const std::string& url = "", bool guestByItself = false) {
    OnlineOptions online;
    online.serverUrl = url;
    online.dataFolder = folder;
    online.guestByItself = guestByItself;
    online.requestTime = std::chrono::milliseconds(1500);
    services = OnlineServices::Start(online);
    ASSERT_NE(services, nullptr);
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
    flow = services->login();
    ASSERT_NE(flow, nullptr);
    Node* canvas = world->uiRoot().FindDeep("MenuCanvas");
    ASSERT_NE(canvas, nullptr);
    login = canvas->GetComponent<LoginScreen>();
    ASSERT_NE(login, nullptr);
  }
  void TearDown() override {
    if (world) {
      window.Detach(*world);
      world->SetAudio(nullptr);
    }
    game.reset();
    services.reset();
    fs::remove_all(folder);
  }

  void Frame() {
    window.PumpEvents(*world);
    world->Step(1.0f / 60.0f);
    window.Present();
  }
  // Frames with short real pauses (the server answers from its own threads) until the condition
  // holds or the wall-clock limit passes.
  bool RunUntil(const std::function<bool()>& condition, double seconds = 15.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      Frame();
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // A click of the left button on a node's centre, as the window's mouse events.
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
      Frames(3);
    }
  }
  // Typed text, as the keyboard's text events.
  void Type(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text.c_str(), sizeof(e.text.text));
    SDL_PushEvent(&e);
    Frames(2);
  }
  void Press(SDL_Keycode key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = key;
      e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
      SDL_PushEvent(&e);
      Frames(1);
    }
  }
  void Save(const std::string& name) {
    fs::path shots = TT_SHOT_FOLDER;
    fs::create_directories(shots);
    Frames(20);  // the panels have eased in
    EXPECT_TRUE(window.SaveScreenshot(shots / (name + "-" + std::to_string(GetParam().width) + "x" +
                                               std::to_string(GetParam().height) + ".png")));
  }

  fs::path folder;
  LoginFlow* flow = nullptr;
  LoginScreen* login = nullptr;
  std::unique_ptr<OnlineServices> services;
  SdlWindow window;
  MemorySettings settings;
  std::unique_ptr<GameWorld> game;
  World* world = nullptr;
  SilentAudioBackend silent;
};

}  // namespace

TEST_P(SignInWindow, ANewPlayerIsAskedForANameAndToldWhyOneIsRefused) {
  Start();
  // The first start: nobody is signed in, so the player chooses.
  ASSERT_TRUE(RunUntil([&] { return login->methods->ActiveInHierarchy(); }));
  Save("login-methods");
  // The platform account's panel, and back.
  Click(login->platformButton->node());
  ASSERT_TRUE(RunUntil([&] { return login->platformPanel->ActiveInHierarchy(); }));
  Click(login->platformName->node());
  Type("ada");
  Click(login->platformPassword->node());
  Type("secret");
  Save("login-platform");
  Click(login->platformCancel->node());
  ASSERT_TRUE(RunUntil([&] { return login->methods->ActiveInHierarchy(); }));
  Click(login->guestButton->node());

  // A new guest has no name yet.
  ASSERT_TRUE(RunUntil([&] { return login->naming->ActiveInHierarchy(); }));
  EXPECT_EQ(flow->state(), LoginFlow::State::Naming);
  Save("login-nickname");
  Click(login->nicknameField->node());
  EXPECT_TRUE(login->nicknameField->focused());
  Type("Big Dick");
  Press(SDLK_RETURN);
  EXPECT_EQ(flow->state(), LoginFlow::State::Naming);
  EXPECT_NE(login->nicknameProblem->text().find("word we don't allow"), std::string::npos)
      << login->nicknameProblem->text();
  Save("login-nickname-refused");
  EXPECT_EQ(CloudManager::instance->Read(DataManager::usernameKey).ToText(), "");

  // A name with a forbidden sign is refused with its own reason.
  Press(SDLK_BACKSPACE, 8);
  Type("Ace#1");
  Click(login->nicknameConfirm->node());
  EXPECT_NE(login->nicknameProblem->text().find("# * /"), std::string::npos)
      << login->nicknameProblem->text();

  // A good name goes through, and the game is entered under it.
  Press(SDLK_BACKSPACE, 5);
  Type("Dickson");
  Click(login->nicknameConfirm->node());
  ASSERT_TRUE(RunUntil([&] { return flow->state() == LoginFlow::State::InMenu; }));
  EXPECT_EQ(CloudManager::instance->Read(DataManager::usernameKey).ToText(), "Dickson");
  ASSERT_TRUE(RunUntil([&] { return !login->popup->node()->ActiveInHierarchy(); }, 3.0));
  Save("login-entered-menu");

  // The own profile from the top bar's avatar and name.
  Node* canvasNode = world->uiRoot().FindDeep("MenuCanvas");
  Node* profileNode = canvasNode->FindDeep("Profile");
  ASSERT_NE(profileNode, nullptr);
  ProfileScreen* profile = profileNode->GetComponent<ProfileScreen>();
  ASSERT_NE(profile, nullptr);
  ASSERT_NE(profile->ownTap, nullptr);
  Click(profile->ownTap->node());
  ASSERT_TRUE(RunUntil([&] { return profile->popup->isOpen() && profile->content->activeSelf(); }));
  EXPECT_EQ(profile->name->text(), "Dickson");
  EXPECT_EQ(profile->winRatio->text(), "-");
  Save("profile-own");
  // Two matches played (as the match end records them), the newest listed first.
  auto match = [](const char* opponent, int you, int them) {
    return DataValue(DataMap{{"Name1", "Dickson"},
                             {"Name2", opponent},
                             {"Winner", you > them ? "You" : "Opponent"},
                             {"Score1", you},
                             {"Score2", them}});
  };
  CloudManager::instance->Write(DataManager::matchHistoryKey,
                                DataList{match("Zorba", 5, 3), match("Big Dick", 2, 5)});
  profile->OpenOwn();
  Click(profile->tabs->tab(1));
  EXPECT_TRUE(profile->historyTab->ActiveInHierarchy());
  EXPECT_EQ(profile->historyRows[0]->text(), "Lost  Dickson  2 - 5  Player");
  EXPECT_EQ(profile->historyRows[1]->text(), "Won  Dickson  5 - 3  Zorba");
  Save("profile-own-matches");

  // A new name costs 5 cash; a new player has 3.
  Click(profile->rename->node());
  ASSERT_TRUE(RunUntil([&] { return profile->nameChange->popup->isOpen(); }));
  Click(profile->nameChange->field->node());
  Type("Methos");
  Save("profile-rename");
  Click(profile->nameChange->confirm->node());
  EXPECT_NE(profile->nameChange->problem->text().find("5 cash"), std::string::npos)
      << profile->nameChange->problem->text();
  EXPECT_EQ(CloudManager::instance->Read(DataManager::usernameKey).ToText(), "Dickson");
  Save("profile-rename-short-of-cash");
  Press(SDLK_ESCAPE);  // the store's offer, if the economy showed one
  Click(profile->nameChange->cancel->node());
  ASSERT_TRUE(RunUntil([&] { return !profile->nameChange->popup->isOpen(); }));

  // The feedback form refuses a text too short to mean anything.
  Click(profile->feedback->node());
  ASSERT_TRUE(RunUntil([&] { return profile->feedbackForm->popup->isOpen(); }));
  Click(profile->feedbackForm->field->node());
  Type("ok");
  Click(profile->feedbackForm->send->node());
  EXPECT_NE(profile->feedbackForm->problem->text().find("at least 4"), std::string::npos);
  Save("profile-feedback");
  Click(profile->feedbackForm->field->node());
  Press(SDLK_BACKSPACE, 2);
  Type("Lovely game!");
  Click(profile->feedbackForm->send->node());
  ASSERT_TRUE(RunUntil([&] { return !profile->feedbackForm->popup->isOpen(); }));

  // Logging out goes back to the login screen's choice.
  Click(profile->logOut->node());
  ASSERT_TRUE(RunUntil([&] { return login->methods->ActiveInHierarchy(); }));
  EXPECT_EQ(services->auth().currentUser(), nullptr);
}

TEST_P(SignInWindow, AnUnreachableServerIsToldAndTheBotIsOfferedMeanwhile) {
  // Nothing listens at the server's address.
  Start("http://127.0.0.1:9", true);
  ASSERT_TRUE(RunUntil([&] { return login->unreachable->ActiveInHierarchy(); }, 10.0));
  EXPECT_EQ(flow->state(), LoginFlow::State::SigningIn);  // still trying in the background
  Save("login-unreachable");
  Click(login->offlineButton->node());
  ASSERT_TRUE(RunUntil([&] { return ScoreHandler::instance->IsGameOn(); }, 10.0));
  EXPECT_FALSE(login->popup->isOpen());
  EXPECT_TRUE(flow->playingOffline());
}

TEST_P(SignInWindow, AnUnreadableSignInIsAskedAboutInAPopUpWithTryAgain) {
  // A sign-in kept from an earlier run that cannot be read.
  std::ofstream(folder / "cloud-signin.json") << "{ not a sign-in";
  Start();
  ASSERT_TRUE(RunUntil([&] { return login->problemPopup->popup->isOpen(); }));
  Save("login-signin-problem");
  Click(login->problemPopup->tryAgain->node());
  ASSERT_TRUE(RunUntil([&] { return !flow->problem().empty(); }));
  EXPECT_EQ(flow->state(), LoginFlow::State::KeptSignInProblem);
  EXPECT_EQ(services->auth().currentUser(), nullptr);  // nothing made over the old account
  Click(login->problemPopup->newGuest->node());
  ASSERT_TRUE(RunUntil([&] { return login->naming->ActiveInHierarchy(); }));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SignInWindow, ::testing::Values(Size{540, 960}, Size{1080, 2340}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });
