#pragma once

#include "game/CourtDressing.h"
#include "game/MatchProgress.h"

// The court as the economy and the services see it, for tests: it keeps what it was given, and
// whether a match is on is set by the test.
class FakeCourt : public CourtDressing, public MatchProgress {
 public:
  void SetYourSelectedMove(int moveIndex) override { selectedMove = moveIndex; }
  void SetYourRangeRingColor(Color color) override { rangeRingColor = color; }
  void ClearGlue() override { ++glueCleared; }
  bool GameOn() const override { return gameOn; }

  int selectedMove = -1;
  Color rangeRingColor = Color::Black();
  int glueCleared = 0;
  bool gameOn = false;
};
