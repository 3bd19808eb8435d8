// The private lobby: both friends press ready before every match (the first one too), the host
// chooses the hall and the guest may ask for another, and short bubbles tell each side what the
// other did. Every lobby call from the other device is checked before it changes anything: it
// must come from the other player of this private room, while no match runs and the friend has
// not left, with values this lobby can have.
#include <algorithm>
#include <string>

#include "common/Log.h"
#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/StoreManager.h"
#include "flow/GameManager.h"
#include "game/AudioManager.h"
#include "match/ScoreHandler.h"
#include "platform/net/RoomClient.h"
#include "services/DataManager.h"

namespace {
// These strings are the names the calls travel under, so both devices must use exactly the same
// ones: each serves both as the name SendLobbyCall sends and as the name a handler is registered
// for.
constexpr const char* kOnOpponentWantsRematch = "OnOpponentWantsRematch";
constexpr const char* kAskHostToStart = "AskHostToStart";
constexpr const char* kOnRematchStart = "OnRematchStart";
constexpr const char* kPrivateMatchMapChanged = "PrivateMatchMapChanged";
// AttachLobbyCalls walks this list to take the handlers off the previous client. A new lobby call
// has to be added here too, or its handler would stay on that client.
constexpr const char* kLobbyCalls[] = {kOnOpponentWantsRematch, kAskHostToStart, kOnRematchStart,
                                       kPrivateMatchMapChanged};
constexpr const char* kReadyCooldownSequence = "ReadyCooldown";
constexpr const char* kClearBubblesSequence = "ClearLobbyBubbles";

// Gives 0 without the data manager, and a fee of 0 or less counts as a hall that cannot be played:
// RequestRematch ignores the press and the hall list leaves that hall out.
int EntryFee(int hall) {
  return DataManager::instance ? DataManager::instance->GetEntryFee(hall) : 0;
}

int32_t TrophyRecord() {
  CollectionManager* collection = CollectionManager::instance;
  return collection ? collection->RequestAmount(words::kAmountTrophyMax) : 0;
}

// The same test serves both players, each with their own trophy record. Without the hall manager
// no hall opens.
bool Opens(int hall, int32_t trophyRecord) {
  HallManager* halls = HallManager::instance;
  return halls && halls->EntryTrophiesHasAccessToHall(hall, trophyRecord);
}

void Refuse(const char* call, const std::string& why) {
  Log::Warning(std::string("****** Refused ") + call + " from the other player: " + why);
}

// The controller a lobby call is for, once the call passed the checks every lobby call must
// pass; nullptr (logged) otherwise.
GameManager* LobbyFor(const char* call, const RoomPlayer& sender, const NetArgs& args,
                      size_t argCount) {
  GameManager* game = GameManager::instance;
  if (!game) return nullptr;
  // The count is checked before the values are unpacked; wrong types are caught afterwards by each
  // handler, through UnpackArgs.
  if (args.size() != argCount) {
    Refuse(call, "it carries " + std::to_string(args.size()) + " values, not " +
                     std::to_string(argCount));
    return nullptr;
  }
  const RoomClient* client = game->matchmaking().roomClient;
  const RoomState* room = client ? client->room() : nullptr;
  const RoomPlayer* self = client ? client->localPlayer() : nullptr;
  if (!game->IsPrivateMatch() || !room) {
    Refuse(call, "this device is in no private lobby");
    return nullptr;
  }
  // The sender must be listed in this room and must not be this device. That is why
  // ReceiveRematchStart has to deal with its own echoed start before it comes here.
  if (!room->Find(sender.actor) || (self && self->actor == sender.actor)) {
    Refuse(call, "player " + std::to_string(sender.actor) + " is not the other one in the room");
    return nullptr;
  }
  // OnPlayerLeftRoom sets this flag, so a call that is still on its way when the friend goes can
  // no longer change the lobby.
  if (game->matchEnd().opponentLeft) {
    Refuse(call, "the friend has left the lobby");
    return nullptr;
  }
  if (ScoreHandler* score = ScoreHandler::instance; score && score->IsGameOn()) {
    Refuse(call, "a match is running");
    return nullptr;
  }
  return game;
}

// A hall index sent by the other device: one of the halls of the table.
bool HallInTable(const char* call, int32_t hall) {
  // Without the hall manager the count is 0, so every index is refused.
  const int count = HallManager::instance ? HallManager::instance->HallCount() : 0;
  if (hall >= 0 && hall < count) return true;
  Refuse(call, "hall " + std::to_string(hall) + " is outside the hall table");
  return false;
}

void ReceiveOpponentWantsRematch(const RoomPlayer& sender, const NetArgs& args) {
  GameManager* game = LobbyFor(kOnOpponentWantsRematch, sender, args, 1);
  // The value is empty both when LobbyFor refused the call and when the type is wrong. Testing
  // game on the next line keeps a call that was already refused from being logged a second time.
  auto a = game ? UnpackArgs<int32_t>(args) : std::nullopt;
  if (game && !a) Refuse(kOnOpponentWantsRematch, "arguments of the wrong types");
  if (!a || !HallInTable(kOnOpponentWantsRematch, std::get<0>(*a))) return;
  game->OnOpponentWantsRematch(std::get<0>(*a));
}

void ReceiveAskHostToStart(const RoomPlayer& sender, const NetArgs& args) {
  GameManager* game = LobbyFor(kAskHostToStart, sender, args, 1);
  auto a = game ? UnpackArgs<int32_t>(args) : std::nullopt;
  if (game && !a) Refuse(kAskHostToStart, "arguments of the wrong types");
  if (!a || !HallInTable(kAskHostToStart, std::get<0>(*a))) return;
  // Only the host answers this request. GameManager::AskHostToStart then checks that the host is
  // ready too and that both mean the same hall.
  if (!game->IsMasterClient()) return Refuse(kAskHostToStart, "this device is not the host");
  game->AskHostToStart(std::get<0>(*a));
}

void ReceiveRematchStart(const RoomPlayer& sender, const NetArgs& args) {
  GameManager* game = GameManager::instance;
  const RoomClient* client = game ? game->matchmaking().roomClient : nullptr;
  const RoomPlayer* self = client ? client->localPlayer() : nullptr;
  // A start sent with RpcTarget::All also comes back to its sender. LobbyFor would refuse it as a
  // call from this same player, so it is handled first and skips those checks.
  if (self && self->actor == sender.actor) {
    // This device's own start, sent to both.
    game->OnRematchStart();
    return;
  }
  if (!(game = LobbyFor(kOnRematchStart, sender, args, 0))) return;
  // The other side may start a match only once this side has pressed ready: a start nobody
  // asked for would take this player's fee.
  if (!game->lobby().youRequestedRematch)
    return Refuse(kOnRematchStart, "this player has not pressed ready");
  game->OnRematchStart();
}

void ReceivePrivateMatchMapChanged(const RoomPlayer& sender, const NetArgs& args) {
  GameManager* game = LobbyFor(kPrivateMatchMapChanged, sender, args, 1);
  auto a = game ? UnpackArgs<int32_t>(args) : std::nullopt;
  if (game && !a) Refuse(kPrivateMatchMapChanged, "arguments of the wrong types");
  if (!a) return;
  const int32_t hall = std::get<0>(*a);
  // The hall is looked up in the list of playable halls, not merely in the table: an index can
  // exist in the table and still be closed to one of the two players.
  const std::vector<int>& halls = game->lobby().privateMatchAvailableHalls;
  if (std::find(halls.begin(), halls.end(), hall) == halls.end()) {
    return Refuse(kPrivateMatchMapChanged,
                  "hall " + std::to_string(hall) + " is not one both players may play");
  }
  // On the guest's device the call is an order and must come from the room's master. On the host's
  // device it is only the guest's wish, so this check is skipped. The room client and room can be
  // used without a test because LobbyFor has already found both.
  if (!game->IsMasterClient()) {
    const RoomState* room = game->matchmaking().roomClient->room();
    if (room->masterActor != sender.actor)
      return Refuse(kPrivateMatchMapChanged, "only the host changes the hall");
  }
  game->PrivateMatchMapChanged(hall);
}
}  // namespace

