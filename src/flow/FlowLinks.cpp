/*
 * Gives the flow one place to call other parts of the game, noting each request as text in a
 * shared list. Most of the calls do no more than that; the unlock and notification calls also pass
 * on to their managers when those exist. CountDownMidroll changes the shared time without
 * recording anything.
 */
#include "flow/FlowLinks.h"

#include <algorithm>

#include "common/Log.h"
#include "economy/NotiBalls.h"
#include "economy/UnlocksManager.h"

FlowLinks::State& FlowLinks::state() {
  // Created on first use and shared by all callers, so records pile up until Reset replaces the
  // whole state.
  static State s;
  return s;
}

void FlowLinks::Reset() {
  state() = State{};
}

int FlowLinks::Count(std::string_view call) {
  const auto& calls = state().calls;
  // Matches the full text, argument included: "UpdateSettings:1" and "UpdateSettings:0" are
  // counted apart.
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void FlowLinks::Record(std::string call) {
  state().calls.push_back(std::move(call));
}

void FlowLinks::StartTutorial() {
  Log::Info("Starting the tutorial");
  Record("StartTutorial");
}

bool FlowLinks::CheckForLastWeeksResults() {
  Record("CheckForLastWeeksResults");
  return state().lastWeeksResultsShown;
}

void FlowLinks::CheckForDailyMinigame() {
  Record("CheckForDailyMinigame");
}

void FlowLinks::UpdateSettings(bool refresh) {
  Record(refresh ? "UpdateSettings:1" : "UpdateSettings:0");
}

void FlowLinks::UpdateBagSlots() {
  Record("UpdateBagSlots");
}

void FlowLinks::CheckForUnlocks() {
  Record("CheckForUnlocks");
  if (UnlocksManager* unlocks = UnlocksManager::instance) unlocks->CheckForUnlocks();
}

void FlowLinks::ShowRatePrompt() {
  Record("ShowRatePrompt");
}

void FlowLinks::UpdateSpinnerSideButton() {
  Record("UpdateSpinnerSideButton");
}

void FlowLinks::UpdateStore() {
  Record("UpdateStore");
}

void FlowLinks::UpdateNotificationBalls() {
  Record("UpdateNotificationBalls");
  if (NotiBalls* badges = NotiBalls::instance) badges->UpdateNotificationBalls();
}

void FlowLinks::OpenCloseTournamentScreen() {
  Record("OpenCloseTournamentScreen");
}

void FlowLinks::MoveToMinigame(std::string_view minigame) {
  Record("MoveToMinigame:" + std::string(minigame));
}

void FlowLinks::CountDownMidroll(float seconds) {
  // There is no floor, so from the default 0 the value runs negative.
  state().timeSinceLastMidroll -= seconds;
}
