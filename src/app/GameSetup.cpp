#include "app/GameSetup.h"

#include "app/DemoRally.h"
#include "app/SceneBuilder.h"
#include "match/AudioManager.h"
#include "platform/engine/World.h"

void GameSetup::Build(World& world) {
  auto* audio = world.CreateBehaviour<AudioManager>("AudioManager", nullptr);
  SceneBuilder::Court court = SceneBuilder::BuildCourt(world);
  // Until the match controller runs the court, a rally plays itself on it.
  world.CreateBehaviour<DemoRally>("DemoRally", nullptr, court);
  audio->EnterExitHall(true);
  audio->HandleHallAmbience(0);
}
