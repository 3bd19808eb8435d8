#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/Vec2.h"
#include "game/CourtPorts.h"
#include "game/NoTournaments.h"
#include "game/NoTutorial.h"
#include "platform/engine/Color.h"

// What the court asks of the rest of the game, through the ports it was built with, and the
// court's own answers where a part is not running: no record (a player who has played nothing),
// no hall table (speed class 0, a white ring), no collection (level 0, stats at their base, the
// shipped number of moves), no counters, no remote settings (the fallbacks), no host (the court
// leads, hall 0, an unnamed opponent without trophies; the match's end goes nowhere), and the
// tutorial and tournaments of a game that has none.
class MatchPorts {
 public:
  // The number of special moves when no collection tells it.
  static constexpr int kMovesWithoutCatalogue = 17;

  MatchPorts() = default;
  explicit MatchPorts(const CourtPorts& ports) : ports_(ports) {}
  MatchPorts(const MatchPorts&) = delete;
  MatchPorts& operator=(const MatchPorts&) = delete;

  // Hands in the ports again, with the parts built after the court (the player's data).
  void SetPorts(const CourtPorts& ports) { ports_ = ports; }
  // The ports as handed in.
  const CourtPorts& ports() const { return ports_; }

  // ---- The player's record ----
  // A statistic of the local player (PlayerRecord's keys); 0 without a record.
  int64_t PlayerStat(std::string_view key) const;

  // ---- The hall table ----
  // The ball speed class of a hall (0 is the slowest).
  int HallBallSpeedClass(int hallIndex) const;
  // The colour of the local figure's range ring in a hall.
  Color HallRangeRingColor(int hallIndex) const;

  // ---- The collection ----
  // The level of a special move, and the highest it can reach.
  int MoveLevel(int moveIndex) const;
  int MoveMaxPotentialLevel(int moveIndex) const;
  // The multiplier a stat total gives (1 at the base).
  float StatModifier(int stat, int total) const;
  // The local player's total of a stat.
  int TotalStats(int stat) const;
  // How many special moves there are.
  int MoveCount() const;

  // ---- Counters, settings, tutorial, tournaments ----
  // Adds to one of this match's counters.
  void AddToThisGamesData(std::string_view key, int amount) const;
  // A number of the remote settings, or the fallback.
  double RemoteNumber(std::string_view key, double fallback) const;
  // The tutorial the court tells of its moments and takes its switches from.
  TutorialHooks& Tutorial() const { return ports_.tutorial ? *ports_.tutorial : noTutorial_; }
  // The score limit of the current tournament stage.
  int TournamentScoreLimit() const;

  // ---- The host ----
  // Whether this device leads the match.
  bool IsMasterClient() const;
  // The selected hall.
  int CurrentHall() const;
  // The opponent's shown trophies; 0 when unknown.
  int OpponentTrophies() const;
  // The opponent's name as shown, "Opponent" without a host.
  std::string OpponentName() const;
  // Whether a touch at this screen point lies on an interface control.
  bool IsTouchOverUIObject(Vec2 screenPos) const;
  // Hands the match's end, a minigame attempt's end, a minigame shot and the bot's chat on.
  void OnGameEnd(std::string_view winner, int yourScore, int opponentScore, int scoreLimit,
                 bool playingAgainstBot) const;
  void EndMinigame(std::string_view reason, int win) const;
  void MinigameShotMade() const;
  void MessageFromBot(std::string_view type) const;
  // The running Targets attempt is the daily free one; an attempt is phased in.
  bool FreeMinigame() const;
  bool PhasedInMinigame() const;

 private:
  CourtPorts ports_;
  mutable NoTutorial noTutorial_;
  NoTournaments noTournaments_;
};
