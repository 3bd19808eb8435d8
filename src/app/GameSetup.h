#pragma once

class World;

// Builds the game into a fresh world in start-up order: the managers first (the sound player),
// then the hall's court and what plays on it. This is where the window, the benchmark and the
// headless runner get the same game; the match logic takes over the court here.
class GameSetup {
 public:
  // Builds managers and scene into the world.
  static void Build(World& world);
};
