/*
 * Gives the match its links to the rest of the game, backed by one shared state. Move levels and
 * game data go to the collection and challenge managers when those exist; hall values come from
 * the state alone. Tutorial events are appended to a list in call order.
 */
#include "match/MatchLinks.h"

#include <cmath>

#include "economy/ChallengeManager.h"
#include "economy/CollectionManager.h"

MatchLinks::State& MatchLinks::state() {
  static State s;
  return s;
}

void MatchLinks::Reset() {
  // Replaces the whole state, so recorded game data and tutorial calls are cleared along with the
  // settings.
  state() = State{};
}

int MatchLinks::HallBallSpeedClass(int /*hallIndex*/) {
  return state().hallBallSpeedClass;
}

Color MatchLinks::HallRangeRingColor(int /*hallIndex*/) {
  return state().hallRangeRingColor;
}

// Splits seconds into days, hours, minutes and seconds, dropping fractions: 90061 gives "1d 1h 1m
// 1s", or "1d 1h " with its trailing space when limited. Below one hour, limited changes nothing.
std::string MatchLinks::FloatIntoTime(float seconds, bool limited) {
  if (seconds < 0) return "-";
  int64_t whole = static_cast<int64_t>(seconds);
  int64_t d = whole / 86400;
  int64_t h = static_cast<int64_t>(seconds - d * 86400) / 3600;
  int64_t rest = static_cast<int64_t>(seconds - d * 86400 - h * 3600);
  int64_t m = rest / 60, s = rest % 60;
  auto n = [](int64_t v) { return std::to_string(v); };
  if (d >= 1) {
    std::string t = n(d) + "d " + n(h) + "h ";
    if (!limited) t += n(m) + "m " + n(s) + "s";
    return t;
  }
  if (h >= 1) {
    std::string t = n(h) + "h " + n(m) + "m";
    if (!limited) t += " " + n(s) + "s";
    return t;
  }
  if (rest >= 60) return n(m) + "m " + n(s) + "s";
  return n(s) + "s";
}

void MatchLinks::AddToThisGamesData(std::string_view key, int amount) {
  // Stores one entry per unit, so an amount of 3 adds the key three times and zero adds none. The
  // challenge manager gets the amount in a single call.
  for (int i = 0; i < amount; ++i) state().gameData.emplace_back(key);
  if (ChallengeManager* challenges = ChallengeManager::instance)
    challenges->AddToThisGamesData(key, amount);
}

int MatchLinks::MoveLevel(int moveIndex) {
  // The collection's level takes priority; the state's value is used only when no collection
  // exists.
  if (CollectionManager* collection = CollectionManager::instance)
    return collection->GetItemInfo("Move", moveIndex, "Level").ReadInt32();
  return state().moveLevel;
}

int MatchLinks::MoveMaxPotentialLevel(int moveIndex) {
  if (CollectionManager* collection = CollectionManager::instance)
    return collection->GetItemMaxPotentialLevel("Move", moveIndex);
  return state().moveMaxPotentialLevel;
}

void MatchLinks::TutorialOnHit() {
  state().tutorialCalls.emplace_back("TutorialOnHit");
}
void MatchLinks::TutorialOnBotHit() {
  state().tutorialCalls.emplace_back("TutorialOnBotHit");
}
void MatchLinks::TutorialOnTableHit() {
  state().tutorialCalls.emplace_back("TutorialOnTableHit");
}
void MatchLinks::TutorialOnShotFailed(std::string_view reason) {
  // The reason is joined after a colon, so one string carries both the event and its cause.
  state().tutorialCalls.emplace_back("TutorialOnShotFailed:" + std::string(reason));
}
void MatchLinks::TutorialOnSpecialLoaded() {
  state().tutorialCalls.emplace_back("TutorialOnSpecialLoaded");
}
