// The game's start-up: the device settings layout check and the menu set-up when the flow
// controller is made, its first frame, the boot and intro scenes with the loading bar, and what
// follows sign-in (tutorial, last week's results, the daily minigame).
#include <gtest/gtest.h>

#include <optional>

#include "FlowWorld.h"
#include "common/Log.h"
#include "flow/IntroScript.h"
#include "flow/LoadSceneManager.h"
#include "flow/SceneLoader.h"

namespace {
constexpr const char* kLastVersion = "LastVersion";
}

TEST(FlowStartUp, TheSettingsLayoutIsCheckedBeforeAnythingReadsTheSettings) {
  struct Case {
    std::optional<int> stored;  // "LastVersion" found, if any
    bool erased;                // the other settings are gone
    int after;                  // "LastVersion" afterwards
  } cases[] = {
      {std::nullopt, true, 63},  // first install
      {40, true, 63},           {61, true, 63},  {62, false, 63},
      {63, false, 63},          {70, false, 70},  // a newer layout is left alone
  };
  for (const Case& c : cases) {
    FlowWorld::Options options;
    options.settings = {{"faab", 0}, {"CompletedTutorial", 1}};
    if (c.stored) options.settings[kLastVersion] = *c.stored;
    FlowWorld w(options);
    const std::string label = c.stored ? std::to_string(*c.stored) : "none";
    EXPECT_EQ(w.Settings().GetInt(kLastVersion, -1), c.after) << label;
    EXPECT_EQ(!w.Settings().HasKey("faab") && !w.Settings().HasKey("CompletedTutorial"), c.erased)
        << label;
  }
}

TEST(FlowStartUp, CreationSetsUpTheMenusAndTheFirstFrameClearsTheTable) {
  FlowWorld::Options options;
  options.withPlayerPool = true;
  FlowWorld w(options);
  World& world = *w.world;
  GameManager& game = *w.game;
  // At creation: menu frame rate with one finger, the menu shown, the section width of a
  // 540 x 960 screen, the figures taken from the pool.
  EXPECT_EQ(world.app().targetFrameRate, 40);
  EXPECT_FALSE(world.input().multiTouchEnabled);
  EXPECT_FLOAT_EQ(w.game->screens().universalSectionWidth, 1080.0f);
  EXPECT_EQ(GameManager::instance, &game);
  EXPECT_TRUE(game.screens().menuUi->activeSelf());
  Node* pool = game.screens().playerPool;
  ASSERT_EQ(w.game->screens().yourPlayerHolder, pool->children()[0].get());
  ASSERT_EQ(w.game->screens().enemyPlayerHolder, pool->children()[1].get());
  EXPECT_TRUE(w.game->screens().yourPlayerHolder->GetComponent<Movement>()->myCharacter);
  EXPECT_FALSE(w.game->screens().enemyPlayerHolder->GetComponent<Movement>()->myCharacter);

  // The first frame: coins and cash read 0 until the data comes, ball and figures hidden, looks
  // back to item 0, no hall entered.
  w.collection->currency.target = 500;
  w.collection->specialCurrency.target = 20;
  w.game->screens().enemyPlayerHolder->GetComponent<Movement>()->Looks().selectedMove = 7;
  w.audio->EnterExitHall(true);
  w.Frames(1);
  EXPECT_EQ(w.collection->currency.target, 0);
  EXPECT_EQ(w.collection->specialCurrency.target, 0);
  EXPECT_FALSE(game.screens().ballHolder->activeSelf());
  EXPECT_FALSE(w.game->screens().yourPlayerHolder->activeSelf());
  EXPECT_FALSE(w.game->screens().enemyPlayerHolder->activeSelf());
  EXPECT_EQ(w.game->screens().enemyPlayerHolder->GetComponent<Movement>()->Looks().selectedMove, 0);
  EXPECT_FLOAT_EQ(w.audio->ambienceSource->volume, 0.0f);  // outside a hall
}

TEST(FlowStartUp, TheFiguresOfAGameDoNotOutliveIt) {
  {
    FlowWorld::Options options;
    options.withPlayerPool = true;
    FlowWorld w(options);
    ASSERT_NE(w.game->screens().yourPlayerHolder, nullptr);
  }
  EXPECT_EQ(GameManager::instance, nullptr);
}

