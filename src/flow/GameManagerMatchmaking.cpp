// Finding an opponent: the connection to the room service, the public search by level, private
// rooms by code, the tournament search, the bot fallback, cancelling, and the answers to the
// service's events.
#include <string>

#include "common/Log.h"
#include "common/Random.h"
#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/RankManager.h"
#include "economy/StoreManager.h"
#include "flow/GameManager.h"
#include "flow/MatchmakingListener.h"
#include "flow/MatchmakingRules.h"
#include "game/AudioManager.h"
#include "game/Tournaments.h"
#include "game/UtilitiesManager.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/net/RoomClient.h"
#include "platform/ports/AuthService.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"
#include "services/SocialManager.h"

namespace {
// The search types are written to isConnectingType when a search starts and compared again in
// OnConnectedToMaster, which uses them to resume the right search once the connection is up.
constexpr std::string_view kTypeNormal = "Normal";
constexpr std::string_view kTypePrivate = "Private";
constexpr std::string_view kTypeTournament = "Tournament";
constexpr std::string_view kLevelKey = "level";
// These causes are stored in customDisconnectCause just before Disconnect is called, so that
// OnDisconnected can tell a failed private join from a lost connection.
constexpr std::string_view kPrivateGameNotFound = "PrivateGameNotFound";
constexpr std::string_view kPrivateRoomFull = "PrivateRoomFull";
constexpr std::string_view kGameEnd = "GameEnd";

// Changes only the letters a to z and leaves digits and other bytes alone, so the result does not
// depend on the locale.
std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string StoredUsername() {
  CloudManager* cloud = CloudManager::instance;
  return cloud ? cloud->Read(DataManager::usernameKey).ToText() : std::string();
}

void ReelSpin(bool on) {
  if (AudioManager::instance) AudioManager::instance->StartStopReelSpin(on);
}
}  // namespace

// The listener component is created once, on the first call with a client. Later calls keep it and
// only point it at the new client, which may be null.
void GameManager::SetRoomClient(RoomClient* client) {
  matchmaking_.roomClient = client;
  AttachMatchCalls(client);  // the exchange before a match and the rally go through it too
  if (!matchmaking_.listener && client) {
    matchmaking_.listener = node()->AddComponent<MatchmakingListener>(this);
  }
  if (matchmaking_.listener) matchmaking_.listener->Listen(client);
}

// ---- Readiness and the level ----

bool GameManager::ClientIsReadyForMatchmaking() const {
  // Disconnected counts as ready, because the searches open a connection themselves. Only the two
  // closing states and a missing client are refused. Callers use roomClient without a null check
  // after this has returned true.
  if (!matchmaking_.roomClient) return false;
  ClientState state = matchmaking_.roomClient->state();
  return state != ClientState::Disconnecting && state != ClientState::Leaving;
}

// The service counts as off only when both settings are present and both read "off"; a missing one
// leaves it active. A refusal also shows the pop-up, so callers just return.
bool GameManager::IsOnlineServiceActive() {
  DataValue status = MatchmakingSetting("onlineStatus");
  DataValue status2 = MatchmakingSetting("onlineStatus2");
  if (!status.IsNull() && !status2.IsNull() && status.ToText() == "off" &&
      status2.ToText() == "off") {
    ShowPopUpMessage("Servers are full!");
    return false;
  }
  return true;
}

// Builds the text that public and tournament rooms are matched by. JoinRandomRoomByLevel searches
// with it and JoinFailedCreateOwn stamps it on a new room, so both must get it from here or
// players would not find each other's rooms. The mode flags and currentHallIndex have to be set
// before the call.
std::string GameManager::GetMatchmakingLevel() const {
  int ballSpeed = 0;
  int group = 0;
  // A hall index outside the list leaves ball speed and group at 0 instead of reading past the
  // end.
  if (HallManager* halls = HallManager::instance;
      halls && setup_.currentHallIndex >= 0 &&
      setup_.currentHallIndex < static_cast<int>(halls->halls.size())) {
    const HallManager::Hall& hall = halls->halls[static_cast<size_t>(setup_.currentHallIndex)];
    ballSpeed = hall.ballSpeed;
    group = hall.matchmakingGroup;
  }
  int rank = 0;
  if (RankManager::instance && CollectionManager::instance) {
    rank = RankManager::instance->GetRankWithTrophies(
        CollectionManager::instance->RequestAmount(words::kAmountTrophy));
  }
  std::string level =
      MatchmakingRules::Level(setup_.tournamentMode, setup_.privateMode, ballSpeed, group, rank);
  Log::Info("Got.. " + level);
  return level;
}

DataValue GameManager::MatchmakingSetting(std::string_view key) const {
  return CloudManager::instance ? CloudManager::instance->ReadSettings(key) : DataValue();
}

