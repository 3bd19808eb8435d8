// tabletide-sim: the headless match runner. Plays whole bot matches against the automatic local
// player at full speed on the fake clock and prints each match's score and a summary: the tool
// for balance checks and benchmarks. With --tutorial it plays the tutorial through instead, and
// with --minigame a Targets or Robots attempt. The same seed gives the same output.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/HeadlessMinigames.h"
#include "common/Log.h"
#include "match/HeadlessMatch.h"

namespace {
// Goes to standard output, also after a bad option, whose error line goes to standard error. The
// defaults are plain text here: a changed default, such as the 10 matches set in main, must be
// changed in this text too.
void PrintUsage() {
  std::printf(
      "usage: tabletide-sim [options]\n"
      "  --matches N       matches to play (default 10)\n"
      "  --seed S          seed of the first match; match i uses S + i (default 1)\n"
      "  --difficulty D    the bot's difficulty, 0.02 to 1 (sets the opponent's trophies)\n"
      "  --trophies T      the opponent's trophies (default 200)\n"
      "  --hall H          hall index (default 0)\n"
      "  --skill K         the automatic player's skill, 0 to 1 (default 0.7)\n"
      "  --wins W --games G --winnings X --streak S   the local player's record\n"
      "  --quiet           print only the summary\n"
      "  --check           exit with 1 unless every match ended by the rules\n"
      "  --tutorial        play the tutorial through instead (prints each phase reached)\n"
      "  --minigame M      play attempts of Targets, Robots or BagHunt instead (--matches of\n"
      "                    them)\n");
}

// The tutorial with the automatic player: each phase reached, the end, and what was stored.
int RunTutorial(uint64_t seed, float skill) {
  HeadlessMinigames::TutorialRun run = HeadlessMinigames(seed, skill).PlayTutorial();
  for (const std::string& phase : run.phases) std::printf("tutorial: phase %s\n", phase.c_str());
  // Compares only the number of phases reached. The summary text below repeats the 27, so a
  // tutorial with more or fewer phases needs both changed.
  const bool every = run.phases.size() == 27;
  std::printf("tutorial seed %llu: %s after %.1f s, %zu of 27 phases reached, completion %s\n",
              static_cast<unsigned long long>(seed), run.completed ? "completed" : "NOT COMPLETED",
              run.seconds, run.phases.size(), run.stored ? "stored" : "NOT STORED");
  // Exit code 0 needs all three: the tutorial completed, its completion stored and the full number
  // of phases.
  return run.completed && run.stored && every ? 0 : 1;
}

// Attempts of a minigame, one a seed: what each scored, and a summary.
int RunMinigame(const std::string& minigame, uint64_t first, long attempts, float skill) {
  const bool targets = minigame == "Targets";
  long ended = 0, jackpots = 0;
  int best = 0;
  for (long i = 0; i < attempts; ++i) {
    const uint64_t seed = first + static_cast<uint64_t>(i);
    HeadlessMinigames::AttemptRun run = HeadlessMinigames(seed, skill).PlayAttempt(minigame);
    // A bool adds 0 or 1, so this counts the attempts that ended.
    ended += run.ended;
    // An attempt that did not start gets its own line and is left out of the best result and the
    // jackpots.
    if (!run.started) {
      std::printf("%s seed %llu: not started\n", minigame.c_str(),
                  static_cast<unsigned long long>(seed));
      continue;
    }
    if (targets) {
      jackpots += run.targetsHit == 5;
      best = std::max(best, run.targetsHit);
      std::printf("Targets seed %llu: targets hit %d of 5%s, prize %d coins, %.1f s%s\n",
                  static_cast<unsigned long long>(seed), run.targetsHit,
                  run.targetsHit == 5 ? " (jackpot)" : "", run.prize, run.seconds,
                  run.ended ? "" : " (unfinished)");
    } else if (minigame == "BagHunt") {
      // The best of BagHunt is a prize in coins, not a number of bags. The line below gets the
      // bags from the prize at 100 coins each: 700 coins print as 7 bags.
      best = std::max(best, run.prize);
      std::printf("BagHunt seed %llu: bags caught %d, prize %d coins, %.1f s%s\n",
                  static_cast<unsigned long long>(seed), run.prize / 100, run.prize, run.seconds,
                  run.ended ? "" : " (unfinished)");
    } else {
      // Only Robots comes here, as main accepts no names but the three. A further minigame would
      // need its own branch here and in the summary below.
      best = std::max(best, run.score);
      std::printf("Robots seed %llu: score %d, %.1f s%s\n", static_cast<unsigned long long>(seed),
                  run.score, run.seconds, run.ended ? "" : " (unfinished)");
    }
  }
  if (targets)
    std::printf("summary: Targets attempts %ld, ended %ld, jackpots %ld, most targets hit %d\n",
                attempts, ended, jackpots, best);
  else if (minigame == "BagHunt")
    std::printf("summary: BagHunt attempts %ld, ended %ld, best prize %d\n", attempts, ended, best);
  else
    std::printf("summary: Robots attempts %ld, ended %ld, best score %d\n", attempts, ended, best);
  // One unfinished attempt is enough for exit code 1: 9 ended of 10 fails the run.
  return ended == attempts ? 0 : 1;
}

// Accepts the text only as a whole: "1e3" gives 1000, while an empty text, "5x", "nan" and "inf"
// are refused. On failure out keeps its old value.
bool ParseNumber(const char* text, double& out) {
  char* end = nullptr;
  double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// A finished match ends the moment one side has five points and a lead of two.
bool EndedByTheRules(const HeadlessMatch::Result& r) {
  // An unfinished match fails whatever its score.
  if (!r.ended) return false;
  int high = std::max(r.yourScore, r.opponentScore);
  int low = std::min(r.yourScore, r.opponentScore);
  std::string leader = r.yourScore > r.opponentScore ? "You" : "Opponent";
  // A tie names "Opponent" as the leader above, but no tie passes: 5-5 fails the test below.
  if (r.winner != leader || high < 5) return false;
  // At five points the loser may have three at most; beyond five the lead must be exactly two. So
  // 5-3 and 7-5 pass, 5-4 ended too early, and 7-4 too late, since 6-4 had already decided it.
  return (high == 5 && low <= 3) || high - low == 2;
}
}  // namespace

int main(int argc, char** argv) {
  HeadlessMatch::Options options;
  long matches = 10;
  bool quiet = false, check = false, tutorial = false;
  std::string minigame;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    double v = 0;
    // Looks ahead at the next argument for every option. Options that use the value step over it
    // with ++i; flags do not, so in "--quiet 5" the 5 is read as an option of its own and refused.
    bool hasValue = i + 1 < argc && ParseNumber(argv[i + 1], v);
    if (arg == "--help" || arg == "-h") {
      PrintUsage();
      return 0;
    } else if (arg == "--quiet") {
      quiet = true;
    } else if (arg == "--check") {
      check = true;
    } else if (arg == "--tutorial") {
      tutorial = true;
    } else if (arg == "--minigame" && i + 1 < argc &&
               (std::strcmp(argv[i + 1], "Targets") == 0 ||
                std::strcmp(argv[i + 1], "Robots") == 0 ||
                std::strcmp(argv[i + 1], "BagHunt") == 0)) {
      minigame = argv[++i];
    } else if (arg == "--matches" && hasValue && v >= 1 && v <= 1e6) {
      // The fraction is dropped, so 2.9 plays 2 matches; the lower bound of 1 keeps the count from
      // becoming zero.
      matches = static_cast<long>(v);
      ++i;
    } else if (arg == "--seed" && hasValue && v >= 0) {
      options.seed = static_cast<uint64_t>(v);
      ++i;
    } else if (arg == "--difficulty" && hasValue && v >= 0 && v <= 1) {
      // With the default record (half of the games won, no streak) trophies / 400 is the
      // difficulty.
      options.opponentTrophies = static_cast<int>(std::lround(v * 400.0));
      ++i;
    } else if (arg == "--trophies" && hasValue && v >= 0 && v <= 1e6) {
      // Writes the same field as --difficulty, so the later of the two on the command line counts.
      // A difficulty of 0.5 is the same as 200 trophies here.
      options.opponentTrophies = static_cast<int>(v);
      ++i;
    } else if (arg == "--hall" && hasValue && v >= 0 && v <= 100) {
      options.hall = static_cast<int>(v);
      ++i;
    } else if (arg == "--skill" && hasValue && v >= 0 && v <= 1) {
      options.playerSkill = static_cast<float>(v);
      ++i;
    } else if (arg == "--wins" && hasValue && v >= 0) {
      options.gamesWon = static_cast<int64_t>(v);
      ++i;
    } else if (arg == "--games" && hasValue && v >= 0) {
      options.gamesPlayed = static_cast<int64_t>(v);
      ++i;
    } else if (arg == "--winnings" && hasValue && v >= 0) {
      options.winnings = static_cast<int64_t>(v);
      ++i;
    } else if (arg == "--streak" && hasValue && v >= 0 && v <= 1e6) {
      options.winstreak = static_cast<int>(v);
      ++i;
    } else {
      // A missing, malformed or out-of-range value also ends here, because its branch above does
      // not match: "--skill 1.5" is reported like an unknown name. Code 2 tells a wrong call from
      // a failed run, which gives 1.
      std::fprintf(stderr, "unknown or incomplete option: %s\n", arg.c_str());
      PrintUsage();
      return 2;
    }
  }
  // The match's own log lines would drown the scores.
  Log::SetMinimumLevel(Log::Level::Error);
  // The tutorial goes before a minigame if both are asked for, and neither looks at --quiet or
  // --check.
  if (tutorial) return RunTutorial(options.seed, options.playerSkill);
  if (!minigame.empty()) return RunMinigame(minigame, options.seed, matches, options.playerSkill);

