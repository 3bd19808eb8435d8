/*
 * Answers the court's questions by forwarding each to the matching port, and gives a neutral
 * answer itself when that port's pointer is null. The pointers are looked at on each call and no
 * answer is cached, so ports handed in later through SetPorts take effect with the next call.
 * Actions such as OnGameEnd have nothing to answer and do nothing without their port.
 */
#include "match/MatchPorts.h"

#include "common/Words.h"
#include "game/CourtHost.h"
#include "game/HallRules.h"
#include "game/ItemLevels.h"
#include "game/MatchCounters.h"
#include "game/PlayerRecord.h"
#include "game/RemoteNumbers.h"
#include "game/TournamentRules.h"

int64_t MatchPorts::PlayerStat(std::string_view key) const {
  return ports_.record ? ports_.record->Stat(key) : 0;
}

int MatchPorts::HallBallSpeedClass(int hallIndex) const {
  return ports_.halls ? ports_.halls->HallBallSpeedClass(hallIndex) : 0;
}

Color MatchPorts::HallRangeRingColor(int hallIndex) const {
  return ports_.halls ? ports_.halls->HallRangeRingColor(hallIndex) : Color::White();
}

int MatchPorts::MoveLevel(int moveIndex) const {
  return ports_.items ? ports_.items->MoveLevel(moveIndex) : 0;
}

int MatchPorts::MoveMaxPotentialLevel(int moveIndex) const {
  return ports_.items ? ports_.items->MoveMaxPotentialLevel(moveIndex) : 0;
}

// The fallback is 1 and not 0 because the result is a multiplier: 0 would wipe out whatever it
// scales.
float MatchPorts::StatModifier(int stat, int total) const {
  return ports_.items ? ports_.items->GetStatModifier(stat, total) : 1.0f;
}

int MatchPorts::TotalStats(int stat) const {
  return ports_.items ? ports_.items->GetTotalStats(stat) : 0;
}

// A collection that runs but lists no moves counts like a missing one: a count of 0 gives 17, so
// the caller gets a positive number either way.
int MatchPorts::MoveCount() const {
  int count = ports_.items ? ports_.items->GetItemCountWithType(words::kItemMove) : 0;
  return count > 0 ? count : kMovesWithoutCatalogue;
}

void MatchPorts::AddToThisGamesData(std::string_view key, int amount) const {
  if (ports_.counters) ports_.counters->AddToThisGamesData(key, amount);
}

double MatchPorts::RemoteNumber(std::string_view key, double fallback) const {
  return ports_.settings ? ports_.settings->RemoteSettingNumber(key, fallback) : fallback;
}

// Both branches yield an object that answers the same call, so the default limit lives in
// NoTournaments and not here.
int MatchPorts::TournamentScoreLimit() const {
  return (ports_.tournaments ? *ports_.tournaments : noTournaments_).TournamentScoreLimit();
}

bool MatchPorts::IsMasterClient() const {
  return ports_.host ? ports_.host->IsMasterClient() : true;
}

int MatchPorts::CurrentHall() const {
  return ports_.host ? ports_.host->GetCurrentHall() : 0;
}

int MatchPorts::OpponentTrophies() const {
  if (!ports_.host) return 0;
  return static_cast<int>(
      ports_.host->GetPlayerInfo(words::kOpponent, words::kInfoTrophy).ReadInt64());
}

std::string MatchPorts::OpponentName() const {
  if (!ports_.host) return std::string(words::kOpponent);
  return ports_.host->GetPlayerInfo(words::kOpponent, words::kInfoName).ToText();
}

// Without a host this is false, so no touch is taken for one on a control.
bool MatchPorts::IsTouchOverUIObject(Vec2 screenPos) const {
  return ports_.host && ports_.host->IsTouchOverUIObject(screenPos);
}

void MatchPorts::OnGameEnd(std::string_view winner, int yourScore, int opponentScore,
                           int scoreLimit, bool playingAgainstBot) const {
  if (ports_.host)
    ports_.host->OnGameEnd(winner, yourScore, opponentScore, scoreLimit, playingAgainstBot);
}

void MatchPorts::EndMinigame(std::string_view reason, int win) const {
  if (ports_.host) ports_.host->EndMinigame(reason, win);
}

void MatchPorts::MinigameShotMade() const {
  if (ports_.host) ports_.host->MinigameShotMade();
}

void MatchPorts::MessageFromBot(std::string_view type) const {
  if (ports_.host) ports_.host->MessageFromBot(type);
}

bool MatchPorts::FreeMinigame() const {
  return ports_.host && ports_.host->FreeMinigame();
}

bool MatchPorts::PhasedInMinigame() const {
  return ports_.host && ports_.host->PhasedInMinigame();
}
