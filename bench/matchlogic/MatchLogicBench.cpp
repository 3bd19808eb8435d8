// Frames per second of the match logic: whole bot matches against the automatic player,
// headless on the fake clock at 60 frames per game second, on one core. Every frame runs the
// whole loop: input, the match controller, both figures (the bot's brain), sequences and the
// (counting) renderer. Prints the best and the median of several blocks, since a shared
// machine's load moves the figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/Log.h"
#include "match/HeadlessMatch.h"

int main(int argc, char** argv) {
  long long perBlock = 400000;
  if (argc > 1) perBlock = std::max(1000LL, std::atoll(argv[1]));
  constexpr int kBlocks = 7;
  Log::SetMinimumLevel(Log::Level::Error);

  std::vector<double> rates;
  uint64_t seed = 1;
  long long matches = 0;
  for (int block = 0; block < kBlocks; ++block) {
    long long frames = 0;
    auto start = std::chrono::steady_clock::now();
    while (frames < perBlock) {
      HeadlessMatch::Options options;
      options.seed = seed++;
      frames += HeadlessMatch(options).PlayFrames(perBlock - frames);
      ++matches;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rates.push_back(static_cast<double>(frames) / seconds);
  }
  std::sort(rates.begin(), rates.end());
  double best = rates.back();
  double median = rates[rates.size() / 2];
  std::printf("match logic, bot against the automatic player, one core (%lld matches):\n", matches);
  std::printf("  best   %.0f frames/s (%.2f us per 60 Hz frame)\n", best, 1e6 / best);
  std::printf("  median %.0f frames/s (%.2f us per 60 Hz frame)\n", median, 1e6 / median);
  std::printf("  target 100000 frames/s (10 us per frame): %s\n",
              median >= 100000 ? "met" : "NOT met");
  return 0;
}