// Clearing comes before setting, so passing the same client twice still leaves it with its
// handlers. A null client only detaches the previous one.
void GameManager::AttachLobbyCalls(RoomClient* previous, RoomClient* client) {
  if (previous)
    for (const char* call : kLobbyCalls) previous->SetRemoteCallHandler(call, {});
  if (!client) return;
  client->SetRemoteCallHandler(kOnOpponentWantsRematch, ReceiveOpponentWantsRematch);
  client->SetRemoteCallHandler(kAskHostToStart, ReceiveAskHostToStart);
  client->SetRemoteCallHandler(kOnRematchStart, ReceiveRematchStart);
  client->SetRemoteCallHandler(kPrivateMatchMapChanged, ReceivePrivateMatchMapChanged);
}

// The tests run from left to right, so the arguments are moved into the send only when there is a
// client that is in a room. The result is false, with a warning in the log, if any step fails.
bool GameManager::SendLobbyCall(RpcTarget target, const char* call, NetArgs args) {
  RoomClient* client = handshake_.matchCallsClient;
  if (!client || !client->InRoom() || !client->SendRemoteCall(target, call, std::move(args))) {
    Log::Warning(std::string("****** Could not send ") + call);
    return false;
  }
  // The other side sees a ready at once, not with the next regular send.
  client->Flush();
  return true;
}

