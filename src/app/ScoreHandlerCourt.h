#pragma once

#include "game/CourtDressing.h"
#include "game/MatchProgress.h"

// The court as the economy and the services see it, on the running match controller: the local
// figure's special move and range ring, the glue of an earlier match, and whether a match is
// being played. With no court running it changes nothing and no match is on.
class ScoreHandlerCourt : public CourtDressing, public MatchProgress {
 public:
  // Gives the local figure the move and redraws the special bar.
  void SetYourSelectedMove(int moveIndex) override;
  // Colours the local figure's range ring; the next figure built takes the colour too.
  void SetYourRangeRingColor(Color color) override;
  // Hides the glue spots left on the court.
  void ClearGlue() override;
  // True while the match controller plays a match.
  bool GameOn() const override;
};