void GameManager::SetCurrentLevel(int entryHall) {
  setup_.currentHallIndex = entryHall;
  int fee = DataManager::instance ? DataManager::instance->GetEntryFee(entryHall) : 0;
  results_.rematchCostText =
      std::to_string(fee) + UtilitiesManager::GetSymbolToText(words::kAmountCurrency);
  if (HallManager::instance) HallManager::instance->UpdateWaitingScreen(entryHall, false);
}

// ---- Connecting and joining ----

void GameManager::ConnectToService(const std::string& region) {
  // Token and nickname are handed over before the connect call so that the connection opens with
  // them. An empty region lets the client pick the best one; JoinPrivateGame passes the region
  // taken from the code. The search itself continues later, in OnConnectedToMaster.
  if (!matchmaking_.roomClient) return;
  if (CloudManager* cloud = CloudManager::instance; cloud && cloud->mAuth) {
    matchmaking_.roomClient->SetAuthToken(cloud->mAuth->AccessToken());
  }
  matchmaking_.roomClient->SetNickname(StoredUsername());
  std::string version = RequestGameVersion();
  if (region.empty()) {
    matchmaking_.roomClient->ConnectToBestRegion(version);
  } else {
    matchmaking_.roomClient->ConnectToRegion(region, version);
  }
}

void GameManager::JoinRandomRoomByLevel() {
  // When no room has this level, the answer arrives in OnJoinRandomFailed, which creates one with
  // the same level.
  if (!matchmaking_.roomClient) return;
  matchmaking_.roomClient->JoinRandomRoom({{std::string(kLevelKey), GetMatchmakingLevel()}},
                                          maxPlayerPerRoom);
}

void GameManager::ShowMatchmakingStatus(std::string_view status) {
  matchmakingView_.matchmakingStatus = std::string(status);
  UpdateStatusTexts(status);
}

// Works in three stages: it sets the bot rules for this search, checks that the player can pay the
// hall's fee, then opens the waiting screen and joins or connects. Every early return comes before
// the screen is shown, so a refused search leaves no waiting screen behind.
void GameManager::FindOpponent(bool /*privateLobby*/) {
  Log::Info("Find opponent");
  if (!ClientIsReadyForMatchmaking()) {
    Log::Info("Not ready for matchmaking");
    return;
  }
  if (!IsOnlineServiceActive()) return;
  // The modes must be cleared before GetMatchmakingLevel and OnEnterWaitingScreen run, since both
  // read them. A leftover private flag would show the code entry instead of the avatar reel.
  setup_.privateMode = setup_.tournamentMode = matchmaking_.isCreatingPrivateLobby =
      matchmaking_.matchingBot = matchmaking_.botAllowed = false;

  DataValue allowed = MatchmakingSetting("botsAllowed");
  // The setting is a list indexed by hall. If it is not a list, or is too short for this hall,
  // botAllowed keeps the false it was given above.
  if (const DataList* list = allowed.AsList()) {
    if (setup_.currentHallIndex >= 0 && setup_.currentHallIndex < static_cast<int>(list->size())) {
      const DataValue& entry = (*list)[static_cast<size_t>(setup_.currentHallIndex)];
      // An entry may be a real boolean or a text; as text, only the exact spelling "True" allows
      // bots.
      matchmaking_.botAllowed = entry.AsBool().value_or(entry.ToText() == "True");
      Log::Info("Found " + std::string(matchmaking_.botAllowed ? "True" : "False"));
    } else {
      Log::Info("No found");
    }
  }
  int64_t gamesWon = DataManager::instance
                         ? DataManager::instance->GetStat(nullptr, DataManager::statsWinsKey)
                         : 0;
  // A player with fewer than two wins meets a bot wherever bots are allowed: with 1 win forcedBot
  // copies botAllowed, with 2 it is false. The "botsForce" setting then overrides this. A forced
  // bot means that no room is joined at all.
  matchmaking_.forcedBot = gamesWon < 2 ? matchmaking_.botAllowed : false;
  if (MatchmakingSetting("botsForce").ToText() == "on") matchmaking_.forcedBot = true;
  Log::Info("F: " + std::string(matchmaking_.forcedBot ? "True" : "False"));

  DataValue timerSecs = MatchmakingSetting("botsTimerSecs");
  std::optional<int> base;
  // Without the setting, base stays empty rather than becoming 0, so BotTimer can tell "not set"
  // from a configured number.
  if (!timerSecs.IsNull()) base = timerSecs.ReadInt32();
  matchmaking_.matchBotTimerMax =
      MatchmakingRules::BotTimer(random(), base, setup_.currentHallIndex);
  // UpdateBotTimer counts this copy down, while matchBotTimerMax keeps the starting value.
  matchmaking_.matchBotTimer = matchmaking_.matchBotTimerMax;

  int fee = DataManager::instance ? DataManager::instance->GetEntryFee(setup_.currentHallIndex) : 0;
  // A fee of 0, which is also the result without a DataManager, ends the call here with no search
  // started.
  if (fee == 0) return;
  int32_t coins = CollectionManager::instance
                      ? CollectionManager::instance->RequestAmount(words::kAmountCurrency)
                      : 0;
  // The balance is only compared here. Having exactly the fee is enough: with a fee of 100, 100
  // coins pass and 99 do not.
  if (coins < fee) {
    // The spending refused is the fee taken away: a negative amount.
    if (StoreManager::instance)
      StoreManager::instance->HandleCantAfford(-fee, words::kAmountCurrency);
    return;
  }

  matchmakingView_.waitingScreenLoadingShown = true;
  // Set before any connect call, because OnConnectedToMaster resumes the search from these two
  // fields.
  matchmaking_.isConnecting = true;
  matchmaking_.isConnectingType = std::string(kTypeNormal);
  OnEnterWaitingScreen();
  ShowScreen(screens_.waitingScreen, true);
  if (waitingParts_.scrollingAvatarEffectAnim)
    waitingParts_.scrollingAvatarEffectAnim->SetInteger("State", 1);
  ShowMatchmakingStatus("Searching..");
  if (matchmaking_.roomClient->IsConnected()) {
    Log::Info("Public match joining random room with level " + GetMatchmakingLevel());
    ShowMatchmakingStatus("Joining..");
    // With a forced bot the room search is skipped, and the bot countdown alone brings the match.
    if (!matchmaking_.forcedBot) JoinRandomRoomByLevel();
  } else {
    Log::Info("Public match not connected.. trying to connect");
    ShowMatchmakingStatus("Connecting..");
    // Nothing is joined yet; OnConnectedToMaster joins once the connection is there.
    ConnectToService("");
  }
}

