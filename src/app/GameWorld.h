#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flow/FlowPorts.h"
#include "game/CourtPorts.h"
#include "game/LocalPlayerRecord.h"
#include "game/ManagerPorts.h"
#include "platform/engine/Connection.h"
#include "platform/engine/World.h"
#include "platform/phone/ClipboardShareSheet.h"
#include "platform/phone/DesktopNotifications.h"
#include "platform/phone/StandInAdNetwork.h"
#include "platform/settings/DeviceSettings.h"
#include "screens/MenuScreens.h"

class GameManager;
class LeaderboardManager;
class TournamentManager;
class MainMenu;
class MatchScreens;
class NotificationDisplay;
class OnlineServices;
class PlayerNotices;
class QuickMatch;
class ScoreHandler;
class UtilitiesManager;

// How a game world is built.
struct GameWorldOptions {
  uint64_t seed = 1;
  // The device settings; nullptr keeps them in memory for the world's life.
  DeviceSettings* settings = nullptr;
  // The backend and its player data; nullptr plays offline and saves nothing. Must outlive
  // the world.
  OnlineServices* online = nullptr;
  // The boot and intro scenes first, with the game built behind the intro one step a frame (the
  // window); otherwise the game is built at once (tests, screenshots, benchmarks).
  bool intro = false;
  // The main menu and its screens, where PLAY starts a match; otherwise the quick match starts
  // straight away.
  bool menus = false;
  // What the start-up found that the player must hear of, shown once the game is built (the
  // online side adds its own).
  std::vector<std::string> notices;
  // Where notifications show while the game is away (the desktop's service); nullptr logs them.
  // Must outlive the world.
  NotificationDisplay* notificationDisplay = nullptr;
};

// The composition root: one game world holding every manager and the scene, built in the
// start-up order, for the window, the tests and the benchmarks alike. The parts outside the four
// subsystems (the phone's services) are owned here and outlive the world that uses them. Destroying
// it leaves nothing behind: two worlds built one after the other behave the same.
class GameWorld {
 public:
  explicit GameWorld(const GameWorldOptions& options = {});
  ~GameWorld();
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  // Builds the game into the world (at once, or behind the intro). The window, the sound and
  // the settings are attached before this.
  void Build();
  // The engine world the game runs in.
  World& world() { return world_; }
  // The game's parts, once built (nullptr before).
  GameManager* game() const { return game_; }
  ScoreHandler* score() const { return score_; }
  QuickMatch* quickMatch() const { return quickMatch_; }
  MainMenu* menu() const { return menu_; }
  // The menu's screens and the match's screens, once built with the menus (empty before).
  const MenuScreens::Parts& menuScreens() const { return menuParts_; }
  MatchScreens* matchScreens() const { return matchScreens_; }
  UtilitiesManager* utilities() const { return utilities_; }
  // The tournaments and the weekly board (nullptr before; offline they say they need a
  // connection).
  TournamentManager* tournaments() const { return tournamentManager_; }
  LeaderboardManager* leaderboards() const { return leaderboardManager_; }
  // True once the whole game scene is built.
  bool built() const { return built_; }
  // The record a game without player data plays by (offline).
  LocalPlayerRecord& offlineRecord() { return offlineRecord_; }
  // What the start-up told the player, once the game is built (nullptr before).
  PlayerNotices* notices() const { return notices_; }
  // The online side it was given (nullptr offline).
  OnlineServices* online() const { return online_; }

 private:
  // One step of building the game scene, in start-up order.
  using Step = void (GameWorld::*)();
  void BuildSharedManagers();
  void BuildCourt();
  void BuildOnlineManagers();
  void FinishBuild();

  // The parts outside the subsystems, declared before the world so they outlive it.
  LocalPlayerRecord offlineRecord_;
  StandInAdNetwork ads_;
  // The device services: the ads the ad screen draws, notifications and sharing.
  StandInAdNetwork adVideos_;
  DesktopNotifications notifications_;
  ClipboardShareSheet share_;
  ManagerPorts managerPorts_;
  MemorySettings memorySettings_;
  FlowPorts flowPorts_;
  CourtPorts courtPorts_;
  OnlineServices* online_ = nullptr;
  bool intro_ = false;
  bool menus_ = false;
  std::vector<std::string> startNotices_;

  World world_;
  GameManager* game_ = nullptr;
  ScoreHandler* score_ = nullptr;
  QuickMatch* quickMatch_ = nullptr;
  MainMenu* menu_ = nullptr;
  MenuScreens::Parts menuParts_;
  MatchScreens* matchScreens_ = nullptr;
  UtilitiesManager* utilities_ = nullptr;
  PlayerNotices* notices_ = nullptr;
  TournamentManager* tournamentManager_ = nullptr;
  LeaderboardManager* leaderboardManager_ = nullptr;
  Connection onlineCount_;
  Connection settingsCount_;
  Connection joinedCount_;
  bool built_ = false;
  // Entering the game from the login screen (the tutorial for a new player).
  Connection entered_;
};