  long ended = 0, byRules = 0, youWon = 0, botWon = 0, longRallies = 0;
  long long points = 0, hits = 0, yourPoints = 0, frames = 0, yourHits = 0, botHits = 0;
  int longest = 0;
  double difficulty = 0;
  uint64_t first = options.seed;
  for (long i = 0; i < matches; ++i) {
    // A fresh copy for each match, in which only the seed differs: with --seed 5 and three matches
    // the seeds are 5, 6 and 7.
    HeadlessMatch::Options o = options;
    o.seed = first + static_cast<uint64_t>(i);
    HeadlessMatch::Result r = HeadlessMatch(o).Play();
    int rallyHits = 0, rallyLongest = 0;
    // Each entry holds the hits of one rally, and the number of entries is taken as the number of
    // points played.
    for (int h : r.rallyHits) {
      rallyHits += h;
      rallyLongest = std::max(rallyLongest, h);
      if (h >= 3) ++longRallies;
    }
    int rallies = static_cast<int>(r.rallyHits.size());
    bool rules = EndedByTheRules(r);
    ended += r.ended;
    byRules += rules;
    // A match with an empty winner counts for neither side, so the two totals can add up to less
    // than the matches.
    youWon += r.winner == "You";
    botWon += r.winner == "Opponent";
    points += rallies;
    hits += rallyHits;
    yourPoints += r.yourScore;
    yourHits += r.yourHits;
    botHits += r.botHits;
    frames += r.frames;
    longest = std::max(longest, rallyLongest);
    // Holds the value of the last match played; the summary prints it as it is, not as an average.
    difficulty = r.botDifficulty;
    if (!quiet)
      std::printf(
          "match %ld seed %llu: You %d-%d Bot, %s, rallies %d, hits per rally %.2f, longest %d, "
          "%.1f s%s\n",
          i + 1, static_cast<unsigned long long>(o.seed), r.yourScore, r.opponentScore,
          r.winner == "You" ? "You won" : (r.winner.empty() ? "unfinished" : "Bot won"), rallies,
          rallies ? static_cast<double>(rallyHits) / rallies : 0.0, rallyLongest, r.gameSeconds,
          rules ? "" : " (NOT BY THE RULES)");
  }
  // The points total is printed twice, as points and as rallies. The share lost by the bot is your
  // points over all points, so 30 of 50 gives 0.600; with no points both ratios print as 0 instead
  // of dividing by zero.
  std::printf(
      "summary: matches %ld, ended %ld, by the rules %ld, points %lld, rallies %lld, "
      "rallies of 3+ hits %ld, hits %lld (you %lld, bot %lld), hits per rally %.2f, longest "
      "rally %d, You won %ld, Bot won %ld, bot difficulty %.2f, points lost by the bot %.3f, "
      "frames %lld\n",
      matches, ended, byRules, points, points, longRallies, hits, yourHits, botHits,
      points ? static_cast<double>(hits) / static_cast<double>(points) : 0.0, longest, youWon,
      botWon, difficulty,
      points ? static_cast<double>(yourPoints) / static_cast<double>(points) : 0.0, frames);
  if (check) {
    // Every match ends by the rules, and the rallies are real ones: both sides return balls and
    // a point takes several hits on average.
    if (byRules != matches) {
      std::printf("check failed: %ld of %ld matches did not end by the rules\n", matches - byRules,
                  matches);
      return 1;
    }
    // The average is tested without a division: 80 rallies need at least 240 hits, and 239 fail. A
    // side that never hit the ball fails the check whatever the total.
    if (yourHits == 0 || botHits == 0 || hits < 3 * points) {
      std::printf("check failed: rallies too short (%lld hits in %lld rallies)\n", hits, points);
      return 1;
    }
    std::printf("check: all %ld matches ended by the rules, with rallies of several hits\n",
                matches);
  }
  // Without --check the exit code is 0 even if matches stayed unfinished; only the printed lines
  // tell.
  return 0;
}