void GameManager::FindTournament() {
  if (!ClientIsReadyForMatchmaking()) {
    Log::Info("Tournament search not ready: NotReady");
    // The tournament screen is told the reason, so the player is handed back to it rather than
    // left waiting.
    if (ports_.tournaments) ports_.tournaments->ReturnToTournamentScreen("NotReady");
    return;
  }
  if (!IsOnlineServiceActive()) return;
  OnStartAnyMatchmaking();
  // Must be set before GetMatchmakingLevel, which passes it into the level. The "Tournament" type
  // below also keeps UpdateBotTimer from running its countdown.
  setup_.tournamentMode = true;
  matchmaking_.isConnecting = true;
  matchmaking_.isConnectingType = std::string(kTypeTournament);
  HideShowCancelSearch(true);
  if (matchmaking_.roomClient->IsConnected()) {
    Log::Info("Joining tournament room with level " + GetMatchmakingLevel());
    JoinRandomRoomByLevel();
  } else {
    ConnectToService("");
  }
}

void GameManager::JoinFailedCreateOwn(std::string_view source) {
  // A private join must not turn into a new room, since the player wanted a particular friend's.
  // The cause is stored first because OnDisconnected reads it to keep the waiting screen open and
  // say that the game was not found.
  if (setup_.privateMode) {
    matchEnd_.customDisconnectCause = std::string(kPrivateGameNotFound);
    if (matchmaking_.roomClient) matchmaking_.roomClient->Disconnect();
    return;
  }
  std::string level = GetMatchmakingLevel();
  Log::Info("Creating new public with level " + level + " for reason " + std::string(source));
  RoomOptions options;
  options.maxPlayers = maxPlayerPerRoom;
  options.visible = true;
  options.open = true;
  // The level is both stored on the room and listed as a matchmaking property, so that the filter
  // in JoinRandomRoomByLevel can match it.
  options.customProperties[std::string(kLevelKey)] = level;
  options.propertiesForMatchmaking = {std::string(kLevelKey)};
  if (matchmaking_.roomClient) matchmaking_.roomClient->CreateRoom("", options);
}

// ---- Private rooms ----

void GameManager::OpenPrivateGameScreen() {
  SetCurrentLevel(0);
  // privateMode has to be set before OnEnterWaitingScreen, which chooses the private layout by it.
  setup_.privateMode = true;
  ShowScreen(screens_.waitingScreen, true);
  ShowMatchmakingStatus("Private match");
  matchmakingView_.codeInput.clear();
  OnEnterWaitingScreen();
  // This comes after OnEnterWaitingScreen because that call sets the top bar to all zeros and
  // would undo it.
  HandleTopBar(0, 0, 1, 0);
}

