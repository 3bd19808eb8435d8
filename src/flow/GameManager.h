#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/DataValue.h"
#include "common/Vec2.h"
#include "flow/FlowPorts.h"
#include "flow/FlowScreens.h"
#include "flow/GameEnd.h"
#include "flow/HandshakeState.h"
#include "flow/LobbyState.h"
#include "flow/MatchChoice.h"
#include "flow/MatchEndState.h"
#include "flow/MatchResultsView.h"
#include "flow/MatchmakingState.h"
#include "flow/MatchmakingView.h"
#include "flow/MinigameView.h"
#include "flow/QuickMessagesState.h"
#include "flow/WaitingScreenParts.h"
#include "game/CourtHost.h"
#include "game/FlowControls.h"
#include "game/Minigames.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"
#include "protocol/RoomTypes.h"

enum class DisconnectCause;
struct RoomPlayer;

class RoomClient;

class Node;

// The game's top-level flow controller: the screens, the search for an opponent, the exchange
// before a match, the quick messages of a match, and the match end with its rewards. Each
// concern keeps its state in a part of its own (MatchChoice, MatchmakingState, HandshakeState,
// MatchEndState); the scene binds the screens' parts, and the views hold what the scene draws.
class GameManager : public Behaviour, public CourtHost, public FlowControls, public Minigames {
 public:
  // The controller of the running game, or nullptr.
  static GameManager* instance;

  static constexpr int globalVersionNumber = 63;
  static constexpr std::string_view versionType = "Production";
  static constexpr std::string_view multiPlayerVersion = "26";

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;

  // The game mode the court plays ("Normal" when no court is built).
  std::string CurrentGameMode() const;
  // The parts outside the subsystems the controller hands work to; set by the composition root.
  void SetPorts(const FlowPorts& ports) { ports_ = ports; }
  const FlowPorts& ports() const { return ports_; }

  // ---- The parts ----
  // What the next match is: the hall and the mode (the menus choose it).
  MatchChoice& setup() { return setup_; }
  const MatchChoice& setup() const { return setup_; }
  // The screens, bound by the scene before the controller wakes.
  FlowScreens& screens() { return screens_; }
  const FlowScreens& screens() const { return screens_; }
  // The players' names and pictures and the waiting screen's animated parts, bound by the scene.
  WaitingScreenParts& waitingParts() { return waitingParts_; }
  // The quick messages' panel and bubbles (bound by the scene) and the bubbles' sizes.
  QuickMessagesState& messages() { return messages_; }
  const QuickMessagesState& messages() const { return messages_; }
  // What the waiting screen and the private match screen show of a search.
  MatchmakingView& matchmakingView() { return matchmakingView_; }
  const MatchmakingView& matchmakingView() const { return matchmakingView_; }
  // What the waiting screen shows of the result and the lobby.
  MatchResultsView& results() { return results_; }
  const MatchResultsView& results() const { return results_; }
  // What the minigame card shows.
  const MinigameView& minigames() const { return minigame_; }
  // The search's state, the exchange's and the match end's, to read.
  const MatchmakingState& matchmaking() const { return matchmaking_; }
  const HandshakeState& handshake() const { return handshake_; }
  const MatchEndState& matchEnd() const { return matchEnd_; }
  // Who the opponent of the running meeting is.
  const OpponentInfo& opponent() const { return handshake_.opponent; }

  // ---- Announcements ----
  // A match ended (after the controller took the result in).
  Signal<const GameEnd&> gameEnded;
  // The room is full or the bot was taken (true): the match set-up takes over.
  Signal<bool> playersJoined;
  // The lost-connection notice was shown (its reasons are in the matchmaking view).
  Signal<> disconnectShown;

  // The selected hall (index into the hall table).
  int GetCurrentHall() const override { return setup_.currentHallIndex; }
  // The build flavour ("Production"; "Filming" for recording footage).
  std::string RequestVersionType() const { return std::string(versionType); }
  // The multiplayer game version.
  std::string RequestGameVersion() const { return std::string(multiPlayerVersion); }

  // Information about a player: "Name", "Trophy", "TrophyMax", "AvatarIndex"; null when unknown.
  DataValue GetPlayerInfo(std::string_view player, std::string_view wantedInfo) const override;
  // Whether a touch that starts at this screen point lies on an interface control.
  bool IsTouchOverUIObject(Vec2 touchPos) const override;

