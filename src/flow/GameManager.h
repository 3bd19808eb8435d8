#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/DataValue.h"
#include "common/Vec2.h"
#include "flow/MatchResultsView.h"
#include "game/FlowControls.h"
#include "platform/engine/Behaviour.h"
#include "platform/net/RoomTypes.h"

enum class DisconnectCause;
struct RoomPlayer;

class MatchmakingListener;
class RoomClient;

class Animator;
class Node;
class Text;

// The game's top-level flow controller. This form holds the game-mode rules the court reads, the
// current hall, the room state the match asks about, and the match-end hand-over; the menus,
// matchmaking and rewards join it as they are built.
class GameManager : public Behaviour, public FlowControls {
 public:
  // The controller of the running game, or nullptr.
  static GameManager* instance;

  // Game-mode rule flags, set on every hall entry.
  static bool gamemodeRuleFixToTable;
  static bool gamemodeRuleAllowServes;
  static bool gamemodeRuleAllowSpecialShot;
  static bool gamemodeRuleHasTable;
  static std::string currentGameMode;

  static constexpr int globalVersionNumber = 63;
  static constexpr std::string_view versionType = "Production";
  static constexpr std::string_view multiPlayerVersion = "26";

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;

  // Sets the four rule flags for a game mode: no table rules for the open-court minigames.
  static void HandleGamemodeRules(std::string_view gameMode);

  // The selected hall (index into the hall table).
  int GetCurrentHall() const override { return currentHallIndex; }
  // The build flavour ("Production"; "Filming" for recording footage).
  std::string RequestVersionType() const { return std::string(versionType); }
  // The multiplayer game version.
  std::string RequestGameVersion() const { return std::string(multiPlayerVersion); }

  // Information about a player: "Name", "Trophy", "TrophyMax", "AvatarIndex"; null when unknown.
  DataValue GetPlayerInfo(std::string_view player, std::string_view wantedInfo) const override;
  // Whether a touch that starts at this screen point lies on an interface control.
  bool IsTouchOverUIObject(Vec2 touchPos) const;

  // The match has ended: hands the result to the reward flow.
  void OnGameEnd(std::string_view winner, int yourScore, int opponentScore, int scoreLimit,
                 bool playingAgainstBot);
  // A minigame attempt has ended with a reason and a win.
  void EndMinigame(std::string_view reason, int win);
  // The player has made a shot in a minigame.
  void MinigameShotMade();
  // Shows a short message to the player.
  void ShowPopUpMessage(std::string_view message) override;

  // Room state: whether this device is in a multiplayer room, and whether it is its master.
  bool IsInRoom() const { return inRoom; }
  // A device alone (no room) counts as its own master.
  bool IsMasterClient() const { return !inRoom || isMasterClient; }

  // App focus changes handed to the match.
  void LeaveApplication();
  void ResumeApplication();

  int currentHallIndex = 0;
  bool privateMode = false;
  bool tournamentMode = false;
  std::string opponentName;
  int opponentTrophyAmount = 0;
  int opponentTrophyMaxAmount = 0;
  int opponentAvatarIndex = 0;
  bool inRoom = false;
  bool isMasterClient = true;

  // What the last match end handed over (read by the reward flow and tests).
  struct GameEnd {
    std::string winner;
    int yourScore = 0;
    int opponentScore = 0;
    int scoreLimit = 0;
    bool playingAgainstBot = false;
  };
  GameEnd lastGameEnd;
  int gameEndCount = 0;
  std::string lastPopUpMessage;
  std::string lastMinigameEndReason;
  int lastMinigameWin = 0;
  int minigameShots = 0;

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

  // The two figures on the table: children 0 and 1 of playerPool.
  static Node* yourPlayerHolder;
  static Node* enemyPlayerHolder;
  // Width of one full-screen menu section in layout units.
  static float universalSectionWidth;
  static bool phasedInMinigame;
  static bool freeMinigame;
  static std::string testingKey;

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
  bool IsPrivateMatch() const { return privateMode; }

  bool isConnecting = false;
  std::string isConnectingType;  // "Normal", "Private" or "Tournament"

