// The tutorial and the minigames in the game's window, as a new player meets them: the game is
// built by its composition root against its own embedded backend, the automatic player plays
// with the mouse (SDL mouse events the window turns into touches) and the menus are clicked
// with it. A fresh player's first start is the tutorial; its end lands on the menu and is stored;
// a paid Targets attempt takes its price and pays its jackpot once; a Robots attempt ends with
// its score stored. Each picture is kept in the build tree (or TT_MINIGAME_SHOTS) to be looked at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/GameWorld.h"
#include "app/OnlineServices.h"
#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "flow/GameManager.h"
#include "flow/TutorialManager.h"
#include "match/AutoPlayer.h"
#include "match/MinigameCourt.h"
#include "match/ScoreHandler.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/settings/DeviceSettings.h"
#include "screens/MainMenu.h"
#include "screens/minigames/EventsSection.h"
#include "screens/minigames/MinigameCard.h"
#include "services/DataManager.h"

namespace {
std::filesystem::path ShotFolder() {
  const char* env = std::getenv("TT_MINIGAME_SHOTS");
  std::filesystem::path folder = env && *env ? env : TT_SHOT_FOLDER;
  std::filesystem::create_directories(folder);
  return folder;
}

struct WindowShape {
  const char* name;
  int width, height;
};

class MinigamesWindowTest : public ::testing::TestWithParam<WindowShape> {
 protected:
  void SetUp() override {
    const bool display = std::getenv("DISPLAY") != nullptr;
    if (!display) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlWindow::Options options;
    options.width = GetParam().width;
    options.height = GetParam().height;
    options.software = !display;
    options.artFolder = TT_ART_FOLDER;
    ASSERT_TRUE(window.Open(options));
    folder = std::filesystem::temp_directory_path() /
             ("tt-minigames-window-" + std::string(GetParam().name));
    std::filesystem::remove_all(folder);
    services = OnlineServices::Start({"", folder});
    ASSERT_NE(services, nullptr);
    GameWorldOptions o;
    o.seed = 17;
    o.settings = &settings;
    o.online = services.get();
    o.menus = true;
    game = std::make_unique<GameWorld>(o);
    world = &game->world();
    world->SetAudio(&silent);
    window.Attach(*world);
    game->Build();
  }
  void TearDown() override {
    if (world) {
      window.Detach(*world);
      world->SetAudio(nullptr);
    }
    game.reset();
    services.reset();
    std::filesystem::remove_all(folder);
  }
  // A mouse event at a screen pixel of the game (origin bottom-left).
  void Mouse(Uint32 type, Vec2 pixel) {
    SDL_Event e{};
    e.type = type;
    int x = static_cast<int>(std::lround(pixel.x));
    int y = static_cast<int>(std::lround(window.pixelHeight() - pixel.y));
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
  }
  // Frames, drawn now and then; the backend answers from its own threads, so a frame waits a
  // little when asked.
  void Frames(int n, bool pause = false) {
    // Frames between pictures are not drawn (the software renderer is slow at full size).
    world->SetRenderer(nullptr);
    for (int i = 0; i < n; ++i) {
      window.PumpEvents(*world);
      world->Step(1.0f / 60.0f);
      if (pause) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool RunUntil(const std::function<bool()>& done, int frames, bool pause = false) {
    for (int i = 0; i < frames && !done(); ++i) Frames(1, pause);
    return done();
  }
  void Save(const std::string& what) {
    window.Attach(*world);
    window.PumpEvents(*world);
    world->Step(1.0f / 60.0f);
    std::filesystem::path file =
        ShotFolder() / ("minigames_" + std::string(GetParam().name) + "_" + what + ".png");
    EXPECT_TRUE(window.SaveScreenshot(file)) << file;
  }
  // Clicks the middle of a node with the mouse.
  void Click(const Node* node) {
    UiCanvas* canvas = UiCanvas::Of(node);
    ASSERT_NE(canvas, nullptr);
    Vec2 at = canvas->CanvasToScreen(
        canvas->node()->InverseTransformPoint(node->TransformPoint(RectOf(node)->center())));
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Frames(1);
    Mouse(SDL_MOUSEBUTTONUP, at);
    Frames(2);
  }
  // The automatic player, playing with the mouse.
  AutoPlayer* Hand(float skill) {
    auto* player = world->CreateBehaviour<AutoPlayer>("mouseHand", nullptr);
    player->skill = skill;
    player->armSpecials = true;
    player->pointerSink = [this](int, PointerAction action, Vec2 pixel) {
      Mouse(action == PointerAction::Down ? SDL_MOUSEBUTTONDOWN
            : action == PointerAction::Up ? SDL_MOUSEBUTTONUP
                                          : SDL_MOUSEMOTION,
            pixel);
    };
    return player;
  }
  MinigameCard& Card() {
    return *world->uiRoot().FindDeep("MinigameCard")->GetComponent<MinigameCard>();
  }

  SdlWindow window;
  MemorySettings settings;
  SilentAudioBackend silent;
  std::filesystem::path folder;
  std::unique_ptr<OnlineServices> services;
  std::unique_ptr<GameWorld> game;
  World* world = nullptr;
};

TEST_P(MinigamesWindowTest, ANewPlayerPlaysTheTutorialThenPaysForTargetsAndRobots) {
  // A fresh player's first start: the tutorial, once the player's data is there.
  TutorialManager& tutorial = *TutorialManager::instance;
  ASSERT_TRUE(RunUntil([&] { return tutorial.currentTutorialPhase == "Welcome0"; }, 60 * 20, true))
      << "no tutorial: " << tutorial.currentTutorialPhase;
  Frames(20);
  Save("tutorial_welcome");
  AutoPlayer* hand = Hand(1.0f);
  ASSERT_TRUE(RunUntil(
      [&] { return !tutorial.handGuideClip.empty() && tutorial.currentTutorialPhase == "Curve1"; },
      60 * 120));
  Frames(30);
  Save("tutorial_curve");
  ASSERT_TRUE(RunUntil([&] { return tutorial.currentTutorialPhase == "RobotLose0"; }, 60 * 120));
  Frames(20);
  Save("tutorial_robot_broken");
  ASSERT_TRUE(RunUntil([&] { return !tutorial.tutorialOn; }, 60 * 120));
  hand->node()->Destroy();
  Frames(90);
  EXPECT_EQ(settings.GetInt(DataManager::completedTutorialPref, 0), 1);
  MainMenu& menu = *game->menu();
  EXPECT_TRUE(menu.node()->ActiveInHierarchy());
  Save("menu_after_tutorial");

  // The events section's Targets card, clicked.
  menu.GoTo(MainMenu::kEvents);
  Frames(60);
  Save("events");
  auto* events = menu.Page(MainMenu::kEvents)->GetComponent<EventsSection>();
  ASSERT_NE(events, nullptr);
  Click(events->cards[0]->node());
  Frames(90);
  MinigameCard& card = Card();
  ASSERT_TRUE(card.card->ActiveInHierarchy());
  Save("targets_card");

  // Paying: 3 cash; the jackpot pays 5000 coins once.
  CollectionManager& collection = *CollectionManager::instance;
  collection.ModifyAmount(words::kAmountSpecialCurrency, 10);
  const int cash = collection.RequestAmount(words::kAmountSpecialCurrency);
  const int coins = collection.RequestAmount(words::kAmountCurrency);
  Click(card.play->node());
  Frames(120);
  EXPECT_EQ(collection.RequestAmount(words::kAmountSpecialCurrency), cash - 3);
  EXPECT_TRUE(game->game()->minigames().phasedInMinigame);
  Save("targets_attempt");
  MinigameCourt& court = *game->score()->Nodes().minigames;
  for (int i = 0; i < 5; ++i) court.MinigameHitTarget();
  Frames(60);
  Save("targets_jackpot");
  ASSERT_TRUE(RunUntil([&] { return card.replay->node()->ActiveInHierarchy(); }, 60 * 10));
  Save("targets_results");
  EXPECT_EQ(collection.RequestAmount(words::kAmountCurrency), coins + 5000);
  Frames(120);
  EXPECT_EQ(collection.RequestAmount(words::kAmountCurrency), coins + 5000);
  Click(card.leave->node());
  Frames(120);
  EXPECT_TRUE(menu.node()->ActiveInHierarchy());

  // Robots: 5 coins, played until the robot wins a point; the score is stored.
  menu.GoTo(MainMenu::kEvents);
  Frames(60);
  Click(events->cards[1]->node());
  Frames(90);
  Save("robots_card");
  Click(card.play->node());
  Frames(60);
  EXPECT_EQ(collection.RequestAmount(words::kAmountCurrency), coins + 5000 - 5);
  hand = Hand(0.6f);
  Frames(60 * 6);
  Save("robots_attempt");
  ASSERT_TRUE(RunUntil([&] { return card.replay->node()->ActiveInHierarchy(); }, 60 * 240));
  hand->node()->Destroy();
  Save("robots_results");
  const int score = settings.GetInt(DataManager::robotsLastScore, -1);
  EXPECT_GE(score, 0);
  EXPECT_EQ(DataManager::instance->GetStat(nullptr, DataManager::robotsHiscoreKey), score);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MinigamesWindowTest,
                         ::testing::Values(WindowShape{"phone", 540, 960},
                                           WindowShape{"tall", 1080, 2340}),
                         [](const auto& info) { return std::string(info.param.name); });
}  // namespace