// Can run twice for one request. Without a connection, the first run starts the digit effect,
// connects and returns with isCreatingPrivateLobby still set; OnConnectedToMaster then calls it
// again. The second run makes a new code and creates the room, so the code from the first run
// never names a room.
void GameManager::CreatePrivateRoom() {
  if (!ClientIsReadyForMatchmaking() || !IsOnlineServiceActive()) return;
  Log::Info("Attempting to create private room");
  matchmakingView_.privateGameHolderShown = false;
  matchmakingView_.codeText.clear();
  matchmakingView_.codeTextPlayerSlot.clear();
  matchmaking_.isCreatingPrivateLobby = true;
  setup_.privateMode = true;
  matchmaking_.matchingBot = false;
  // The client's region goes into making the code, and JoinPrivateGame gets a region back out of
  // it with RegionOfCode. That is how a friend connected to nothing yet reaches the right region.
  std::string code = UtilitiesManager::instance
                         ? UtilitiesManager::instance->GenerateRandomRoomName(
                               codeLength, matchmaking_.roomClient->region())
                         : std::string();
  StartSequence("CodeGeneratingEffect", CodeGeneratingEffect(code));
  // While this is set the effect shows random digits only, so no digit of the provisional code
  // settles on screen before the connection exists.
  matchmaking_.codeGeneratingConnectingPhase = true;
  matchmakingView_.codeHolderShown = true;
  if (!matchmaking_.roomClient->IsConnected()) {
    Log::Info("Not connected");
    ShowMatchmakingStatus("Connecting..");
    ConnectToService("");
    return;
  }
  Log::Info("Connected");
  matchmaking_.codeGeneratingConnectingPhase = false;
  ShowMatchmakingStatus("Creating room..");
  Log::Info("Creating private room name " + code);
  RoomOptions options;
  options.maxPlayers = maxPlayerPerRoom;
  // Not visible, so the room is reached by its code and not offered to the public search.
  options.visible = false;
  matchmaking_.roomClient->CreateRoom(code, options);
  // Cleared once the room is requested; otherwise the next OnConnectedToMaster would create
  // another one.
  matchmaking_.isCreatingPrivateLobby = false;
}

// Rolls random digits and settles the real code from left to right. The code is taken by value
// because the sequence goes on after the caller has returned. The index, the change count and the
// wanted code live in matchmaking_, and starting the effect resets them.
Sequence GameManager::CodeGeneratingEffect(std::string realCode) {
  matchmaking_.codeGeneratingWantedCode = realCode;
  const std::string randomCode = UtilitiesManager::instance
                                     ? UtilitiesManager::instance->GenerateRandomRoomName(
                                           static_cast<int>(realCode.size()), "")
                                     : realCode;
  matchmakingView_.codeText = matchmakingView_.codeTextPlayerSlot = randomCode;
  matchmaking_.codeGeneratingCurrentCharIndex = 0;
  matchmaking_.codeGeneratingCurrentCharChangesDone = 0;
  const int length = static_cast<int>(realCode.size());
  // The limit is inclusive so that the complete code gets its own passes. For a code of 6, index 0
  // shows no real characters and index 6 shows all six; the loop ends at 7. During the connecting
  // phase it keeps running whatever the index.
  while (matchmaking_.codeGeneratingCurrentCharIndex <= length ||
         matchmaking_.codeGeneratingConnectingPhase) {
    std::string shown;
    for (int i = 0; i < length; ++i) {
      if (i >= matchmaking_.codeGeneratingCurrentCharIndex ||
          matchmaking_.codeGeneratingConnectingPhase) {
        shown.push_back(static_cast<char>('0' + random().Range(0, 10)));
      } else {
        shown.push_back(realCode[static_cast<size_t>(i)]);
      }
    }
    matchmakingView_.codeText = matchmakingView_.codeTextPlayerSlot = shown;
    co_await Wait(0.07f);
    // Four changes of 0.07 s pass per character, about 0.28 s. A code of 6 goes through indexes 0
    // to 6, so it takes 28 changes, about 1.96 s.
    if (++matchmaking_.codeGeneratingCurrentCharChangesDone % 4 == 0) {
      matchmaking_.codeGeneratingCurrentCharChangesDone = 0;
      ++matchmaking_.codeGeneratingCurrentCharIndex;
      // Plays once for each character that settles, at index 1 up to the length, and not on the
      // step that ends the loop.
      if (!matchmaking_.codeGeneratingConnectingPhase &&
          matchmaking_.codeGeneratingCurrentCharIndex <= length && AudioManager::instance)
        AudioManager::instance->PlayRequestedClip("digitFinal", 1.0f);
    }
    if (AudioManager::instance) AudioManager::instance->PlayRequestedClip("digitRandom", 0.5f);
  }
}

void GameManager::CopyRoomNameToClipboard() {
  // Copies the wanted code, not codeText, which may still be showing random digits.
  world()->app().SetClipboard(matchmaking_.codeGeneratingWantedCode);
  ShowPopUpMessage(matchmaking_.codeGeneratingWantedCode + " copied to clipboard");
}

void GameManager::ShareRoomNameWithFriend() {
  if (SocialManager* social = SocialManager::instance) {
    social->ShareRoomCode(matchmaking_.codeGeneratingWantedCode);
  } else {
    CopyRoomNameToClipboard();
  }
}

