#pragma once

#include <functional>
#include <vector>

class World;

// Builds the game into a fresh world in start-up order: the managers first (the sound player),
// then the hall's court and what plays on it, then the flow controller's screens. This is where
// the window, the benchmark and the headless runner get the same game; the match logic takes
// over the court here.
class GameSetup {
 public:
  // One step of building the game scene.
  using Step = std::function<void(World&)>;

  // Builds managers and scene into the world.
  static void Build(World& world);
  // Starts the game as a player sees it: the boot scene, the intro with its logo and loading
  // bar, and the game scene built behind the intro one step a frame, with the given steps last.
  static void StartUp(World& world, std::vector<Step> afterGame = {});
};
