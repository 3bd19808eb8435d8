/*
 * Show starts an ad, Advance counts left_ down, and Finish records the outcome, which TakeFinished
 * hands out at most once. Show does nothing while an ad plays; otherwise it discards a report not
 * yet taken. Close counts the ad as completed only when left_ has run out.
 */
#include "platform/phone/StandInAdNetwork.h"

#include "common/Log.h"

void StandInAdNetwork::Initialize(const std::string& gameId, bool testMode) {
  initializedGameId = gameId;
  Log::Info(std::string("Ads init complete") + (testMode ? " (test mode)" : ""));
}

void StandInAdNetwork::Show(const std::string& placementId) {
  if (playing_) return;
  playing_ = true;
  finished_ = false;
  left_ = watchSeconds;
  placement_ = placementId;
  ++adsShown;
}

void StandInAdNetwork::Advance(float seconds) {
  if (!playing_) return;
  left_ -= seconds;
  if (left_ > 0.0f || waitForClose) return;
  Finish(true);
}

void StandInAdNetwork::Close() {
  if (playing_) Finish(left_ <= 0.0f);
}

void StandInAdNetwork::Finish(bool completed) {
  playing_ = false;
  finished_ = true;
  completed_ = completed;
}

bool StandInAdNetwork::TakeFinished(Finished& report) {
  if (!finished_) return false;
  finished_ = false;
  report.placementId = placement_;
  report.completed = completed_;
  return true;
}
