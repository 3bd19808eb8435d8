/*
 * Passes requests on to the running match through static pointers that are looked up afresh on
 * each call, so no pointer to a finished match is kept here.
 */
#include "app/ScoreHandlerCourt.h"

#include "match/MatchLinks.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Node.h"

void ScoreHandlerCourt::SetYourSelectedMove(int moveIndex) {
  ScoreHandler* score = ScoreHandler::instance;
  if (!score) return;
  if (Movement* you = ScoreHandler::yourMovementScript) you->selectedMove = moveIndex;
  score->UpdateSpecial();
}

// The hall's colour is stored even when no figure exists yet.
void ScoreHandlerCourt::SetYourRangeRingColor(Color color) {
  MatchLinks::state().hallRangeRingColor = color;
  if (Movement* you = ScoreHandler::yourMovementScript) you->currentRangeRingColor = color;
}

void ScoreHandlerCourt::ClearGlue() {
  ScoreHandler* score = ScoreHandler::instance;
  if (!score || !score->glueHolder) return;
  // Spots are switched off, not removed from the holder.
  for (const auto& glue : score->glueHolder->children()) glue->SetActive(false);
}

bool ScoreHandlerCourt::GameOn() const {
  return ScoreHandler::instance && ScoreHandler::instance->gameOn;
}
