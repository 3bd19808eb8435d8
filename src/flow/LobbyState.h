#pragma once

#include <vector>

// The private lobby between matches: who pressed ready for the next match, whether it is being
// started (later start and hall messages are ignored), the halls both friends may play, and the
// guest's short block of the ready button after the host changed the hall.
struct LobbyState {
  bool youRequestedRematch = false;
  bool opponentRequestedRematch = false;
  bool rematchStarting = false;
  // Hall indices both players may play, in hall order.
  std::vector<int> privateMatchAvailableHalls;
  // The ready button is blocked for a second after the host changed the hall.
  bool readyCooldown = false;
  // The hall shown in each side's "HallRequest" bubble, -1 for none.
  int yourBubbleHall = -1;
  int opponentBubbleHall = -1;
};
