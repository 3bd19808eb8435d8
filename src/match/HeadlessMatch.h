#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One whole bot match played headless at full speed on the fake clock: a fresh game world with
// the match scene, the bot as the opponent and the automatic player as the local player, entered
// into a normal match in a hall and run frame by frame until the match ends. The tool of the
// match runner, its benchmark and the balance tests; the same seed gives the same match.
class HeadlessMatch {
 public:
  // Who plays and how strong.
  struct Options {
    uint64_t seed = 1;
    int hall = 0;
    int opponentTrophies = 200;  // the bot's difficulty follows them (400 for the strongest)
    // The local player's record: a seasoned player by default, so the bot plays straight.
    int64_t gamesWon = 20;
    int64_t gamesPlayed = 40;
    int64_t winnings = 1000;
    int winstreak = 0;
    float playerSkill = 0.7f;        // the automatic player's skill, 0 to 1
    double timeLimitSeconds = 1800;  // game seconds before a match is given up
  };
  // What happened.
  struct Result {
    uint64_t seed = 0;
    bool ended = false;  // the match reached its end by the rules
    std::string winner;  // "You" or "Opponent"
    int yourScore = 0;
    int opponentScore = 0;
    float botDifficulty = 0.0f;
    std::vector<int> rallyHits;  // hits of each point's rally
    int yourHits = 0;
    int botHits = 0;
    long long frames = 0;
    double gameSeconds = 0.0;
  };

  explicit HeadlessMatch(Options options) : options_(options) {}
  // Plays the match to its end (or to the time limit) and returns what happened.
  Result Play();
  // Plays a match for at most a number of frames; the frames run (the benchmark's measure).
  long long PlayFrames(long long frames);

 private:
  Options options_;
};
