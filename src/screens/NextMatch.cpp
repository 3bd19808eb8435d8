#include "screens/NextMatch.h"

#include "common/Log.h"
#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "economy/UnlocksManager.h"
#include "flow/GameManager.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/Node.h"
#include "platform/net/RoomClient.h"
#include "services/DataManager.h"

NextMatch::Refusal NextMatch::CheckEntry() const {
  // Without the player's data the game plays for nothing (offline).
  DataManager* data = DataManager::instance;
  if (!data) return Refusal::None;
  const int fee = data->GetEntryFee(game_.GetCurrentHall());
  if (fee <= 0) return Refusal::HallClosed;
  CollectionManager* collection = CollectionManager::instance;
  const int32_t coins = collection ? collection->RequestAmount(words::kAmountCurrency) : 0;
  return coins < fee ? Refusal::NotEnoughCoins : Refusal::None;
}

std::string NextMatch::RefusalText(Refusal refusal, int fee) {
  switch (refusal) {
    case Refusal::NotEnoughCoins:
      return "Not enough coins: this hall's entry fee is " + std::to_string(fee) + " " +
             UtilitiesManager::GetSymbolToText(words::kAmountCurrency);
    case Refusal::HallClosed:
      return "This hall is closed for matches";
    case Refusal::None:
      break;
  }
  return {};
}

void NextMatch::LeaveLobby() {
  // A public lobby continues to the menu; any other is left (its room goes with it).
  if (game_.results().continueButtonShown || !game_.IsPrivateMatch()) {
    game_.ContinueFromLobby();
  } else {
    game_.LeaveGame();
  }
}

void NextMatch::BackToMenu() {
  pending_ = false;
  LeaveLobby();
  if (hooks_.showPlaySection) hooks_.showPlaySection();
}

void NextMatch::Refuse(Refusal refusal) {
  DataManager* data = DataManager::instance;
  const int fee = data ? data->GetEntryFee(game_.GetCurrentHall()) : 0;
  Log::Info("Play again refused: " + RefusalText(refusal, fee));
  BackToMenu();
  game_.ShowPopUpMessage(RefusalText(refusal, fee));
}

void NextMatch::PlayAgain() {
  if (Refusal refusal = CheckEntry(); refusal != Refusal::None) {
    Refuse(refusal);
    return;
  }
  LeaveLobby();
  StartSearch();
}

void NextMatch::StartSearch() {
  pending_ = true;
  pendingSince_ = time();
  Update();
}

void NextMatch::Update() {
  if (!pending_) return;
  // What the last match opened is shown first.
  if (UnlocksManager* unlocks = UnlocksManager::instance; unlocks && unlocks->screenOpen) {
    pendingSince_ = time();
    return;
  }
  RoomClient* client = game_.roomClient();
  // A room kept from the last match is left first (the connection closes with it).
  if (client && client->InRoom()) client->Disconnect();
  if (client && !game_.ClientIsReadyForMatchmaking()) {
    if (time() - pendingSince_ < kReadyWaitSeconds) return;
    Log::Warning("The room client did not become ready; the search is given up");
    pending_ = false;
    return;
  }
  StartNow();
}

void NextMatch::StartNow() {
  pending_ = false;
  if (Refusal refusal = CheckEntry(); refusal != Refusal::None) {
    Refuse(refusal);
    return;
  }
  if (hooks_.startSearch) {
    hooks_.startSearch();
    return;
  }
  if (!game_.roomClient()) {
    // No room service: the bot at once, met on the waiting screen.
    game_.OnEnterWaitingScreen();
    if (Node* waiting = game_.screens().waitingScreen) waiting->SetActive(true);
    game_.HideShowCancelSearch(false);
    game_.MatchBot();
    return;
  }
  game_.FindOpponent(false);
}
