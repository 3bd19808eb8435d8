/*
 * Places trophy counts in the rank table and works out what a match changes. The player's count is
 * read from the collection manager at each call, so nothing is cached here. Two methods preview a
 * win or a loss in a hall, and HandleRankAfterGame applies the result through the collection
 * manager. A win stops at the hall's trophy limit and a loss at the floor of the current rank, so
 * losing does not cost a rank. Sums run in 64 bits and are clamped on return.
 */
#include "economy/RankManager.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "common/Log.h"
#include "economy/CollectionManager.h"
#include "economy/HallCatalogue.h"
#include "economy/HallManager.h"

RankManager* RankManager::instance = nullptr;

namespace {
int32_t Clamp32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Gives nullptr without a hall manager or for an index outside its list. The pointer leads into
// the manager's own vector, so it should not be kept beyond the call.
const HallManager::Hall* HallAt(int hallIndex) {
  HallManager* manager = HallManager::instance;
  if (!manager || hallIndex < 0 || hallIndex >= static_cast<int>(manager->halls.size()))
    return nullptr;
  return &manager->halls[static_cast<size_t>(hallIndex)];
}
}  // namespace

RankManager::RankManager() : ranks(HallCatalogue::FromAssets().ranks) {
  instance = this;
}

RankManager::~RankManager() {
  if (instance == this) instance = nullptr;
}

std::vector<RankManager::Rank> RankManager::DefaultRanks() {
  // Values in order: name, text colour, trophies needed, logo, coins, cash. Keep the rows rising
  // by trophies needed, because the lookup takes the last row that fits.
  auto rank = [](const char* name, Color color, int32_t req, const char* logo, int32_t coins,
                 int32_t cash) { return Rank{name, color, req, logo, coins, cash}; };
  return {
      rank("Rookie", Color::FromBytes(190, 196, 204), 0, "rankLogo0", 0, 0),
      rank("Amateur", Color::FromBytes(150, 210, 120), 100, "rankLogo1", 100, 0),
      rank("Club Player", Color::FromBytes(96, 200, 92), 250, "rankLogo2", 150, 1),
      rank("Contender", Color::FromBytes(64, 150, 255), 450, "rankLogo3", 250, 2),
      rank("Semi-Pro", Color::FromBytes(120, 110, 255), 700, "rankLogo4", 400, 3),
      rank("Pro", Color::FromBytes(176, 86, 240), 1000, "rankLogo5", 600, 5),
      rank("Master", Color::FromBytes(255, 170, 30), 1400, "rankLogo6", 900, 8),
      rank("Grand Master", Color::FromBytes(255, 70, 90), 2000, "rankLogo7", 1500, 12),
  };
}

int32_t RankManager::StoredTrophies() const {
  CollectionManager* collection = CollectionManager::instance;
  return collection ? collection->RequestAmount("Trophy") : 0;
}

int RankManager::GetRankWithTrophies(int32_t trophies) const {
  // Starts at 0 so that a count below the first threshold, or an empty table, still gives an
  // index. With the default table, 460 trophies pass 0, 100, 250 and 450 and give rank 3.
  int rank = 0;
  for (size_t i = 0; i < ranks.size(); ++i)
    if (ranks[i].trophyReq <= trophies) rank = static_cast<int>(i);
  return rank;
}

int32_t RankManager::GetRankFloor(int rank) const {
  if (rank < 0 || rank >= static_cast<int>(ranks.size())) return 0;
  return ranks[static_cast<size_t>(rank)].trophyReq;
}

// With the default table 350 trophies are in rank 2, which runs from 250 to 450: (350 - 250) / 200
// = 0.5.
float RankManager::GetRankProgressOnWithTrophies(int32_t trophies) const {
  const int rank = GetRankWithTrophies(trophies);
  if (rank + 1 >= static_cast<int>(ranks.size())) return 1.0f;
  const int64_t floor = GetRankFloor(rank);
  const int64_t span = static_cast<int64_t>(GetRankFloor(rank + 1)) - floor;
  // Keeps the division valid if the authored thresholds do not rise from one rank to the next.
  if (span <= 0) return 1.0f;
  const float progress =
      static_cast<float>(static_cast<int64_t>(trophies) - floor) / static_cast<float>(span);
  return std::clamp(progress, 0.0f, 1.0f);
}

int32_t RankManager::GetTrophyWinAmountForHall(int hallIndex) const {
  const HallManager::Hall* hall = HallAt(hallIndex);
  if (!hall) return 0;
  const int64_t t = StoredTrophies();
  // With a limit of 500 and a win of 30, a player at 490 gets 10. At 600 the limit lies 100 below
  // the count, and the max with 0 turns that into no gain.
  const int64_t reached = std::min<int64_t>(hall->trophyLimit, t + hall->trophyWin);
  return Clamp32(std::max<int64_t>(0, reached - t));
}

int32_t RankManager::GetTrophyLossAmountForHall(int hallIndex) const {
  const HallManager::Hall* hall = HallAt(hallIndex);
  if (!hall) return 0;
  const int32_t t = StoredTrophies();
  const int64_t floor = GetRankFloor(GetRankWithTrophies(t));
  // llabs lets the hall's loss be authored with either sign. With the default table, a player at
  // 255 facing a loss of 20 stops at the rank floor of 250, so the change is -5.
  const int64_t fallen = std::max<int64_t>(floor, t - std::llabs(hall->trophyLoss));
  return Clamp32(std::min<int64_t>(0, fallen - t));
}

int32_t RankManager::HandleRankAfterGame(int hallIndex, bool win, bool privateGame) {
  if (privateGame) return 0;
  const HallManager::Hall* hall = HallAt(hallIndex);
  CollectionManager* collection = CollectionManager::instance;
  if (!hall || !collection) {
    Log::Error("Trophies not settled: no hall " + std::to_string(hallIndex) +
               (collection ? "" : " or no collection"));
    return 0;
  }
  const int32_t t = StoredTrophies();
  int64_t after = t;
  if (win) {
    // Without this test a player already above the limit would be pulled down to it by winning: at
    // 600 with a limit of 500, the min would give 500.
    if (t < hall->trophyLimit)
      after = std::min<int64_t>(static_cast<int64_t>(t) + hall->trophyWin, hall->trophyLimit);
  } else {
    const int64_t floor = GetRankFloor(GetRankWithTrophies(t));
    after = std::max<int64_t>(floor, t - std::llabs(hall->trophyLoss));
  }
  const int32_t difference = Clamp32(after - t);
  collection->ModifyAmount("Trophy", difference, collection->waitingScreenTrophySource);
  return difference;
}