// ---- Ready and rematch ----

void GameManager::RequestRematch() {
  const int fee = EntryFee(setup_.currentHallIndex);
  // The press is dropped silently while the hall has no valid fee, while the friend's data has not
  // arrived, or during the pause after a hall change.
  if (fee <= 0 || !handshake_.gotInfoFromOpponent || lobby_.readyCooldown) return;
  CollectionManager* collection = CollectionManager::instance;
  // The coins are checked before the ready is recorded, so a player who cannot pay never appears
  // ready to the friend. Nothing is deducted here; TakeBetsForMatch does that.
  if (collection && collection->RequestAmount(words::kAmountCurrency) < fee) {
    if (StoreManager::instance)
      StoreManager::instance->HandleCantAfford(fee, words::kAmountCurrency);
    return;
  }
  if (lobby_.youRequestedRematch) return;
  lobby_.youRequestedRematch = true;
  results_.rematchButtonYourRequest = true;
  const int32_t hall = setup_.currentHallIndex;
  // The second player to press sets off the start. If the friend is already ready, the host sends
  // the start to both devices, while the guest asks the host to send it. If the friend is not
  // ready yet, the press is only announced, with the hall it was meant for.
  if (lobby_.opponentRequestedRematch) {
    if (IsMasterClient())
      SendLobbyCall(RpcTarget::All, kOnRematchStart, {});
    else
      SendLobbyCall(RpcTarget::Others, kAskHostToStart, {hall});
  } else {
    SendLobbyCall(RpcTarget::Others, kOnOpponentWantsRematch, {hall});
  }
  // The bubble is left out if OnRematchStart has already run by now, which is possible when the
  // start sent above reaches this device within the send.
  if (!lobby_.rematchStarting) LobbyMessage("Ready", 0, words::kYou);
}

void GameManager::OnOpponentWantsRematch(int forHall) {
  // A ready counts only for the hall it was given for. If the host moves from hall 2 to hall 3
  // while the guest's ready for hall 2 is on its way, it is denied, so nobody agrees to a
  // different fee.
  if (forHall != setup_.currentHallIndex) {
    ShowPopUpMessage("Rematch request denied");
    return;
  }
  if (lobby_.opponentRequestedRematch) return;
  lobby_.opponentRequestedRematch = true;
  results_.rematchButtonOpponentRequest = true;
  // When both press at nearly the same moment, each device sees the other's ready after its own
  // and both send a start. OnRematchStart lets the first one through and drops the second.
  if (lobby_.youRequestedRematch) SendLobbyCall(RpcTarget::All, kOnRematchStart, {});
  if (!lobby_.rematchStarting) LobbyMessage("Ready", 0, words::kOpponent);
}