  // The match has ended: hands the result to the reward flow.
  void OnGameEnd(std::string_view winner, int yourScore, int opponentScore, int scoreLimit,
                 bool playingAgainstBot) override;
  // A minigame attempt has ended with a reason and a win.
  void EndMinigame(std::string_view reason, int win) override;
  // The player has made a shot in a minigame: the skip button goes.
  void MinigameShotMade() override;

  // ---- Minigames (GameManagerMinigames.cpp) ----
  // Offers the daily free Targets attempt when it is due.
  void CheckForDailyMinigame() override;
  // Shows a minigame's entry card ("Targets", "Robots", "BagHunt").
  void MoveToMinigame(std::string_view minigame) override;
  // Refreshes the card's texts and holders.
  void UpdateMinigameInfo();
  // The card's play button: pays (unless free) and starts an attempt; refused when unaffordable.
  void StartMinigame();
  void PlayMinigame() { StartMinigame(); }
  // Coins a Targets attempt pays for targets hit minus one.
  static int GetTargetsWin(bool free, int targetIndex);
  // The leave and replay buttons show after their delay.
  void EnableMinigameReplayButton();
  // Leaves the minigame (and the attempt) for the menu.
  void LeaveFromMinigame();
  void SkipFreeMinigame() { LeaveFromMinigame(); }
  // The court asks: the running Targets attempt is the free one; an attempt is phased in.
  bool FreeMinigame() const override { return setup_.freeMinigame; }
  bool PhasedInMinigame() const override { return minigame_.phasedInMinigame; }
  // Shows a short message to the player.
  void ShowPopUpMessage(std::string_view message) override;

  // Room state: whether this device is in a multiplayer room, and whether it is its master.
  bool IsInRoom() const { return matchmaking_.inRoom; }
  // A device alone (no room) counts as its own master.
  bool IsMasterClient() const { return !matchmaking_.inRoom || matchmaking_.isMasterClient; }
  // What the room events report of this device's room: in one or not, and whether its master.
  void SetRoomStatus(bool inRoom, bool masterClient);

  // App focus changes handed to the match.
  void LeaveApplication();
  void ResumeApplication();

  // ---- Screens, pop-ups, halls and app state (GameManagerFlow.cpp) ----
  static constexpr int maxPlayerPerRoom = 2;
  static constexpr int codeLength = 4;
  // Frames a second in the menus (a hall raises it).
  static constexpr int menuFrameRate = 40;
  // Outgoing messages and object state updates a second the room link sends.
  static constexpr int multiplayerSendRate = 15;
  // Seconds a pop-up message or a tool-tip stays after the latest one.
  static constexpr float popUpSeconds = 2.5f;
  // The interface layer whose elements take touches away from the court.
  static constexpr int interfaceLayer = 5;
  // Games played before the daily free Targets minigame and the spinner are offered.
  static constexpr int targetsGamesRequirement = 7;
  static constexpr int spinnerGamesRequirement = 3;

  void Start() override;
  void Update() override;

  // Brings the menu back (the argument has no effect).
  void ReturnToMenu(bool checkForNews);
  // Starts the timed curtain into a hall (enter) or out of it.
  void EnterExitHallTransitions(bool enter, std::string_view source, std::string_view destination);
  // Top bar counters: 0 hides, 1 shows, 2 leaves a counter as it is.
  void HandleTopBar(float cash, float player, float coins, float trophies);
  // Shows a hint near a screen point for a while.
  void ShowToolTip(std::string_view message, Vec2 position);
  // Hides a shown tool-tip at once (any new press).
  void ForceHideTooltip();
  // Writes the same status line into every status text.
  void UpdateStatusTexts(std::string_view status);
  // Sign-in and the player's data are done: the menu, then the tutorial or the news.
  void OnLoginToTabletideZaroz(std::string_view type);
  // The quit confirmation.
  void OpenQuitScreen();
  void CloseQuitScreen();
  // Quits the app from its confirmation.
  void QuitFromQuitScreen();
  // The confirmation to leave a running match.
  void OpenLeaveGameMenu();
  void CloseLeaveGameMenu();
  // Hides the lost-connection notice.
  void CloseDisconnectScreen();
  // Whether the current match is a private one.
  bool IsPrivateMatch() const { return setup_.privateMode; }

 private:
  Sequence HallTransition(bool enter, std::string source, std::string destination);
  Sequence HidePopUpLater();
  Sequence HideToolTipLater();
  void ShowScreen(Node* screen, bool shown);

 public:
  // ---- Matchmaking and rooms (GameManagerMatchmaking.cpp) ----

