#pragma once

// What the next match is: the selected hall (index into the hall table), whether it is a private
// or a tournament match, and whether a minigame is entered for free. The menus and the search
// choose it; the court, the exchange and the match end read it.
struct MatchChoice {
  int currentHallIndex = 0;
  bool privateMode = false;
  bool tournamentMode = false;
  bool freeMinigame = false;
};