void GameManager::AskHostToStart(int forMap) {
  // The host must still be ready for the same hall. A hall change clears the host's ready, so a
  // late request from the guest cannot start a match on the new hall.
  if (!lobby_.youRequestedRematch || forMap != setup_.currentHallIndex) {
    ShowPopUpMessage("Ask host to start denied");
    return;
  }
  SendLobbyCall(RpcTarget::All, kOnRematchStart, {});
}

void GameManager::OnRematchStart() {
  // The flag is set before anything else, so a second start cannot begin the match twice. It also
  // blocks hall changes until ResetLobbyRequests clears it, which OnGameEnd does.
  if (lobby_.rematchStarting) return;
  lobby_.rematchStarting = true;
  results_.resultsShown = false;
  results_.leaveButtonShown = false;
  results_.yourAvatarWinnerShown = results_.opponentAvatarWinnerShown = false;
  // On the host, a start that came through AskHostToStart arrives without the guest's ready having
  // been recorded. The bubble and the flags make up for that here; if the ready was already known,
  // its bubble has been shown.
  if (!lobby_.opponentRequestedRematch) LobbyMessage("Ready", 0, words::kOpponent);
  lobby_.opponentRequestedRematch = true;
  results_.rematchButtonOpponentRequest = true;
  Log::Info("Private lobby: the match starts in hall " + std::to_string(setup_.currentHallIndex));
  HandleStartGame(true, true, words::kModeNormal, false);
  results_.rematchButtonShown = false;
  results_.addTrophyShown = false;
  StartSequence(kClearBubblesSequence, ClearBubblesAfterStart());
}

Sequence GameManager::ClearBubblesAfterStart() {
  co_await Wait(0.5f);
  ClearLobbyMessages();
}

// The flags and the button marks that mirror them are cleared together, so the view cannot show a
// ready the logic has forgotten. This is needed after a match and after a hall change, because a
// ready is tied to one hall.
void GameManager::ResetLobbyRequests() {
  lobby_.youRequestedRematch = lobby_.opponentRequestedRematch = false;
  lobby_.rematchStarting = false;
  results_.rematchButtonYourRequest = results_.rematchButtonOpponentRequest = false;
}

// ---- Halls ----

void GameManager::UpdatePrivateMatchAvailableHalls() {
  // The list is rebuilt from nothing, in ascending order. A hall needs a fee above 0 and must be
  // open to this player and, once the friend's data is here, to the friend as well. If this player
  // can enter halls 0 to 3 and the friend 0 to 1, it shrinks from 0, 1, 2, 3 to 0, 1.
  lobby_.privateMatchAvailableHalls.clear();
  const int count = HallManager::instance ? HallManager::instance->HallCount() : 0;
  const int32_t mine = TrophyRecord();
  for (int hall = 0; hall < count; ++hall) {
    if (!Opens(hall, mine) || EntryFee(hall) <= 0) continue;
    if (handshake_.gotInfoFromOpponent && !Opens(hall, handshake_.opponent.opponentTrophyMaxAmount))
      continue;
    lobby_.privateMatchAvailableHalls.push_back(hall);
  }
}

void GameManager::ChangeMapFromLobby(bool next) {
  const std::vector<int>& halls = lobby_.privateMatchAvailableHalls;
  if (halls.empty() || !setup_.privateMode) return;
  // Between the friend joining and their data arriving, the list may still hold halls closed to
  // the friend, so the arrows wait. Alone in the lobby, the player can already choose.
  if (handshake_.bothPlayersJoined && !handshake_.gotInfoFromOpponent) return;
  const int n = static_cast<int>(halls.size());
  auto at = std::find(halls.begin(), halls.end(), setup_.currentHallIndex);
  // The position wraps at both ends. With halls 0, 2 and 5, next from hall 5 gives position 3,
  // which becomes 0, so hall 0; previous from hall 0 gives -1, which becomes 2, so hall 5. A
  // current hall outside the list starts at -1, so next takes the first hall and previous the
  // last.
  int position = at == halls.end() ? -1 : static_cast<int>(at - halls.begin());
  position += next ? 1 : -1;
  if (position < 0) position = n - 1;
  if (position >= n) position = 0;
  const int target = halls[static_cast<size_t>(position)];
  // With a single hall the arrows lead back to it. Stopping here keeps such a press from clearing
  // the readies.
  if (target == setup_.currentHallIndex) return;
  OnSelectHallFromLobby(target);
}

