#pragma once

// What a match reads of the running tournament.
class TournamentRules {
 public:
  virtual ~TournamentRules() = default;
  // The score limit of the current tournament stage.
  virtual int TournamentScoreLimit() const = 0;
};
