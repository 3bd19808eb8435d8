#pragma once

// The court's timers of an idle or silent side: how long each side has held its serve, how long
// the opponent has been silent (the forfeit panel's countdown runs from it), and how late the
// far side is with a ball that has passed it (the lag markers, and the bot's reaction allowance
// for this ball).
struct ForfeitTimers {
  float yourAfk = 0.0f;
  float enemyAfk = 0.0f;
  float enemyForfeit = 0.0f;
  float lagTimer = 0.0f;
  float fakeLagTimer = 0.3f;
  // The countdown's whole seconds as last written; -1 while the panel is hidden.
  int shownForfeitSeconds = -1;
};
