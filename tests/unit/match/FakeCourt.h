#pragma once

#include "FakeCourtHost.h"
#include "FakeHallRules.h"
#include "FakeItemLevels.h"
#include "FakeTournamentRules.h"
#include "RecordingMatchCounters.h"
#include "game/CourtPorts.h"
#include "game/LocalPlayerRecord.h"

// The rest of the game as a court in a test sees it: a host, a local record (a player who has
// played nothing), the hall table, the collection, the counters and the tournaments, each set
// by the test. The tutorial and the remote settings are the court's own defaults.
struct FakeCourt {
  FakeCourtHost host;
  LocalPlayerRecord record;
  FakeHallRules halls;
  FakeItemLevels items;
  RecordingMatchCounters counters;
  FakeTournamentRules tournaments;

  CourtPorts Ports() {
    CourtPorts ports;
    ports.host = &host;
    ports.record = &record;
    ports.halls = &halls;
    ports.items = &items;
    ports.counters = &counters;
    ports.tournaments = &tournaments;
    return ports;
  }
};
