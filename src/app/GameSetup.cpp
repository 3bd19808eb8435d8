#include "app/GameSetup.h"

#include "app/QuickMatch.h"
#include "match/AudioManager.h"
#include "platform/engine/World.h"

void GameSetup::Build(World& world) {
  auto* audio = world.CreateBehaviour<AudioManager>("AudioManager", nullptr);
  // Until the menus are in the game, the window opens straight into a match against the bot.
  QuickMatch::Build(world);
  audio->EnterExitHall(true);
  audio->HandleHallAmbience(0);
}