TEST(FlowStartUp, AfterSignInANewPlayerGetsTheTutorialAndOthersTheNews) {
  struct Case {
    int completedTutorial;
    int gamesPlayed;
    bool lastWeeksResultsShown;
    std::vector<std::string> calls;  // after the menu's own refreshes
  } cases[] = {
      {0, 0, false, {"StartTutorial"}},
      {0, 0, true, {"StartTutorial"}},
      {0, 3, false, {"CheckForLastWeeksResults", "CheckForDailyMinigame"}},  // played before
      {1, 0, false, {"CheckForLastWeeksResults", "CheckForDailyMinigame"}},
      {1, 4, true, {"CheckForLastWeeksResults"}},  // the results, and no minigame offer today
  };
  for (const Case& c : cases) {
    FlowWorld::Options options;
    options.settings = {{kLastVersion, 63}, {"CompletedTutorial", c.completedTutorial}};
    FlowWorld w(options);
    w.Frames(1);
    if (c.gamesPlayed) w.data->SetStats("GamesPlayed", c.gamesPlayed, false);
    w.recorded.lastWeeksResultsShown = c.lastWeeksResultsShown;
    w.game->screens().hallWorld->SetActive(true);
    LogCapture log;
    w.game->OnLoginToTabletideZaroz("Guest");
    const std::string label = std::to_string(c.completedTutorial) + "/" +
                              std::to_string(c.gamesPlayed) + "/" +
                              std::to_string(c.lastWeeksResultsShown);
    ASSERT_GE(log.lines().size(), 2u) << label;
    EXPECT_EQ(log.lines()[0], "******** ON LOGIN TO TABLETIDE ZAROZ") << label;
    EXPECT_EQ(log.lines()[1], "******** RETURN MENU") << label;
    EXPECT_TRUE(w.game->screens().menuUi->activeSelf()) << label;
    EXPECT_FALSE(w.game->screens().hallWorld->activeSelf()) << label;
    const auto& calls = w.recorded.calls;
    ASSERT_GE(calls.size(), c.calls.size()) << label;
    std::vector<std::string> last(calls.end() - static_cast<long>(c.calls.size()), calls.end());
    EXPECT_EQ(last, c.calls) << label;
    EXPECT_EQ(w.recorded.Count("StartTutorial"), c.calls[0] == "StartTutorial" ? 1 : 0) << label;
  }
}

namespace {
// A boot, an intro and a game scene of four building steps, run on the fake clock.
struct BootedWorld {
  BootedWorld() {
    backend = std::make_unique<HeadlessBackend>(*world);
    loader = world->CreateBehaviour<SceneLoader>("SceneLoader", nullptr);
    loader->AddScene(0, {[this](World& w) {
                       w.CreateBehaviour<LoadSceneManager>("LoadSceneManager", nullptr, *loader);
                       w.CreateNode("BootLeftover");
                     }});
    loader->AddScene(1, {[this](World& w) {
                       introBuiltAt = w.clock().time;
                       Node* node = w.CreateNode("Intro", &w.uiRoot());
                       node->SetActive(false);
                       intro = node->AddComponent<IntroScript>(*loader);
                       intro->logoSound = node->AddComponent<AudioSource>();
                       intro->logoSound->clip = "logo";
                       intro->loadingLoop = w.CreateNode("LoadingLoop", node);
                       intro->loadingLoop->SetActive(false);
                       intro->loadingBar = w.CreateNode("LoadingBar", node);
                       intro->loadingBar->localScale = {0.7f, 1.0f};
                       node->SetActive(true);
                       w.CreateNode("IntroLeftover", &w.uiRoot());
                     }});
    std::vector<SceneLoader::Step> game;
    for (int i = 0; i < 4; ++i)
      game.push_back([this, i](World& w) {
        w.CreateNode("Game" + std::to_string(i));
        builtAt.push_back(w.clock().time);
      });
    loader->AddScene(2, std::move(game));
    loader->LoadScene(0);
  }
  // Runs frames of 1/50 s (one physics step each) until the time.
  void RunTo(double seconds) {
    while (world->clock().time < seconds - 1e-6) backend->RunFrames(1, 0.02f);
  }
  bool Has(const char* name) const {
    return world->root().Find(name) || world->uiRoot().Find(name);
  }
  std::unique_ptr<World> world = std::make_unique<World>(3);
  std::unique_ptr<HeadlessBackend> backend;
  SceneLoader* loader = nullptr;
  IntroScript* intro = nullptr;
  std::vector<double> builtAt;
  double introBuiltAt = 0.0;
};
}  // namespace