  // Screens and screen parts, shown and hidden as wholes (bound by the scene).
  Node* menuUi = nullptr;
  Node* mainMenuScrollMenu = nullptr;
  Node* hallWorld = nullptr;  // the hall with table and characters
  Node* ingameUi = nullptr;
  Node* specialBarUI = nullptr;
  Node* minigameUI = nullptr;
  Node* minigameResultsScreen = nullptr;
  Node* waitingScreen = nullptr;
  Node* disconnectScreen = nullptr;
  Node* leaveGameScreen = nullptr;
  Node* quitAppScreen = nullptr;
  Node* popUpHolder = nullptr;  // child 0 holds the message text as its child 1
  Node* toolTip = nullptr;      // child 0 is placed; its child 1 holds the text as its child 1
  Node* topBarCash = nullptr;
  Node* topBarPlayer = nullptr;
  Node* topBarCoins = nullptr;
  Node* topBarTrophies = nullptr;
  std::vector<Text*> statusTexts;
  Animator* transitionAnimator = nullptr;  // the hall-change curtain
  Node* tournamentScreen = nullptr;
  Node* tutorialUI = nullptr;
  Node* playerPool = nullptr;  // its children 0 and 1 are the two figures
  Node* ballHolder = nullptr;
  Animator* cameraAnimator = nullptr;
  Text* robotScoreText = nullptr;
  Node* normalPlayListContentHolder = nullptr;  // the hall cards of the normal play list
  // Multiplayer rates set at creation, read by the room link.
  int sendRate = 0;
  int serializationRate = 0;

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
  RoomClient* roomClient = nullptr;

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

  // The search (isConnecting and isConnectingType are the flow's).
  bool isCreatingPrivateLobby = false;
  bool cancellingSearch = false;
  float matchBotTimer = 10.0f;
  float matchBotTimerMax = 10.0f;
  bool matchingBot = false;
  bool botAllowed = false;
  bool forcedBot = false;
  int64_t playerCount = 0;
  std::string extraStatusText;
  // The private room's code and its reveal effect.
  std::string codeGeneratingWantedCode;
  std::string codeGeneratingRandomCode;
  int codeGeneratingCurrentCharIndex = 0;
  int codeGeneratingCurrentCharChangesDone = 0;
  bool codeGeneratingConnectingPhase = false;

  // What the waiting screen and the private match screen show (the scene draws it).
  std::string matchmakingStatus;   // the status line
  std::string codeInput;           // the private code input field
  std::string codeText;            // the code on the code holder
  std::string codeTextPlayerSlot;  // the code on the player's slot
  int codeHolderState = 0;
  bool codeHolderShown = false;
  bool privateGameHolderShown = false;
  bool joiningHolderShown = false;
  bool versusHolderShown = false;
  bool cancelSearchShown = false;
  bool waitingScreenLoadingShown = false;
  std::string disconnectScreenReason;
  std::string disconnectScreenReason2;
  std::string playerCountText;
  bool playerCountHolderShown = false;
  // Times the search handed a full room or a chosen bot on to the match set-up, and times the
  // disconnect screen was shown.
  int bothPlayersJoinedCount = 0;
  int disconnectScreensShown = 0;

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
  Sequence CancelSearchOrder();
  Sequence PlayerCountDrift();
  MatchmakingListener* matchmakingListener_ = nullptr;

 public:
  // ---- Match handshake (GameManagerHandshake.cpp) ----
  // Hands the room client to the exchange before a match and to the court's rally link: the
  // remote calls of both are registered on it; nullptr takes them off again (before the client
  // is destroyed).
  void AttachMatchCalls(class RoomClient* client);
  // The room is full, or a bot was taken: who each side is gets exchanged and the match starts.
  void OnBothPlayersJoined(bool bot);
  // The opponent's profile arrived ("SharePlayerInformation"; a bot's is applied the same way).
  void SharePlayerInformation(int hallIndex, const std::string& userId, const std::string& nickname,
                              int trophy, int trophyMax, int avatarIndex);
  // Dresses the local figure in the player's equipment and hands the same to the opponent.
  void ShareLineUp() override;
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
  bool AreBothPlayersConnected() const { return bothPlayersJoined; }
  // Whether the opponent's profile has arrived.
  bool HasGotOpponentInfo() const { return gotInfoFromOpponent; }
  // The waiting screen's scrolling avatars, until the opponent is known.
  Sequence WaitingScreenAvatarScroll();
  // Hides one scrolling avatar again after its half second.
  Sequence DisableRandomScroll(class Node* obj);
  // A press on a player's slot in the lobby opens that player's profile.
  void PressPlayerSlotInLobby(std::string_view player);
  // Makes up the bot's match history (at most 20 records) to fit its made-up statistics.
  void MakeBotMatchHistory(const std::string& botName, int botAvatar, int botMove);