// Also called by OnConnectedToMaster after the connection it asked for, and it then reads
// codeInput afresh. The input must therefore stay filled until the join has gone out.
void GameManager::JoinPrivateGame() {
  if (!ClientIsReadyForMatchmaking() || !IsOnlineServiceActive()) return;
  // Withdraws any pending creation, so that OnConnectedToMaster does not open a room besides
  // joining this one.
  matchmaking_.isCreatingPrivateLobby = false;
  matchmaking_.matchingBot = false;
  std::string code = Upper(matchmakingView_.codeInput);
  ShowMatchmakingStatus("Joining " + code + "..");
  std::string region = MatchmakingRules::RegionOfCode(code);
  // A code that yields no region cannot be joined; the input is emptied for another try and no
  // connection is made.
  if (region.empty()) {
    matchmakingView_.codeInput.clear();
    return;
  }
  matchmaking_.isConnecting = true;
  matchmaking_.isConnectingType = std::string(kTypePrivate);
  matchmakingView_.privateGameHolderShown = false;
  matchmakingView_.joiningHolderShown = true;
  if (matchmaking_.roomClient->IsConnected()) {
    matchmaking_.roomClient->JoinRoom(code);
  } else {
    Log::Info("Connecting to " + region);
    // The room lives in the region its code names, so the best region would not do here.
    ConnectToService(region);
  }
}

// ---- Waiting screen ----

void GameManager::HideShowCancelSearch(bool show) {
  matchmakingView_.cancelSearchShown = show;
}

void GameManager::OnStartAnyMatchmaking() {
  ResetOpponentInformation();
  // UpdateBotTimer and SearchGoesOnAgainstBot both refuse while this is true, so a value left from
  // the last match would block the bot fallback.
  handshake_.bothPlayersJoined = false;
  handshake_.gotInfoFromOpponent = false;
  if (CollectionManager::instance) CollectionManager::instance->ResetAmount(words::kAmountPrize);
  ResetLobbyRequests();
  UpdatePrivateMatchAvailableHalls();
}

// Brings the waiting screen to its starting state for a public search or a private room. It reads
// setup_.privateMode and currentHallIndex, so callers set those first.
void GameManager::OnEnterWaitingScreen() {
  OnStartAnyMatchmaking();
  if (CollectionManager::instance) CollectionManager::instance->UpdateLobbyItemChangingButtons();
  // What the last match left on the waiting screen goes.
  results_.opponentProfileAccessShown = false;
  results_.continueButtonShown = false;
  results_.hallChangeArrowsShown = false;
  results_.resultsShown = false;
  results_.yourAvatarWinnerShown = results_.opponentAvatarWinnerShown = false;
  results_.rematchButtonShown = false;
  results_.addTrophyShown = false;
  results_.leaveButtonShown = false;
  results_.opponentLeftShown = false;
  results_.globeShown = true;
  // In private mode item changing stays hidden until OnJoinedRoom turns it on.
  results_.lobbyItemChangingShown = !setup_.privateMode;
  HandleTopBar(0, 0, 0, 0);
  HideShowCancelSearch(true);
  matchmakingView_.codeText.clear();
  matchmakingView_.codeTextPlayerSlot.clear();
  matchmakingView_.codeHolderShown = false;
  // OnJoinedRoom moves this to 1 when it starts waiting for the second player.
  matchmakingView_.codeHolderState = 0;
  matchmakingView_.joiningHolderShown = false;
  if (HallManager::instance)
    HallManager::instance->UpdateWaitingScreen(setup_.currentHallIndex, setup_.privateMode);
  handshake_.spawnRandom = true;
  if (setup_.privateMode) {
    matchmakingView_.privateGameHolderShown = true;
    matchmakingView_.versusHolderShown = false;
  } else {
    matchmakingView_.privateGameHolderShown = false;
    matchmakingView_.versusHolderShown = true;
    if (AudioManager::instance) AudioManager::instance->ChangeMusic("Waiting");
    ReelSpin(true);
    StartSequence("WaitingScreenAvatarScroll", WaitingScreenAvatarScroll());
  }
  UpdatePlayerInformation(words::kYou);
}

// ---- Bot fallback ----

void GameManager::UpdateBotTimer(float dt) {
  // Counts down only for a normal search that is still open: not cancelled, not yet matched, and
  // in a hall that allows bots.
  if (!matchmaking_.botAllowed || matchmaking_.isConnectingType != kTypeNormal ||
      !matchmaking_.isConnecting || matchmaking_.cancellingSearch || handshake_.bothPlayersJoined)
    return;
  bool inARoom = matchmaking_.roomClient && matchmaking_.roomClient->InRoom();
  // Time spent connecting or joining does not count. A forced bot is the exception, since it never
  // enters a room.
  if (!inARoom && !matchmaking_.forcedBot) return;
  if (matchmaking_.matchBotTimer <= 0.0f) return;
  matchmaking_.matchBotTimer -= dt;
  // The fallback starts once, when the countdown runs out; restarting it every frame would keep
  // its wait for a late opponent from ever ending.
  if (matchmaking_.matchBotTimer <= 0.0f) StartSequence("MatchBotOrder", MatchBotOrder());
}