  // Hands over the room service client (from the game's start-up; null lets go of it); the
  // controller answers its events from then on.
  void SetRoomClient(RoomClient* client);
  // The room service client in use, or nullptr (no service: searches cannot start).
  RoomClient* roomClient() const { return matchmaking_.roomClient; }
  // Whether a search is connecting or joining a room.
  bool IsConnecting() const { return matchmaking_.isConnecting; }

  // Starts a public search in the current hall (the argument has no effect).
  void FindOpponent(bool privateLobby);
  // Starts a tournament search.
  void FindTournament();
  // Shows the private match screen, in hall 0.
  void OpenPrivateGameScreen();
  // Creates a private room under a new code, connecting first when needed.
  void CreatePrivateRoom();
  // Joins the private room whose code is in the code input field.
  void JoinPrivateGame();
  // Puts the private room's code on the clipboard.
  void CopyRoomNameToClipboard();
  // Hands the private room's code to the share sheet.
  void ShareRoomNameWithFriend();
  // Makes a hall current for the next search.
  void SetCurrentLevel(int entryHall);
  // The level a search matches on: "mmt", "mm", or "mmn" + ball speed + group + rank (at most 3).
  std::string GetMatchmakingLevel() const;
  // False while the room client is disconnecting or leaving a room (or there is none).
  bool ClientIsReadyForMatchmaking() const;
  // False, after the pop-up "Servers are full!", while the remote settings close online play.
  bool IsOnlineServiceActive();
  // Stops the running search unless an opponent has just arrived.
  void CancelSearch();
  // Shows or hides the cancel buttons of the normal and the tournament search.
  void HideShowCancelSearch(bool show);
  // Sets the waiting screen up for a search.
  void OnEnterWaitingScreen();
  // Clears what the previous match left before any search.
  void OnStartAnyMatchmaking();
  // The bot fallback: closes the room, then takes the bot unless an opponent came meanwhile.
  Sequence MatchBotOrder();
  // Takes the bot as the opponent (leaving the room, staying connected).
  void MatchBot();
  // Once per frame: counts the bot fallback down and starts it when the time is up.
  void UpdateBotTimer(float dt);
  // Opens a public room of the current level after a failed join (private: ends the join).
  void JoinFailedCreateOwn(std::string_view source);
  // The code reveal effect of a private room being created.
  Sequence CodeGeneratingEffect(std::string realCode);
  // The player signed out: the connection closes.
  void OnLoggedOut();
  // The players online over the whole service, as loaded.
  void ReceiveOnlinePlayersCount(int64_t count);
  // Shows the player count (with the remote extra players) on the menu.
  void UpdateOnlinePlayersCount();

  // Events of the room service (another player leaving is the match end's).
  void OnConnectedToMaster();
  void OnJoinedRoom();
  void OnPlayerEnteredRoom(const RoomPlayer& player);
  void OnMasterClientSwitched(const RoomPlayer& newMaster);
  void OnLeftRoom();
  void OnJoinRandomFailed(JoinFailure failure, const std::string& message);
  void OnCreateRoomFailed(JoinFailure failure, const std::string& message);
  void OnJoinRoomFailed(JoinFailure failure, const std::string& message);
  void OnDisconnected(DisconnectCause cause);

 private:
  // Connects to the best region (or a fixed one) with the game version and the nickname.
  void ConnectToService(const std::string& region);
  // Joins a random room of the current level for two.
  void JoinRandomRoomByLevel();
  // A remote setting, null when absent.
  DataValue MatchmakingSetting(std::string_view key) const;
  // Writes the status line.
  void ShowMatchmakingStatus(std::string_view status);
  // The room is full or the bot was taken: the match set-up takes over.
  void HandBothPlayersJoined(bool bot);
  // Whether a lost connection leaves a public search to the bot: one that nobody has joined yet,
  // not cancelled, where bots are allowed.
  bool SearchGoesOnAgainstBot(DisconnectCause cause) const;
  Sequence CancelSearchOrder();
  Sequence PlayerCountDrift();

