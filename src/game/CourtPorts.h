#pragma once

class CourtHost;
class HallRules;
class ItemLevels;
class MatchCounters;
class PlayerRecord;
class RemoteNumbers;
class TournamentRules;
class TutorialHooks;

// Everything the court asks of the rest of the game, handed in when the court is built. A null
// pointer means that part is not running (a bare court in a test, the headless runner): the
// court then plays with its defaults (no tutorial, the normal score limit).
struct CourtPorts {
  CourtHost* host = nullptr;
  const PlayerRecord* record = nullptr;
  const HallRules* halls = nullptr;
  const ItemLevels* items = nullptr;
  MatchCounters* counters = nullptr;
  const RemoteNumbers* settings = nullptr;
  TutorialHooks* tutorial = nullptr;
  const TournamentRules* tournaments = nullptr;
};
