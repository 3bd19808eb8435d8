/*
 * Assembles the game scene from an ordered list of steps. Build runs the list in one go, while
 * StartUp gives the same list, followed by the caller's own steps, to a scene loader as scene 2,
 * behind a boot scene 0 and an intro scene 1. Later steps look up what earlier ones created
 * through static instances, so reordering the list can break them.
 */
#include "app/GameSetup.h"

#include "app/QuickMatch.h"
#include "flow/FlowScene.h"
#include "flow/GameManager.h"
#include "flow/IntroScript.h"
#include "flow/LoadSceneManager.h"
#include "flow/SceneLoader.h"
#include "game/AudioManager.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"

namespace {
// The intro covers everything while the game scene is built behind it.
constexpr int kIntroOrder = 1000;

std::vector<GameSetup::Step> GameSceneSteps() {
  return {
      [](World& w) { w.CreateBehaviour<AudioManager>("AudioManager", nullptr); },
      // Until the menus are in the game, the window opens straight into a match against the bot.
      [](World& w) { QuickMatch::Build(w); },
      [](World& w) {
        // Without a GameManager the flow screens are left out, but the hall's sound is still set
        // up.
        if (GameManager::instance) FlowScene::Build(w, *GameManager::instance);
        // The instance is used unchecked, which relies on the first step having created the
        // AudioManager.
        AudioManager::instance->EnterExitHall(true);
        AudioManager::instance->HandleHallAmbience(0);
      },
  };
}

// The intro scene: a backdrop, the game's name, the loading loop and the loading bar.
void BuildIntro(World& w, SceneLoader& loader) {
  Node* intro = w.CreateNode("Intro", &w.uiRoot());
  intro->SetActive(false);  // its parts are bound before it wakes
  auto* script = intro->AddComponent<IntroScript>(loader);
  intro->AddComponent<Sprite>("panel", Vec2{4000.0f, 4000.0f}, kIntroOrder)->color =
      Color::FromBytes(24, 30, 64);
  Node* title = w.CreateNode("Logo", intro);
  title->localPosition = {0.0f, 160.0f};
  Text* name = title->AddComponent<Text>("Tabletide Zeder", 130.0f);
  name->order = kIntroOrder + 1;
  script->logoSound = intro->AddComponent<AudioSource>();
  script->logoSound->clip = "logo";
  script->loadingLoop = w.CreateNode("LoadingLoop", intro);
  script->loadingLoop->localPosition = {0.0f, -260.0f};
  script->loadingLoop->AddComponent<Text>("Loading", 56.0f)->order = kIntroOrder + 1;
  script->loadingLoop->SetActive(false);
  Node* barBack = w.CreateNode("LoadingBarBack", intro);
  barBack->localPosition = {0.0f, -360.0f};
  barBack->AddComponent<Sprite>("panel", Vec2{820.0f, 56.0f}, kIntroOrder + 1)->color =
      Color::FromBytes(12, 16, 36);
  script->loadingBar = w.CreateNode("LoadingBar", barBack);
  // The bar's left edge sits at -400 and the bar is 800 wide, centred in the 820 wide back, which
  // leaves a margin of 10 at each end.
  script->loadingBar->localPosition = {-400.0f, 0.0f};
  // A horizontal scale of 0 shows an empty bar; 0.5 would fill it from -400 to 0.
  script->loadingBar->localScale = {0.0f, 1.0f};
  Sprite* bar =
      script->loadingBar->AddComponent<Sprite>("panel", Vec2{800.0f, 36.0f}, kIntroOrder + 2);
  // The pivot on the left edge makes the bar grow to the right when scaled, instead of from its
  // middle.
  bar->pivot = {0.0f, 0.5f};
  bar->color = Color::FromBytes(90, 200, 120);
  intro->SetActive(true);
}
}  // namespace

void GameSetup::Build(World& world) {
  for (const Step& step : GameSceneSteps()) step(world);
}

void GameSetup::StartUp(World& world, std::vector<Step> afterGame) {
  auto* loader = world.CreateBehaviour<SceneLoader>("SceneLoader", nullptr);
  // The steps run after this function has returned, so they capture the loader pointer by value.
  loader->AddScene(0, {[loader](World& w) {
                     w.CreateBehaviour<LoadSceneManager>("LoadSceneManager", nullptr, *loader);
                   }});
  loader->AddScene(1, {[loader](World& w) { BuildIntro(w, *loader); }});
  std::vector<Step> game = GameSceneSteps();
  for (Step& step : afterGame) game.push_back(std::move(step));
  loader->AddScene(2, std::move(game));
  // Loading starts last, once all three scenes are registered.
  loader->LoadScene(0);
}