// Makes a last check for a real opponent before the bot steps in. A client that owns its room
// closes it and waits; one outside a room goes straight to the bot unless a join is under way or
// done.
Sequence GameManager::MatchBotOrder() {
  if (setup_.privateMode) co_return;
  ShowMatchmakingStatus("Starting soon..");
  if (matchmaking_.roomClient && matchmaking_.roomClient->InRoom() &&
      matchmaking_.roomClient->IsMasterClient()) {
    // The room is closed before the wait, so that only a player already on the way can still
    // appear.
    matchmaking_.roomClient->SetRoomVisible(false);
    matchmaking_.roomClient->SetRoomOpen(false);
    co_await Wait(1.5f);
    const RoomState* room = matchmaking_.roomClient->room();
    // The room is fetched again after the wait because it may have changed or gone. With two
    // players present the real match has been started by OnPlayerEnteredRoom, and no bot is
    // wanted.
    if (room && room->playerCount() == 1) MatchBot();
    co_return;
  }
  ClientState state =
      matchmaking_.roomClient ? matchmaking_.roomClient->state() : ClientState::Disconnected;
  if (state != ClientState::Joining && state != ClientState::Joined) MatchBot();
}

void GameManager::MatchBot() {
  // Must be set before LeaveRoom: OnLeftRoom reads it and would otherwise disconnect the client.
  matchmaking_.matchingBot = true;
  matchmaking_.isConnecting = false;
  if (matchmaking_.roomClient && matchmaking_.roomClient->InRoom())
    matchmaking_.roomClient->LeaveRoom();
  HandBothPlayersJoined(true);
}

void GameManager::HandBothPlayersJoined(bool bot) {
  // The signal goes out before this class handles the event itself, so listeners hear of the match
  // first.
  playersJoined.Emit(bot);
  OnBothPlayersJoined(bot);
}

// ---- Cancelling ----

void GameManager::CancelSearch() {
  // The flag ignores repeated presses while a cancel is running, and it also halts the bot
  // countdown.
  if (matchmaking_.cancellingSearch) return;
  matchmaking_.cancellingSearch = true;
  StartSequence("CancelSearch", CancelSearchOrder());
}

Sequence GameManager::CancelSearchOrder() {
  // Stopped first, or the pending bot order could start a match during the wait below.
  StopSequence("MatchBotOrder");
  bool done = false;
  if (matchmaking_.roomClient && matchmaking_.roomClient->InRoom() &&
      matchmaking_.roomClient->IsMasterClient()) {
    matchmaking_.roomClient->SetRoomVisible(false);
    matchmaking_.roomClient->SetRoomOpen(false);
    co_await Wait(1.0f);
    const RoomState* room = matchmaking_.roomClient->room();
    // A public search is cancelled only if the player is still alone after the second's wait; if
    // someone came in, the match goes ahead. A private room is left in either case.
    done = (room && room->playerCount() == 1) || setup_.privateMode;
  } else {
    ClientState state =
        matchmaking_.roomClient ? matchmaking_.roomClient->state() : ClientState::Disconnected;
    // A join in progress or completed is not broken off for a public search, since an opponent may
    // already be there.
    done = (state != ClientState::Joining && state != ClientState::Joined) || setup_.privateMode;
  }
  if (done) {
    // A tournament search cancelled: the tournament screen takes the player back.
    if (setup_.tournamentMode && ports_.tournaments)
      ports_.tournaments->ReturnToTournamentScreen("Cancel");
    ShowScreen(screens_.waitingScreen, false);
    ReelSpin(false);
    if (matchmaking_.roomClient && matchmaking_.roomClient->InRoom()) {
      Log::Info("Cancelled by leaving room");
      // Leaving leads on through OnLeftRoom, which disconnects, and OnDisconnected, which returns
      // to the menu.
      matchmaking_.roomClient->LeaveRoom();
    } else if (matchmaking_.roomClient &&
               matchmaking_.roomClient->state() != ClientState::Disconnected) {
      Log::Info("Cancelled by disconnecting");
      matchmaking_.roomClient->Disconnect();
    } else {
      Log::Info("Cancelled by disconnecting");
      // With no connection there is no disconnect event to wait for, so the menu is opened
      // directly.
      ReturnToMenu(true);
    }
  }
  co_await EndOfFrame();
  matchmaking_.cancellingSearch = false;
}

// ---- Events of the room service ----

void GameManager::OnConnectedToMaster() {
  matchmaking_.roomClient->SetNickname(StoredUsername());
  // Takes up whatever was waiting for the connection, according to the type stored when the search
  // began.
  if (matchmaking_.isConnecting) {
    if (matchmaking_.isConnectingType == kTypeNormal) {
      Log::Info("Join random from OnConnectedToMaster");
      if (!matchmaking_.forcedBot) JoinRandomRoomByLevel();
    } else if (matchmaking_.isConnectingType == kTypePrivate) {
      JoinPrivateGame();
    } else if (matchmaking_.isConnectingType == kTypeTournament) {
      JoinRandomRoomByLevel();
    }
  }
  // Tested separately because CreatePrivateRoom marks its request with this flag and does not set
  // isConnecting.
  if (matchmaking_.isCreatingPrivateLobby) CreatePrivateRoom();
  if (waitingParts_.waitingScreenYourName && UtilitiesManager::instance)
    UtilitiesManager::instance->ShowName(*waitingParts_.waitingScreenYourName, StoredUsername(),
                                         false);
}