void GameManager::OnSelectHallFromLobby(int hallIndex) {
  if (lobby_.rematchStarting) return;
  const std::vector<int>& halls = lobby_.privateMatchAvailableHalls;
  if (std::find(halls.begin(), halls.end(), hallIndex) == halls.end()) return;
  RoomClient* client = handshake_.matchCallsClient;
  // Outside a room there is nobody to tell, so the hall changes on this device alone.
  if (!client || !client->InRoom()) {
    SetCurrentLevel(hallIndex);
    return;
  }
  // The host's choice takes effect at once and cancels both readies, which were given for the old
  // hall. The guest's own hall stays as it is; only a bubble shows the wish.
  if (IsMasterClient()) {
    SetCurrentLevel(hallIndex);
    ResetLobbyRequests();
    ClearLobbyMessages();
  } else {
    LobbyMessage("HallRequest", hallIndex, words::kYou);
  }
  // Both roles send the same call, and the receiver's role gives it its meaning: the guest follows
  // it, the host sees a request.
  SendLobbyCall(RpcTarget::Others, kPrivateMatchMapChanged, {int32_t{hallIndex}});
}

void GameManager::PrivateMatchMapChanged(int hallIndex) {
  if (lobby_.rematchStarting) return;
  if (IsMasterClient()) {
    // The guest asks for a hall; the host decides with its arrows.
    LobbyMessage("HallRequest", hallIndex, words::kOpponent);
    return;
  }
  SetCurrentLevel(hallIndex);
  ResetLobbyRequests();
  ClearLobbyMessages();
  // The short pause keeps a press aimed at the old hall from agreeing to the new hall's fee.
  TemporarilyDisableReadyButton();
}

void GameManager::TemporarilyDisableReadyButton() {
  // readyCooldown is what RequestRematch tests; the flag in the results is its copy for the
  // button. ReadyCooldown clears both after one second.
  lobby_.readyCooldown = true;
  results_.rematchButtonHallChangedCooldown = true;
  StartSequence(kReadyCooldownSequence, ReadyCooldown());
}

Sequence GameManager::ReadyCooldown() {
  co_await Wait(1.0f);
  lobby_.readyCooldown = false;
  results_.rematchButtonHallChangedCooldown = false;
}

// ---- Bubbles ----

void GameManager::LobbyMessage(std::string_view messageType, int additionalIndex,
                               std::string_view player) {
  const bool you = player == words::kYou;
  // The references pick one side's bubble, so the rest of the method serves both players. Clearing
  // the text and setting the hall to -1 removes what the previous bubble left behind.
  bool& shown = you ? results_.messageFromYouShown : results_.messageFromOpponentShown;
  std::string& text = you ? results_.messageFromYouText : results_.messageFromOpponentText;
  int& hall = you ? lobby_.yourBubbleHall : lobby_.opponentBubbleHall;
  shown = true;
  text.clear();
  hall = -1;
  if (messageType == "NoThanks") {
    text = "No thanks!";
  } else if (messageType == "Ready") {
    // The wording depends on whether the other side asked first. Before the first match the first
    // player says "Ready?" and the second "Yes!"; later it is "Again?" and "Sure!".
    const bool otherAsked = you ? lobby_.opponentRequestedRematch : lobby_.youRequestedRematch;
    if (handshake_.isFirstMatchInLobby)
      text = otherAsked ? "Yes!" : "Ready?";
    else
      text = otherAsked ? "Sure!" : "Again?";
  } else if (messageType == "HallRequest") {
    // A hall request carries only the index and leaves the text empty.
    hall = additionalIndex;
  }
  if (AudioManager* audio = AudioManager::instance)
    audio->PlayRequestedClip(audio->messageSound, 1.0f);
}

void GameManager::ClearLobbyMessages() {
  results_.messageFromYouShown = results_.messageFromOpponentShown = false;
  lobby_.yourBubbleHall = lobby_.opponentBubbleHall = -1;
}
