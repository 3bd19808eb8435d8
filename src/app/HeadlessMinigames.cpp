#include "app/HeadlessMinigames.h"

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <memory>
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
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/settings/DeviceSettings.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"
#include "services/LoginFlow.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// The game with its menus on the headless backend, offline or against the embedded backend
// with a fresh player's data in a folder of its own (removed at the end).
struct MenuGame {
  MenuGame(uint64_t seed, OnlineServices* online, bool tutorialDone) : game(Options(seed, online)) {
    backend = std::make_unique<HeadlessBackend>(game.world());
    game.Build();
    // Kept after the start-up has tidied the device's settings, before the player signs in.
    if (tutorialDone) backend->settings().SetInt(DataManager::completedTutorialPref, 1);
    backend->RunFrames(5, kFrame);
  }
  ~MenuGame() { backend.reset(); }
  static GameWorldOptions Options(uint64_t seed, OnlineServices* online) {
    GameWorldOptions o;
    o.seed = seed;
    o.menus = true;
    o.online = online;
    return o;
  }
  AutoPlayer* Player(float skill) {
    auto* player = game.world().CreateBehaviour<AutoPlayer>("AutoPlayer", nullptr);
    player->skill = skill;
    player->armSpecials = true;
    return player;
  }
  // Runs frames until done or the limit; the game seconds run.
  template <typename Done>
  double RunUntil(Done done, double limitSeconds) {
    long frames = 0;
    const long limit = static_cast<long>(limitSeconds * 60.0);
    while (frames < limit && !done()) {
      backend->RunFrames(1, kFrame);
      ++frames;
    }
    return static_cast<double>(frames) * kFrame;
  }
  GameWorld game;
  std::unique_ptr<HeadlessBackend> backend;
};

// One attempt in a game signed in to the backend.
HeadlessMinigames::AttemptRun Attempt(MenuGame& g, std::string_view minigame, uint64_t seed,
                                      float skill, double timeLimitSeconds) {
  HeadlessMinigames::AttemptRun run;
  // The backend answers from its own threads: wait for the player's data, in real time.
  for (int i = 0; i < 20000 && !(CloudManager::instance && CloudManager::instance->loadedData);
       ++i) {
    g.backend->RunFrames(1, kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A new player names itself and enters the game from the login screen.
  if (LoginFlow* login = LoginFlow::instance) {
    for (int i = 0; i < 20000 && login->state() != LoginFlow::State::Naming &&
                    login->state() != LoginFlow::State::InMenu;
         ++i) {
      g.backend->RunFrames(1, kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (login->state() == LoginFlow::State::Naming) login->ConfirmPlayerName("Runner");
    for (int i = 0; i < 20000 && login->state() != LoginFlow::State::InMenu; ++i) {
      g.backend->RunFrames(1, kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  g.RunUntil([] { return false; }, 2.0);
  // From here the run follows the seed alone.
  g.game.world().random().Seed(seed);
  GameManager* game = g.game.game();
  CollectionManager* collection = CollectionManager::instance;
  if (!game || !collection || !CloudManager::instance->loadedData) return run;
  // Enough to pay the entry price, as a player with some savings.
  collection->ModifyAmount(words::kAmountSpecialCurrency, 10);
  collection->ModifyAmount(words::kAmountCurrency, 600);
  const int coins = collection->RequestAmount(words::kAmountCurrency);
  game->MoveToMinigame(minigame);
  g.RunUntil([] { return false; }, 1.5);
  game->StartMinigame();
  g.RunUntil([] { return false; }, 1.5);
  run.started = game->minigames().phasedInMinigame;
  if (!run.started) return run;
  const int paid = coins - collection->RequestAmount(words::kAmountCurrency);
  g.Player(skill);
  run.seconds = g.RunUntil([&] { return game->minigames().resultsFace; }, timeLimitSeconds);
  run.ended = game->minigames().resultsFace;
  if (ScoreHandler* score = g.game.score()) {
    if (MinigameCourt* court = score->Nodes().minigames)
      run.targetsHit = court->currentMinigameTargetIndex;
  }
  run.prize = collection->RequestAmount(words::kAmountCurrency) - coins + paid;
  if (DeviceSettings* settings = g.game.world().settings())
    run.score = settings->GetInt(DataManager::robotsLastScore, 0);
  return run;
}
}  // namespace

HeadlessMinigames::TutorialRun HeadlessMinigames::PlayTutorial(double timeLimitSeconds) {
  TutorialRun run;
  MenuGame g(seed_, nullptr, false);
  TutorialManager* tutorial = TutorialManager::instance;
  if (!tutorial) return run;
  Connection reached = tutorial->phaseReached.Connect(
      [&run](std::string_view phase) { run.phases.emplace_back(phase); });
  run.phases.emplace_back("Start");
  tutorial->StartTutorial();
  g.Player(skill_);
  run.seconds = g.RunUntil([&] { return !tutorial->tutorialOn; }, timeLimitSeconds);
  run.completed = !tutorial->tutorialOn && tutorial->nextPhaseTriggeredBy == "Complete";
  DeviceSettings* settings = g.game.world().settings();
  run.stored = settings && settings->GetInt(DataManager::completedTutorialPref, 0) == 1;
  return run;
}

HeadlessMinigames::AttemptRun HeadlessMinigames::PlayAttempt(std::string_view minigame,
                                                             double timeLimitSeconds) {
  AttemptRun run;
  // The attempt is paid, so the player's data is needed: a player who has been through the
  // tutorial, signed in to the embedded backend.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("tabletide-sim-" + std::to_string(::getpid()) + "-" + std::to_string(seed_));
  std::filesystem::remove_all(folder);
  struct Cleanup {
    std::filesystem::path folder;
    ~Cleanup() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } cleanup{folder};
  std::unique_ptr<OnlineServices> online = OnlineServices::Start({"", folder});
  if (!online) return run;
  {
    MenuGame g(seed_, online.get(), true);
    run = Attempt(g, minigame, seed_, skill_, timeLimitSeconds);
  }
  return run;
}
