#pragma once

#include <string>
#include <string_view>

#include "common/DataValue.h"
#include "common/Vec2.h"
#include "platform/engine/Behaviour.h"

// The game's top-level flow controller. This form holds the game-mode rules the court reads, the
// current hall, the room state the match asks about, and the match-end hand-over; the menus,
// matchmaking and rewards join it as they are built.
class GameManager : public Behaviour {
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
  int GetCurrentHall() const { return currentHallIndex; }
  // The build flavour ("Production"; "Filming" for recording footage).
  std::string RequestVersionType() const { return std::string(versionType); }
  // The multiplayer game version.
  std::string RequestGameVersion() const { return std::string(multiPlayerVersion); }

  // Information about a player: "Name", "Trophy", "TrophyMax", "AvatarIndex"; null when unknown.
  DataValue GetPlayerInfo(std::string_view player, std::string_view wantedInfo) const;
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
  void ShowPopUpMessage(std::string_view message);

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

  // ---- Matchmaking and rooms (GameManagerMatchmaking.cpp) ----

  // ---- Match handshake (GameManagerHandshake.cpp) ----

  // ---- Match end and rewards (GameManagerMatchEnd.cpp) ----
};
