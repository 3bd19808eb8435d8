#pragma once

// What this device keeps of the other device's play in a match between two people, to judge what
// it sends: the segments its special bar has filled, counted from its own normal hits since the
// hall entry or its last special (its special needs its move's bar full, as this device's does).
struct PeerWatch {
  int specialBars = 0;
};