TEST(FlowStartUp, TheIntroShowsTheLogoThenLoadsTheGameBehindAnEasedBar) {
  BootedWorld b;
  EXPECT_EQ(b.loader->activeScene(), 0);
  b.backend->RunFrames(1, 0.02f);
  // The boot scene's first frame loads the intro; what else the boot scene held is gone.
  ASSERT_NE(b.intro, nullptr);
  EXPECT_EQ(b.loader->activeScene(), 1);
  b.backend->RunFrames(1, 0.02f);
  EXPECT_FALSE(b.Has("BootLeftover"));
  EXPECT_TRUE(b.Has("LoadSceneManager"));

  // The intro's sequence started when the intro scene was built; each wait ends with the frame
  // it falls due in, so a step may come up to a frame late.
  const double t0 = b.introBuiltAt;
  b.RunTo(t0 + 1.46);
  EXPECT_TRUE(b.intro->logoSound->history.empty());
  b.RunTo(t0 + 1.56);
  EXPECT_EQ(b.intro->logoSound->history, std::vector<std::string>{"logo"});
  b.RunTo(t0 + 1.96);
  EXPECT_FALSE(b.intro->loadingLoop->activeSelf());
  b.RunTo(t0 + 2.08);
  EXPECT_TRUE(b.intro->loadingLoop->activeSelf());
  while (!b.loader->isLoading() && b.world->clock().time < t0 + 4.0) b.backend->RunFrames(1, 0.02f);
  EXPECT_NEAR(b.world->clock().time, t0 + 3.0, 0.07);
  EXPECT_TRUE(b.builtAt.empty());
  EXPECT_FLOAT_EQ(b.intro->loadingBar->localScale.x, 0.0f);
  // One building step a frame; the progress the intro read climbs to exactly 1.
  std::vector<float> seen;
  while (b.loader->isLoading()) {
    b.backend->RunFrames(1, 0.02f);
    seen.push_back(b.intro->progress);
  }
  EXPECT_EQ(b.builtAt.size(), 4u);
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(b.loader->activeScene(), 2);
  // The game scene took over: the intro's leftovers went, the intro itself stays until it closes.
  b.backend->RunFrames(1, 0.02f);
  EXPECT_FALSE(b.Has("IntroLeftover"));
  EXPECT_TRUE(b.Has("Game0") && b.Has("Game3"));
  EXPECT_TRUE(b.intro->completed);
  const double done = b.world->clock().time;
  // The bar eases: 0.28224 of the remaining distance per physics step, the vertical scale 1.
  float before = b.intro->progressVisual;
  b.backend->RunFrames(1, 0.02f);
  EXPECT_NEAR(b.intro->progressVisual, before + (1.0f - before) * 0.28224f, 1e-5f);
  EXPECT_FLOAT_EQ(b.intro->loadingBar->localScale.x, b.intro->progressVisual);
  EXPECT_FLOAT_EQ(b.intro->loadingBar->localScale.y, 1.0f);
  // Closed one second after the progress reached 1.
  b.RunTo(done + 0.9);
  EXPECT_TRUE(b.intro->node()->activeSelf());
  b.RunTo(done + 1.1);
  EXPECT_FALSE(b.intro->node()->activeSelf());
}

TEST(FlowStartUp, ALoadCannotStartTwiceOrForASceneThatDoesNotExist) {
  World world;
  HeadlessBackend backend(world);
  auto* loader = world.CreateBehaviour<SceneLoader>("SceneLoader", nullptr);
  int built = 0;
  loader->AddScene(2, {[&built](World&) { ++built; }, [&built](World&) { ++built; }});
  LogCapture log;
  EXPECT_FALSE(loader->LoadScene(5));
  EXPECT_FALSE(loader->LoadSceneAsync(7));
  EXPECT_TRUE(loader->LoadSceneAsync(2));
  EXPECT_FALSE(loader->LoadSceneAsync(2));
  backend.RunFrames(3);
  EXPECT_EQ(built, 2);
  EXPECT_FALSE(loader->isLoading());
  EXPECT_FLOAT_EQ(loader->progress(), 1.0f);
  EXPECT_EQ(log.lines().size(), 3u);
}
