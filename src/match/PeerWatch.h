#pragma once

#include <limits>

// What this device keeps of the other device's play in a match between two people, to judge what
// it sends: the segments its special bar has filled, counted from its own normal hits since the
// hall entry or its last special (its special needs its move's bar full, as this device's does),
// and the game time from which its serve can arrive: when this device's serve placement shows the
// ball (none before this device places one).
struct PeerWatch {
  int specialBars = 0;
  double serveShownAt = std::numeric_limits<double>::infinity();
};
