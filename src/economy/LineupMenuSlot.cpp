/*
 * Passes a press on to the line-up manager, if one exists.
 */
#include "economy/LineupMenuSlot.h"

#include "economy/LineupManager.h"

void LineupMenuSlot::PressThis() {
  if (LineupManager* lineups = LineupManager::instance) lineups->SelectLineup(lineupIndex);
}
