#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

// The rank table and all trophy arithmetic: which rank a trophy count belongs to, how many
// trophies a win gives and a loss takes in a hall, and the change applied after a match.
class RankManager : public Behaviour {
 public:
  // One rank, in ascending order of trophyReq.
  struct Rank {
    std::string name;
    Color rankTextColor = Color::White();
    int32_t trophyReq = 0;  // trophies from which the rank applies (the first is 0)
    std::string rankLogoBig;
    int32_t coinsReward = 0;  // paid once when the rank is first reached
    int32_t cashReward = 0;
  };

  RankManager();
  ~RankManager() override;

  // The one rank manager of the running game, or nullptr.
  static RankManager* instance;

  // The rank table (authored data, from the game's assets).
  std::vector<Rank> ranks;

  // The rank index a trophy count belongs to: the last rank whose trophyReq it reaches; 0 when
  // none.
  int GetRankWithTrophies(int32_t trophies) const;
  // The trophies from which a rank applies; 0 for a rank outside the table.
  int32_t GetRankFloor(int rank) const;
  // How far a trophy count is through its rank, in [0, 1], for the rank bar (1 at the top rank).
  float GetRankProgressOnWithTrophies(int32_t trophies) const;
  // The trophies a win in the hall would give now (never negative).
  int32_t GetTrophyWinAmountForHall(int hallIndex) const;
  // The trophy change a loss in the hall would cause now (never positive).
  int32_t GetTrophyLossAmountForHall(int hallIndex) const;
  // Settles the trophies of a finished match and returns the change applied (0 for a private
  // match).
  int32_t HandleRankAfterGame(int hallIndex, bool win, bool privateGame);

  // The ranks the game ships with, used when the authored table cannot be read.
  static std::vector<Rank> DefaultRanks();

 private:
  int32_t StoredTrophies() const;
};