 public:
  // ---- Match handshake (GameManagerHandshake.cpp) ----
  // Hands the room client to the exchange before a match and to the court's rally link: the
  // remote calls of both are registered on it; nullptr takes them off again (before the client
  // is destroyed).
  void AttachMatchCalls(RoomClient* client);
  // The room is full, or a bot was taken: who each side is gets exchanged and the match starts.
  void OnBothPlayersJoined(bool bot);
  // The opponent's profile arrived ("SharePlayerInformation"; a bot's is applied the same way).
  void SharePlayerInformation(int hallIndex, const std::string& userId, const std::string& nickname,
                              int trophy, int trophyMax, int avatarIndex);
  // Dresses the local figure in the player's equipment and hands the same to the opponent.
  void ShareLineUp() override;
  // Dresses the bot for a match: its own things, never in the player's skin.
  void DressBot(int yourSkin);
  // The opponent's equipment arrived ("ShareCharacterInformation"): its figure is dressed.
  void ShareCharacterInformation(int skinIndex, int racketIndex, int trainingIndex, int shoeIndex,
                                 int moveIndex, int ballIndex, int agility);
  // Starts a match, a minigame or the tutorial.
  void HandleStartGame(bool online, bool rematch, std::string_view gameMode, bool bot);
  // The timed pre-match sequence on the waiting screen, ending in the running match.
  Sequence WaitingScreenPhasing(bool rematch, bool bot, std::string gameMode);
  // Shows the names and pictures of "You" or "Opponent"; "Blank" clears the names.
  void UpdatePlayerInformation(std::string_view player);
  // Forgets everything known about the opponent.
  void ResetOpponentInformation();
  // Whether both players are in the room (or a bot was taken).
  bool AreBothPlayersConnected() const { return handshake_.bothPlayersJoined; }
  // Whether the opponent's profile has arrived.
  bool HasGotOpponentInfo() const { return handshake_.gotInfoFromOpponent; }
  // The waiting screen's scrolling avatars, until the opponent is known.
  Sequence WaitingScreenAvatarScroll();
  // Hides one scrolling avatar again after its half second.
  Sequence DisableRandomScroll(Node* obj);
  // A press on a player's slot in the lobby opens that player's profile.
  void PressPlayerSlotInLobby(std::string_view player);
  // Makes up the bot's match history (at most 20 records) to fit its made-up statistics.
  void MakeBotMatchHistory(const std::string& botName, int botAvatar, int botMove);
  // Gives a bot opponent these statistics (OnBothPlayersJoined makes them up by its trophies).
  void SetBotStats(DataValue stats) { handshake_.botFakeStats = std::move(stats); }

  // ---- In-match quick messages (GameManagerMessages.cpp) ----
  // The remote call that carries a quick message to the other player.
  static constexpr const char* ingameMessageCall = "ReceiveIngameMessage";
  // Fills the five options with the lines of the chat packs in the player's five slots.
  void UpdateMessageOptions();
  // The message button: opens the options while the ball waits in the player's hand to be served.
  void OpenMessageOptions();
  // Shows the options and hides the player's own name and avatar; false does the opposite.
  void HideShowMessageOptions(bool show);
  // Shows a line in the player's bubble and sends it to the other player when in a room.
  void SendIngameMessage(const std::string& message);
  // Shows a line in the opponent's bubble (a line from the other player, or the bot's).
  void ReceiveIngameMessage(const std::string& message);
  // The bot reacts to a moment of the match ("PlayerScored", "PlayerWon", "BotWon", "StartMatch").
  void MessageFromBot(std::string_view type) override;
  // The lines the bot may say for a moment in a build flavour (none in "Filming" builds).
  static std::vector<std::string_view> BotMessageCandidates(std::string_view type,
                                                            std::string_view buildType);
  // The bot's chosen line, shown after its short pause.
  Sequence MessageFromBotOrder(std::string message);
  // Each bubble goes idle when its time is up.
  Sequence DisableYourIngameMessage();
  Sequence DisableOpponentsIngameMessage();
  // "ReceiveIngameMessage" as it arrives: only a line of the chat catalogue is shown.
  static void ReceiveIngameMessageCall(const RoomPlayer& sender, const NetArgs& args);