void GameManager::OnJoinedRoom() {
  results_.lobbyItemChangingShown = true;
  if (CollectionManager::instance) CollectionManager::instance->UpdateLobbyItemChangingButtons();
  Log::Info("Client successfully joined a room");
  matchmaking_.inRoom = true;
  matchmaking_.isMasterClient = matchmaking_.roomClient->IsMasterClient();
  // Only the owner of a private room gets the arrows for changing the hall.
  if (matchmaking_.isMasterClient && setup_.privateMode) results_.hallChangeArrowsShown = true;
  const RoomState* room = matchmaking_.roomClient->room();
  // A room already full means this client arrived second. The one who was waiting learns of it
  // through OnPlayerEnteredRoom, so each side reaches HandBothPlayersJoined(false) by its own
  // event.
  if (room && room->playerCount() == maxPlayerPerRoom) {
    ShowMatchmakingStatus(setup_.privateMode ? "Friend found" : "Opponent found");
    HandBothPlayersJoined(false);
  } else {
    ShowMatchmakingStatus(setup_.privateMode ? "Waiting for friend.." : "Waiting for opponent..");
    matchmakingView_.codeHolderState = 1;
  }
  if (setup_.privateMode) matchmakingView_.versusHolderShown = true;
}

void GameManager::OnPlayerEnteredRoom(const RoomPlayer& player) {
  Log::Info("Player entered the room: " + player.nickname);
  const RoomState* room = matchmaking_.roomClient->room();
  if (!room || room->playerCount() != maxPlayerPerRoom) return;
  matchmaking_.roomClient->SetRoomOpen(false);
  ShowMatchmakingStatus("Opponent found");
  HandBothPlayersJoined(false);
}

void GameManager::OnMasterClientSwitched(const RoomPlayer& newMaster) {
  Log::Info("Master client is now " + newMaster.nickname);
  matchmaking_.isMasterClient = matchmaking_.roomClient->IsMasterClient();
}

void GameManager::OnLeftRoom() {
  Log::Info("On left room");
  matchmaking_.inRoom = false;
  // Outside a room this client counts as its own master; OnDisconnected restores the same value.
  matchmaking_.isMasterClient = true;
  // When the room was left to play a bot, the connection is kept. Any other departure ends the
  // search and the connection with it.
  if (!matchmaking_.matchingBot) {
    matchmaking_.isConnecting = false;
    matchmaking_.roomClient->Disconnect();
  }
}

void GameManager::OnJoinRandomFailed(JoinFailure /*failure*/, const std::string& message) {
  if (setup_.privateMode) {
    Log::Info("Failed to join private lobby " + message);
    return;
  }
  Log::Info("Failed to join public lobby " + message);
  matchmakingView_.codeText.clear();
  matchmakingView_.codeTextPlayerSlot.clear();
  JoinFailedCreateOwn("No games available");
}

void GameManager::OnCreateRoomFailed(JoinFailure failure, const std::string& message) {
  Log::Info("Room creation failed: " + message);
  if (failure == JoinFailure::NameTaken && matchmaking_.roomClient->IsConnected()) {
    ShowPopUpMessage("Oops.. Something went wrong");
    // No custom cause is set here, so OnDisconnected takes the way back to the menu.
    matchmaking_.roomClient->Disconnect();
  }
}

void GameManager::OnJoinRoomFailed(JoinFailure failure, const std::string& message) {
  Log::Info("Unable to join into room with message: " + message);
  // A closed room is treated like a missing one. JoinFailedCreateOwn then reports "Game not found"
  // in private mode and otherwise opens a public room.
  if (failure == JoinFailure::RoomNotFound || failure == JoinFailure::RoomClosed) {
    JoinFailedCreateOwn("Game does not exists, making a new room");
  } else if (failure == JoinFailure::RoomFull && setup_.privateMode) {
    // The friend's room has its two players: the private screen says so and stays.
    matchEnd_.customDisconnectCause = std::string(kPrivateRoomFull);
    if (matchmaking_.roomClient) matchmaking_.roomClient->Disconnect();
  } else {
    ShowScreen(screens_.waitingScreen, false);
  }
}

