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
#include "game/UtilitiesManager.h"
#include "match/ScoreHandler.h"
#include "platform/ports/AuthService.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/net/RoomClient.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

namespace {
constexpr std::string_view kTypeNormal = "Normal";
constexpr std::string_view kTypePrivate = "Private";
constexpr std::string_view kTypeTournament = "Tournament";
constexpr std::string_view kLevelKey = "level";
constexpr std::string_view kPrivateGameNotFound = "PrivateGameNotFound";
constexpr std::string_view kGameEnd = "GameEnd";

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

void GameManager::SetRoomClient(RoomClient* client) {
  roomClient = client;
  AttachMatchCalls(client);  // the exchange before a match and the rally go through it too
  if (!matchmakingListener_ && client) {
    matchmakingListener_ = node()->AddComponent<MatchmakingListener>(this);
  }
  if (matchmakingListener_) matchmakingListener_->Listen(client);
}

// ---- Readiness and the level ----

bool GameManager::ClientIsReadyForMatchmaking() const {
  if (!roomClient) return false;
  ClientState state = roomClient->state();
  return state != ClientState::Disconnecting && state != ClientState::Leaving;
}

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

std::string GameManager::GetMatchmakingLevel() const {
  int ballSpeed = 0;
  int group = 0;
  if (HallManager* halls = HallManager::instance;
      halls && currentHallIndex >= 0 && currentHallIndex < static_cast<int>(halls->halls.size())) {
    const HallManager::Hall& hall = halls->halls[static_cast<size_t>(currentHallIndex)];
    ballSpeed = hall.ballSpeed;
    group = hall.matchmakingGroup;
  }
  int rank = 0;
  if (RankManager::instance && CollectionManager::instance) {
    rank = RankManager::instance->GetRankWithTrophies(
        CollectionManager::instance->RequestAmount(words::kAmountTrophy));
  }
  std::string level = MatchmakingRules::Level(tournamentMode, privateMode, ballSpeed, group, rank);
  Log::Info("Got.. " + level);
  return level;
}

DataValue GameManager::MatchmakingSetting(std::string_view key) const {
  return CloudManager::instance ? CloudManager::instance->ReadSettings(key) : DataValue();
}

void GameManager::SetCurrentLevel(int entryHall) {
  currentHallIndex = entryHall;
  int fee = DataManager::instance ? DataManager::instance->GetEntryFee(entryHall) : 0;
  results.rematchCostText =
      std::to_string(fee) + UtilitiesManager::GetSymbolToText(words::kAmountCurrency);
  if (HallManager::instance) HallManager::instance->UpdateWaitingScreen(entryHall, false);
}

// ---- Connecting and joining ----

void GameManager::ConnectToService(const std::string& region) {
  if (!roomClient) return;
  if (CloudManager* cloud = CloudManager::instance; cloud && cloud->mAuth) {
    roomClient->SetAuthToken(cloud->mAuth->AccessToken());
  }
  roomClient->SetNickname(StoredUsername());
  std::string version = RequestGameVersion();
  if (region.empty()) {
    roomClient->ConnectToBestRegion(version);
  } else {
    roomClient->ConnectToRegion(region, version);
  }
}

void GameManager::JoinRandomRoomByLevel() {
  if (!roomClient) return;
  roomClient->JoinRandomRoom({{std::string(kLevelKey), GetMatchmakingLevel()}}, maxPlayerPerRoom);
}

void GameManager::ShowMatchmakingStatus(std::string_view status) {
  matchmakingStatus = std::string(status);
  UpdateStatusTexts(status);
}

void GameManager::FindOpponent(bool /*privateLobby*/) {
  Log::Info("Find opponent");
  extraStatusText.clear();
  if (!ClientIsReadyForMatchmaking()) {
    Log::Info("Not ready for matchmaking");
    return;
  }
  if (!IsOnlineServiceActive()) return;
  privateMode = tournamentMode = isCreatingPrivateLobby = matchingBot = botAllowed = false;

  DataValue allowed = MatchmakingSetting("botsAllowed");
  if (const DataList* list = allowed.AsList()) {
    if (currentHallIndex >= 0 && currentHallIndex < static_cast<int>(list->size())) {
      const DataValue& entry = (*list)[static_cast<size_t>(currentHallIndex)];
      botAllowed = entry.AsBool().value_or(entry.ToText() == "True");
      Log::Info("Found " + std::string(botAllowed ? "True" : "False"));
    } else {
      Log::Info("No found");
    }
  }
  int64_t gamesWon = DataManager::instance
                         ? DataManager::instance->GetStat(nullptr, DataManager::statsWinsKey)
                         : 0;
  forcedBot = gamesWon < 2 ? botAllowed : false;
  if (MatchmakingSetting("botsForce").ToText() == "on") forcedBot = true;
  Log::Info("F: " + std::string(forcedBot ? "True" : "False"));

  DataValue timerSecs = MatchmakingSetting("botsTimerSecs");
  std::optional<int> base;
  if (!timerSecs.IsNull()) base = timerSecs.ReadInt32();
  matchBotTimerMax = MatchmakingRules::BotTimer(random(), base, currentHallIndex);
  matchBotTimer = matchBotTimerMax;

  int fee = DataManager::instance ? DataManager::instance->GetEntryFee(currentHallIndex) : 0;
  if (fee == 0) return;
  int32_t coins = CollectionManager::instance
                      ? CollectionManager::instance->RequestAmount(words::kAmountCurrency)
                      : 0;
  if (coins < fee) {
    if (StoreManager::instance)
      StoreManager::instance->HandleCantAfford(fee, words::kAmountCurrency);
    return;
  }

  waitingScreenLoadingShown = true;
  isConnecting = true;
  isConnectingType = std::string(kTypeNormal);
  OnEnterWaitingScreen();
  ShowScreen(waitingScreen, true);
  if (scrollingAvatarEffectAnim) scrollingAvatarEffectAnim->SetInteger("State", 1);
  ShowMatchmakingStatus("Searching..");
  if (roomClient->IsConnected()) {
    Log::Info("Public match joining random room with level " + GetMatchmakingLevel());
    ShowMatchmakingStatus("Joining..");
    if (!forcedBot) JoinRandomRoomByLevel();
  } else {
    Log::Info("Public match not connected.. trying to connect");
    ShowMatchmakingStatus("Connecting..");
    ConnectToService("");
  }
}

void GameManager::FindTournament() {
  if (!ClientIsReadyForMatchmaking()) {
    // The tournament screen takes the player back when it is in the game.
    Log::Info("Tournament search not ready: NotReady");
    return;
  }
  if (!IsOnlineServiceActive()) return;
  OnStartAnyMatchmaking();
  tournamentMode = true;
  isConnecting = true;
  isConnectingType = std::string(kTypeTournament);
  HideShowCancelSearch(true);
  if (roomClient->IsConnected()) {
    Log::Info("Joining tournament room with level " + GetMatchmakingLevel());
    JoinRandomRoomByLevel();
  } else {
    ConnectToService("");
  }
}

void GameManager::JoinFailedCreateOwn(std::string_view source) {
  if (privateMode) {
    customDisconnectCause = std::string(kPrivateGameNotFound);
    if (roomClient) roomClient->Disconnect();
    return;
  }
  std::string level = GetMatchmakingLevel();
  Log::Info("Creating new public with level " + level + " for reason " + std::string(source));
  RoomOptions options;
  options.maxPlayers = maxPlayerPerRoom;
  options.visible = true;
  options.open = true;
  options.customProperties[std::string(kLevelKey)] = level;
  options.propertiesForMatchmaking = {std::string(kLevelKey)};
  if (roomClient) roomClient->CreateRoom("", options);
}

// ---- Private rooms ----

void GameManager::OpenPrivateGameScreen() {
  SetCurrentLevel(0);
  privateMode = true;
  ShowScreen(waitingScreen, true);
  ShowMatchmakingStatus("Private match");
  codeInput.clear();
  OnEnterWaitingScreen();
  HandleTopBar(0, 0, 1, 0);
}

void GameManager::CreatePrivateRoom() {
  if (!ClientIsReadyForMatchmaking() || !IsOnlineServiceActive()) return;
  Log::Info("Attempting to create private room");
  privateGameHolderShown = false;
  codeText.clear();
  codeTextPlayerSlot.clear();
  isCreatingPrivateLobby = true;
  privateMode = true;
  matchingBot = false;
  std::string code =
      UtilitiesManager::instance
          ? UtilitiesManager::instance->GenerateRandomRoomName(codeLength, roomClient->region())
          : std::string();
  StartSequence("CodeGeneratingEffect", CodeGeneratingEffect(code));
  codeGeneratingConnectingPhase = true;
  codeHolderShown = true;
  if (!roomClient->IsConnected()) {
    Log::Info("Not connected");
    ShowMatchmakingStatus("Connecting..");
    ConnectToService("");
    return;
  }
  Log::Info("Connected");
  codeGeneratingConnectingPhase = false;
  ShowMatchmakingStatus("Creating room..");
  Log::Info("Creating private room name " + code);
  RoomOptions options;
  options.maxPlayers = maxPlayerPerRoom;
  options.visible = false;
  roomClient->CreateRoom(code, options);
  isCreatingPrivateLobby = false;
}

Sequence GameManager::CodeGeneratingEffect(std::string realCode) {
  codeGeneratingWantedCode = realCode;
  codeGeneratingRandomCode = UtilitiesManager::instance
                                 ? UtilitiesManager::instance->GenerateRandomRoomName(
                                       static_cast<int>(realCode.size()), "")
                                 : realCode;
  codeText = codeTextPlayerSlot = codeGeneratingRandomCode;
  codeGeneratingCurrentCharIndex = 0;
  codeGeneratingCurrentCharChangesDone = 0;
  const int length = static_cast<int>(realCode.size());
  while (codeGeneratingCurrentCharIndex <= length || codeGeneratingConnectingPhase) {
    std::string shown;
    for (int i = 0; i < length; ++i) {
      if (i >= codeGeneratingCurrentCharIndex || codeGeneratingConnectingPhase) {
        shown.push_back(static_cast<char>('0' + random().Range(0, 10)));
      } else {
        shown.push_back(realCode[static_cast<size_t>(i)]);
      }
    }
    codeText = codeTextPlayerSlot = shown;
    co_await Wait(0.07f);
    if (++codeGeneratingCurrentCharChangesDone % 4 == 0) {
      codeGeneratingCurrentCharChangesDone = 0;
      ++codeGeneratingCurrentCharIndex;
      if (!codeGeneratingConnectingPhase && codeGeneratingCurrentCharIndex <= length &&
          AudioManager::instance)
        AudioManager::instance->PlayRequestedClip("digitFinal", 1.0f);
    }
    if (AudioManager::instance) AudioManager::instance->PlayRequestedClip("digitRandom", 0.5f);
  }
}

void GameManager::CopyRoomNameToClipboard() {
  world()->app().SetClipboard(codeGeneratingWantedCode);
  ShowPopUpMessage(codeGeneratingWantedCode + " copied to clipboard");
}

void GameManager::ShareRoomNameWithFriend() {
  // The share sheet comes with the device services; until then the code goes to the clipboard.
  CopyRoomNameToClipboard();
}

void GameManager::JoinPrivateGame() {
  if (!ClientIsReadyForMatchmaking() || !IsOnlineServiceActive()) return;
  isCreatingPrivateLobby = false;
  matchingBot = false;
  std::string code = Upper(codeInput);
  ShowMatchmakingStatus("Joining " + code + "..");
  std::string region = MatchmakingRules::RegionOfCode(code);
  if (region.empty()) {
    codeInput.clear();
    return;
  }
  isConnecting = true;
  isConnectingType = std::string(kTypePrivate);
  privateGameHolderShown = false;
  joiningHolderShown = true;
  if (roomClient->IsConnected()) {
    roomClient->JoinRoom(code);
  } else {
    Log::Info("Connecting to " + region);
    ConnectToService(region);
  }
}

// ---- Waiting screen ----

void GameManager::HideShowCancelSearch(bool show) {
  cancelSearchShown = show;
}

void GameManager::OnStartAnyMatchmaking() {
  ResetOpponentInformation();
  bothPlayersJoined = false;
  gotInfoFromOpponent = false;
  if (CollectionManager::instance) CollectionManager::instance->ResetAmount(words::kAmountPrize);
}

void GameManager::OnEnterWaitingScreen() {
  OnStartAnyMatchmaking();
  if (CollectionManager::instance) CollectionManager::instance->UpdateLobbyItemChangingButtons();
  // What the last match left on the waiting screen goes.
  results.opponentProfileAccessShown = false;
  results.continueButtonShown = false;
  results.hallChangeArrowsShown = false;
  results.resultsShown = false;
  results.yourAvatarWinnerShown = results.opponentAvatarWinnerShown = false;
  results.rematchButtonShown = false;
  results.addTrophyShown = false;
  results.leaveButtonShown = false;
  results.opponentLeftShown = false;
  results.globeShown = true;
  results.lobbyItemChangingShown = !privateMode;
  HandleTopBar(0, 0, 0, 0);
  HideShowCancelSearch(true);
  codeText.clear();
  codeTextPlayerSlot.clear();
  codeHolderShown = false;
  codeHolderState = 0;
  joiningHolderShown = false;
  if (HallManager::instance)
    HallManager::instance->UpdateWaitingScreen(currentHallIndex, privateMode);
  spawnRandom = true;
  if (privateMode) {
    privateGameHolderShown = true;
    versusHolderShown = false;
  } else {
    privateGameHolderShown = false;
    versusHolderShown = true;
    if (AudioManager::instance) AudioManager::instance->ChangeMusic("Waiting");
    ReelSpin(true);
    StartSequence("WaitingScreenAvatarScroll", WaitingScreenAvatarScroll());
  }
  UpdatePlayerInformation(words::kYou);
}

// ---- Bot fallback ----

void GameManager::UpdateBotTimer(float dt) {
  if (!botAllowed || isConnectingType != kTypeNormal || !isConnecting || cancellingSearch ||
      bothPlayersJoined)
    return;
  bool inARoom = roomClient && roomClient->InRoom();
  if (!inARoom && !forcedBot) return;
  if (matchBotTimer <= 0.0f) return;
  matchBotTimer -= dt;
  // The fallback starts once, when the countdown runs out; restarting it every frame would keep
  // its wait for a late opponent from ever ending.
  if (matchBotTimer <= 0.0f) StartSequence("MatchBotOrder", MatchBotOrder());
}

Sequence GameManager::MatchBotOrder() {
  if (privateMode) co_return;
  ShowMatchmakingStatus("Starting soon..");
  if (roomClient && roomClient->InRoom() && roomClient->IsMasterClient()) {
    roomClient->SetRoomVisible(false);
    roomClient->SetRoomOpen(false);
    co_await Wait(1.5f);
    const RoomState* room = roomClient->room();
    if (room && room->playerCount() == 1) MatchBot();
    co_return;
  }
  ClientState state = roomClient ? roomClient->state() : ClientState::Disconnected;
  if (state != ClientState::Joining && state != ClientState::Joined) MatchBot();
}

void GameManager::MatchBot() {
  matchingBot = true;
  isConnecting = false;
  if (roomClient && roomClient->InRoom()) roomClient->LeaveRoom();
  HandBothPlayersJoined(true);
}

void GameManager::HandBothPlayersJoined(bool bot) {
  ++bothPlayersJoinedCount;
  OnBothPlayersJoined(bot);
}

// ---- Cancelling ----

void GameManager::CancelSearch() {
  if (cancellingSearch) return;
  cancellingSearch = true;
  StartSequence("CancelSearch", CancelSearchOrder());
}

Sequence GameManager::CancelSearchOrder() {
  StopSequence("MatchBotOrder");
  bool done = false;
  if (roomClient && roomClient->InRoom() && roomClient->IsMasterClient()) {
    roomClient->SetRoomVisible(false);
    roomClient->SetRoomOpen(false);
    co_await Wait(1.0f);
    const RoomState* room = roomClient->room();
    done = (room && room->playerCount() == 1) || privateMode;
  } else {
    ClientState state = roomClient ? roomClient->state() : ClientState::Disconnected;
    done = (state != ClientState::Joining && state != ClientState::Joined) || privateMode;
  }
  if (done) {
    // (A tournament left here is the tournament screen's once it is in the game.)
    ShowScreen(waitingScreen, false);
    ReelSpin(false);
    if (roomClient && roomClient->InRoom()) {
      Log::Info("Cancelled by leaving room");
      roomClient->LeaveRoom();
    } else if (roomClient && roomClient->state() != ClientState::Disconnected) {
      Log::Info("Cancelled by disconnecting");
      roomClient->Disconnect();
    } else {
      Log::Info("Cancelled by disconnecting");
      ReturnToMenu(true);
    }
  }
  co_await EndOfFrame();
  cancellingSearch = false;
}

// ---- Events of the room service ----

void GameManager::OnConnectedToMaster() {
  roomClient->SetNickname(StoredUsername());
  if (isConnecting) {
    if (isConnectingType == kTypeNormal) {
      Log::Info("Join random from OnConnectedToMaster");
      if (!forcedBot) JoinRandomRoomByLevel();
    } else if (isConnectingType == kTypePrivate) {
      JoinPrivateGame();
    } else if (isConnectingType == kTypeTournament) {
      JoinRandomRoomByLevel();
    }
  }
  if (isCreatingPrivateLobby) CreatePrivateRoom();
  if (waitingScreenYourName && UtilitiesManager::instance)
    UtilitiesManager::instance->ShowName(*waitingScreenYourName, StoredUsername(), false);
}

void GameManager::OnJoinedRoom() {
  results.lobbyItemChangingShown = true;
  if (CollectionManager::instance) CollectionManager::instance->UpdateLobbyItemChangingButtons();
  Log::Info("Client successfully joined a room");
  inRoom = true;
  isMasterClient = roomClient->IsMasterClient();
  if (isMasterClient && privateMode) results.hallChangeArrowsShown = true;
  const RoomState* room = roomClient->room();
  if (room && room->playerCount() == maxPlayerPerRoom) {
    ShowMatchmakingStatus(privateMode ? "Friend found" : "Opponent found");
    HandBothPlayersJoined(false);
  } else {
    ShowMatchmakingStatus(privateMode ? "Waiting for friend.." : "Waiting for opponent..");
    codeHolderState = 1;
  }
  if (privateMode) versusHolderShown = true;
}

void GameManager::OnPlayerEnteredRoom(const RoomPlayer& player) {
  Log::Info("Player entered the room: " + player.nickname);
  const RoomState* room = roomClient->room();
  if (!room || room->playerCount() != maxPlayerPerRoom) return;
  roomClient->SetRoomOpen(false);
  ShowMatchmakingStatus("Opponent found");
  HandBothPlayersJoined(false);
}

void GameManager::OnMasterClientSwitched(const RoomPlayer& newMaster) {
  Log::Info("Master client is now " + newMaster.nickname);
  isMasterClient = roomClient->IsMasterClient();
}

void GameManager::OnLeftRoom() {
  Log::Info("On left room");
  inRoom = false;
  isMasterClient = true;
  if (!matchingBot) {
    isConnecting = false;
    roomClient->Disconnect();
  }
}

void GameManager::OnJoinRandomFailed(JoinFailure /*failure*/, const std::string& message) {
  if (privateMode) {
    Log::Info("Failed to join private lobby " + message);
    return;
  }
  Log::Info("Failed to join public lobby " + message);
  codeText.clear();
  codeTextPlayerSlot.clear();
  JoinFailedCreateOwn("No games available");
}

void GameManager::OnCreateRoomFailed(JoinFailure failure, const std::string& message) {
  Log::Info("Room creation failed: " + message);
  if (failure == JoinFailure::NameTaken && roomClient->IsConnected()) {
    ShowPopUpMessage("Oops.. Something went wrong");
    roomClient->Disconnect();
  }
}

void GameManager::OnJoinRoomFailed(JoinFailure failure, const std::string& message) {
  Log::Info("Unable to join into room with message: " + message);
  if (failure == JoinFailure::RoomNotFound || failure == JoinFailure::RoomClosed) {
    JoinFailedCreateOwn("Game does not exists, making a new room");
  } else {
    ShowScreen(waitingScreen, false);
  }
}

void GameManager::OnDisconnected(DisconnectCause cause) {
  // The room is still readable during this call.
  bool wasInRoom = roomClient && roomClient->InRoom();
  inRoom = false;
  isMasterClient = true;
  if (customDisconnectCause == kGameEnd) {
    customDisconnectCause.clear();
    return;
  }
  StopSequence("MatchBotOrder");
  ShowMatchmakingStatus("--");
  Log::Info(std::string("Disconnected due to: ") + DisconnectCauseName(cause));
  if (ScoreHandler::instance) ScoreHandler::instance->ForceEndGame();
  MatchmakingRules::DisconnectTexts texts = MatchmakingRules::TextsForCause(cause, wasInRoom);
  if (texts.shown) {
    disconnectScreenReason = texts.reason;
    disconnectScreenReason2 = texts.reason2;
    ShowScreen(disconnectScreen, true);
    ++disconnectScreensShown;
  }
  isConnecting = false;
  ReelSpin(false);
  RefundBetOnDisconnect(cause);
  if (customDisconnectCause == kPrivateGameNotFound) {
    privateGameHolderShown = true;
    joiningHolderShown = false;
    ShowPopUpMessage("Game not found");
    ShowMatchmakingStatus("Game not found");
    codeInput.clear();
  } else {
    ShowScreen(waitingScreen, false);
    ReturnToMenu(true);
    HideShowCancelSearch(false);
  }
  customDisconnectCause.clear();
}

void GameManager::OnLoggedOut() {
  if (roomClient && roomClient->IsConnected()) roomClient->Disconnect();
}

// ---- Player count ----

void GameManager::ReceiveOnlinePlayersCount(int64_t count) {
  if (count <= 0) return;
  playerCount = count;
  StartSequence("PlayerCountDrift", PlayerCountDrift());
}

void GameManager::UpdateOnlinePlayersCount() {
  int64_t fake = MatchmakingSetting("playerCountFakePlayers").ReadInt64();
  playerCountText = std::to_string(playerCount + fake);
  playerCountHolderShown = playerCount > 0;
}

Sequence GameManager::PlayerCountDrift() {
  while (true) {
    UpdateOnlinePlayersCount();
    co_await Wait(MatchmakingRules::DriftWait(random(), playerCount));
    playerCount = MatchmakingRules::DriftStep(random(), playerCount);
  }
}