  // ---- Match end and rewards (GameManagerMatchEnd.cpp) ----
  // Takes the stakes of a match that starts in a game mode (part of HandleStartGame): in a
  // normal match the entry fee, a game played, the win streak held back and, in a public
  // match, the trophies a loss would cost; leaving the match therefore costs what a loss costs.
  void TakeBetsForMatch(std::string_view gameMode);
  // Redraws the results strip of this meeting: "You" or "Opponent" adds a result, "Wipe"
  // clears the strip.
  void UpdateGameHistory(std::string_view action);
  // Shows the lobby controls after the rewards (also when the bag slots-full offer closes).
  void ShowRematchAndLeave() override;
  // The room service reports that the other player left the room.
  void OnPlayerLeftRoom(const RoomPlayer& other);
  // The opponent left during the match: the local player wins it.
  void HandleOpponentLeftMidGame();
  // Leaves the match or the lobby for the menu (the fee and the trophies taken stay taken).
  void LeaveGame();
  // Goes back to the menu from a public lobby.
  void ContinueFromLobby();
  // Leaves the room after a tournament match.
  void LeaveTournamentRoom();
  // The connection dropped (not by the reward sequence): gives the fee back when the player was
  // not behind, unless the cause is a server time-out or this client's own disconnect.
  void RefundBetOnDisconnect(DisconnectCause cause);
  // The win streak before this match, incremented on a win.
  int GetCurrentWinStreak() const { return matchEnd_.currentWinstreak; }

  // ---- Private lobby and rematch (GameManagerLobby.cpp) ----
  // The ready / rematch button of a private lobby.
  void RequestRematch();
  // The lobby calls as received (after their checks): the other side is ready for a hall, the
  // guest is ready after the host, the host starts the match (on both devices), a player chose
  // another hall.
  void OnOpponentWantsRematch(int forHall);
  void AskHostToStart(int forMap);
  void OnRematchStart();
  void PrivateMatchMapChanged(int hallIndex);
  // The host's hall arrows: the next (or previous) hall both players may play.
  void ChangeMapFromLobby(bool next);
  // A hall chosen in the lobby: the host makes it current, a guest asks the host for it.
  void OnSelectHallFromLobby(int hallIndex);
  // Lists the halls both players may play (the opponent's record counts once it is known).
  void UpdatePrivateMatchAvailableHalls();
  // A bubble over a player ("You" or "Opponent"): "Ready", "NoThanks" or "HallRequest" (of the
  // hall additionalIndex).
  void LobbyMessage(std::string_view messageType, int additionalIndex, std::string_view player);
  // Hides both bubbles.
  void ClearLobbyMessages();
  // Blocks the ready button for a second (the host has just changed the hall).
  void TemporarilyDisableReadyButton();
  // The lobby's state, to read.
  const LobbyState& lobby() const { return lobby_; }

 private:
  // The coins a won match pays: both stakes, when this match took the player's stake.
  int Pot() const;
  // Moves the lobby's remote calls from one room client to another (either may be nullptr).
  void AttachLobbyCalls(RoomClient* previous, RoomClient* client);
  // Sends a lobby call and flushes it; false (logged) when it cannot go.
  bool SendLobbyCall(RpcTarget target, const char* call, NetArgs args);
  // Forgets both ready requests and their markers (a new hall, a new match or a new lobby).
  void ResetLobbyRequests();
  Sequence ClearBubblesAfterStart();
  Sequence ReadyCooldown();
  Sequence OnGameEndOrder(bool won);
  // The opponent-left sequence of a private lobby: the notice, then the lobby closes.
  Sequence CloseLobbyAfterFriendLeft();
  // Ids of the two platform achievements.
  static constexpr std::string_view kAchievementMatchWon = "MatchWon";
  static constexpr std::string_view kAchievementFlawlessWin = "FlawlessWin";
  // Reports an achievement as complete to the platform game services.
  void CompleteAchievement(std::string_view id);
  // Sends one analytics event.
  void AnalyticsEvent(std::string_view eventType, std::string_view additionalInfo,
                      int additionalNum);
  // The per-match challenge report: a won normal match adds a win and the coins won.
  void ReportProgressOnGameEnd(bool won, bool gameCompleted, int coinsWon,
                               std::string_view gameMode);
  // Appends a match to the player's "MatchHistory" or, for the opponent's side (bot), to the
  // opponent's in-memory history (what the lobby's profile shows).
  void AddMatchToMatchHistory(bool bot, std::string_view yourName, std::string_view opponentName,
                              int yourAvatar, int opponentAvatar, std::string_view winner,
                              int yourScore, int opponentScore, int yourMove, int opponentMove,
                              int hall);

  FlowPorts ports_;
  MatchChoice setup_;
  FlowScreens screens_;
  WaitingScreenParts waitingParts_;
  MatchmakingState matchmaking_;
  MatchmakingView matchmakingView_;
  HandshakeState handshake_;
  QuickMessagesState messages_;
  MatchEndState matchEnd_;
  MatchResultsView results_;
  MinigameView minigame_;
  Sequence JackpotCountUp(int win);
  Sequence ReplayButtonDelay();
  LobbyState lobby_;
};