void GameManager::OnDisconnected(DisconnectCause cause) {
  // The room is still readable during this call.
  bool wasInRoom = matchmaking_.roomClient && matchmaking_.roomClient->InRoom();
  matchmaking_.inRoom = false;
  matchmaking_.isMasterClient = true;
  // The disconnect that follows a finished match is expected: the mark is used up and no
  // disconnect screen, refund or menu change follows.
  if (matchEnd_.customDisconnectCause == kGameEnd) {
    matchEnd_.customDisconnectCause.clear();
    return;
  }
  StopSequence("MatchBotOrder");
  Log::Info(std::string("Disconnected due to: ") + DisconnectCauseName(cause));
  if (SearchGoesOnAgainstBot(cause)) {
    // The search's connection dropped (the service dropped this client, or the network failed)
    // before anyone came: where bots are allowed, the bot is played, as when nobody comes.
    Log::Info("The search lost its connection; playing the bot");
    ShowMatchmakingStatus("Starting soon..");
    // Does the work of MatchBot without its LeaveRoom, as the connection is already gone.
    matchmaking_.matchingBot = true;
    matchmaking_.isConnecting = false;
    matchEnd_.customDisconnectCause.clear();
    HandBothPlayersJoined(true);
    return;
  }
  ShowMatchmakingStatus("--");
  if (ScoreHandler::instance) ScoreHandler::instance->ForceEndGame();
  MatchmakingRules::DisconnectTexts texts = MatchmakingRules::TextsForCause(cause, wasInRoom);
  if (texts.shown) {
    matchmakingView_.disconnectScreenReason = texts.reason;
    matchmakingView_.disconnectScreenReason2 = texts.reason2;
    ShowScreen(screens_.disconnectScreen, true);
    disconnectShown.Emit();
  }
  matchmaking_.isConnecting = false;
  ReelSpin(false);
  RefundBetOnDisconnect(cause);
  // Both private failures keep the waiting screen and bring back the code entry, so the player can
  // try another code.
  if (matchEnd_.customDisconnectCause == kPrivateGameNotFound ||
      matchEnd_.customDisconnectCause == kPrivateRoomFull) {
    const char* why = matchEnd_.customDisconnectCause == kPrivateRoomFull ? "That room is full"
                                                                          : "Game not found";
    matchmakingView_.privateGameHolderShown = true;
    matchmakingView_.joiningHolderShown = false;
    ShowPopUpMessage(why);
    ShowMatchmakingStatus(why);
    matchmakingView_.codeInput.clear();
  } else {
    // Copied before ReturnToMenu, so the choice below does not depend on what that call does to
    // the mode.
    const bool tournament = setup_.tournamentMode;
    ShowScreen(screens_.waitingScreen, false);
    ReturnToMenu(true);
    HideShowCancelSearch(false);
    // A tournament search or match that lost its connection goes back to the tournament screen.
    if (tournament && ports_.tournaments)
      ports_.tournaments->ReturnToTournamentScreen("Disconnect");
  }
  // Cleared at the end so that the next disconnect is not taken for this one.
  matchEnd_.customDisconnectCause.clear();
}

// True only for a public search that lost its connection while still open. ClientDisconnect is
// excluded because this client asked for it. isConnecting stays true while waiting in a room, so a
// drop there counts too, whereas a match already started, against a player or a bot, does not.
bool GameManager::SearchGoesOnAgainstBot(DisconnectCause cause) const {
  return cause != DisconnectCause::ClientDisconnect && matchmaking_.botAllowed &&
         matchmaking_.isConnecting && matchmaking_.isConnectingType == kTypeNormal &&
         !matchmaking_.cancellingSearch && !matchmaking_.matchingBot &&
         !handshake_.bothPlayersJoined && !setup_.privateMode && !setup_.tournamentMode;
}

void GameManager::OnLoggedOut() {
  if (matchmaking_.roomClient && matchmaking_.roomClient->IsConnected())
    matchmaking_.roomClient->Disconnect();
}

// ---- Player count ----

void GameManager::ReceiveOnlinePlayersCount(int64_t count) {
  // Zero or a negative number is no usable count; the last good one stays and its drift goes on.
  if (count <= 0) return;
  matchmaking_.playerCount = count;
  StartSequence("PlayerCountDrift", PlayerCountDrift());
}

void GameManager::UpdateOnlinePlayersCount() {
  // The extra players change only the text; whether it is shown depends on the count without them.
  // With 120 and 30 extra it reads 150, and with 0 and 30 it stays hidden.
  int64_t fake = MatchmakingSetting("playerCountFakePlayers").ReadInt64();
  matchmakingView_.playerCountText = std::to_string(matchmaking_.playerCount + fake);
  matchmakingView_.playerCountHolderShown = matchmaking_.playerCount > 0;
}

// Runs without end, moving the number in small steps between reports. It shows the count before
// the first wait, so a newly received figure appears at once.
Sequence GameManager::PlayerCountDrift() {
  while (true) {
    UpdateOnlinePlayersCount();
    co_await Wait(MatchmakingRules::DriftWait(random(), matchmaking_.playerCount));
    matchmaking_.playerCount = MatchmakingRules::DriftStep(random(), matchmaking_.playerCount);
  }
}