  std::string opponentId;
  bool bothPlayersJoined = false;
  bool gotInfoFromOpponent = false;
  // The opponent of the running exchange is a bot.
  bool opponentIsBot = false;
  // The statistics and match history made up for a bot opponent.
  DataValue botFakeStats = DataValue(DataMap{});
  DataList botFakeMatchHistory;
  bool spawnRandom = true;
  bool gameStartingPhase = false;
  bool isFirstMatchInLobby = false;
  // Scene parts: names and pictures on the match overlay and the waiting screen.
  class Text* ingameYourName = nullptr;
  class Text* ingameEnemyName = nullptr;
  class Sprite* ingameYourAvatar = nullptr;
  class Sprite* ingameEnemyAvatar = nullptr;
  class Text* waitingScreenYourName = nullptr;
  class Text* waitingScreenEnemyName = nullptr;
  class Sprite* waitingScreenYourAvatar = nullptr;
  class Sprite* waitingScreenEnemyAvatar = nullptr;
  class Sprite* waitingScreenOpponentConstantAvatar = nullptr;
  class Sprite* waitingScreenOpponentPrivateMatchAvatar = nullptr;
  class Text* waitingScreenOpponentTrophiesAmount = nullptr;
  class Node* waitingScreenWaitingForFriendAvatar = nullptr;
  class Node* randomScrollingAvatars = nullptr;
  std::vector<std::string> randomAvatars;
  class Node* finalScrollingAvatar = nullptr;
  class Animator* scrollingAvatarEffectAnim = nullptr;
  class Animator* waitingScreenWaitingAnimator = nullptr;
  class Animator* waitingScreenTopAnimator = nullptr;
  // The room client the exchange and the rally calls go through (not owned), and the rally link.
  class RoomClient* matchCallsClient = nullptr;
  std::shared_ptr<class RoomMatchNetwork> rallyLink;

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
  void MessageFromBot(std::string_view type);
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

  // Seconds a bubble stays after its latest line.
  float ingameMessageTime = 1.5f;
  // Scene parts: the options panel (its content holds the five options), the player's own name
  // and avatar, both bubbles with their texts and box sizes, and the message button.
  class Node* messageOptionsHolder = nullptr;
  class Node* messageOptionsContentHolder = nullptr;
  class Node* yourInfoHolder = nullptr;
  class Animator* yourIngameMessageAnimator = nullptr;
  class Animator* opponentsIngameMessageAnimator = nullptr;
  class Text* yourMessageText = nullptr;
  class Text* opponentMessageText = nullptr;
  Vec2 yourMessageBoxRect{0.0f, 0.0f};
  Vec2 opponentMessageBoxRect{0.0f, 0.0f};
  class Sprite* messageButtonImage = nullptr;
  class Node* messageSymbol = nullptr;
  // Lines sent to the other player and lines refused from it.
  int ingameMessagesSent = 0;
  int ingameMessagesRefused = 0;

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
  int GetCurrentWinStreak() const { return currentWinstreak; }

  bool betsTakenForMatch = false;     // the entry fee was taken at the start of this match
  bool betsGivenForMatch = false;     // the pot was shown on the waiting screen
  bool betsRewardedForMatch = false;  // the payout was done (it is never done twice)
  int openBet = 0;                    // the fee taken for the running match
  int trophiesTakenPrematch = 0;      // trophies taken at the start of a public match
  int currentWinstreak = 0;
  bool opponentLeft = false;
  // Results of this meeting, newest first ("You" or "Opponent"), and each side's wins.
  std::vector<std::string> gameHistory;
  int gameHistoryYourWinCount = 0;
  int gameHistoryOpponentWintCount = 0;
  // "GameEnd" while the reward sequence closes a public match's connection.
  std::string customDisconnectCause;
  // What the waiting screen shows of the result and the lobby.
  MatchResultsView results;
  // The last reward sequence: the trophy change and whether the won bag found no slot.
  int trophyChange = 0;
  bool bagSlotsFull = false;

 private:
  Sequence OnGameEndOrder(bool won);

 public:
};
