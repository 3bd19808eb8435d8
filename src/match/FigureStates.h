#pragma once

// What special moves and the match's end have done to a figure: frozen, shrunk or stunned by a
// returned special, a titan with its shots left, celebrating a won match; and the glue step
// sound's countdown while it wades through glue.
struct FigureStates {
  bool characterFrozen = false;
  bool characterShrunk = false;
  bool characterStunned = false;
  bool characterTitan = false;
  int titanShotsLeft = 0;
  bool celebrating = false;
  float lastGlueSoundTimer = 0.0f;
};
