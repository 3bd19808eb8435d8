#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The tutorial and the minigames played headless at full speed on the fake clock: the game world
// with its menus (offline), the automatic player as the local player, entered the way a player
// enters them (the tutorial started as for a new player, a minigame through its card, paid) and
// run frame by frame until the end. The tool of the match runner's --tutorial and --minigame; the
// same seed gives the same run.
class HeadlessMinigames {
 public:
  // What a tutorial run did.
  struct TutorialRun {
    std::vector<std::string> phases;  // every phase reached, in order
    bool completed = false;
    bool stored = false;  // completion kept on the device
    double seconds = 0.0;
  };
  // What a minigame attempt did.
  struct AttemptRun {
    bool started = false;  // the price was paid and the attempt began
    bool ended = false;    // the results card came
    int targetsHit = 0;    // Targets
    int prize = 0;         // coins paid by a Targets attempt
    int score = 0;         // the Robots score
    double seconds = 0.0;
  };

  HeadlessMinigames(uint64_t seed, float skill) : seed_(seed), skill_(skill) {}
  // Plays the tutorial through (or to the time limit).
  TutorialRun PlayTutorial(double timeLimitSeconds = 600.0);
  // Plays one attempt of "Targets" or "Robots" (or to the time limit).
  AttemptRun PlayAttempt(std::string_view minigame, double timeLimitSeconds = 600.0);

 private:
  uint64_t seed_;
  float skill_;
};
