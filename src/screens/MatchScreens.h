#pragma once

#include "platform/engine/Behaviour.h"
#include "screens/LobbyPhase.h"
#include "screens/MatchScreensHooks.h"

class BackCatcher;
class FlowPopup;
class GameManager;
class InterfaceControl;
class MatchHud;
class NextMatch;
class PrivateLobbyScreen;
class Node;
class ResultsScreen;
class ScoreHandler;
class UiCanvas;
class VersusScreen;
class WaitingScreen;
class World;

// The screens from the moment a search starts to the moment the player is back at the menu:
// the waiting screen of the search, the versus screen before the match, the match's overlay
// with its quick messages, the confirmation to leave a match, the lost-connection pop-up and the
// results with their rewards. The flow's waiting screen is the lobby these screens share: the
// flow shows and hides it, and the lobby shows the search, the versus or the results by the
// flow's state. Each screen reads the flow's state every frame and answers the player through
// the flow's operations; nothing here decides what the flow decides.
class MatchScreens : public Behaviour {
 public:
  // Builds every screen on the canvas (drawn above the menu, under the canvas's pop-ups) and
  // binds the flow's waiting screen, quick-message parts and the results' animated parts.
  // The flow's screens (FlowScene) and the court are built before.
  static MatchScreens* Build(World& world, UiCanvas& canvas, GameManager& game, ScoreHandler& score,
                             MatchScreensHooks hooks = {});
  MatchScreens(UiCanvas& canvas, GameManager& game) : canvas_(canvas), game_(game) {}

  // What the lobby shows now.
  LobbyPhase phase() const { return LobbyPhaseOf(game_); }

  Node* lobby = nullptr;  // the flow's waiting screen
  WaitingScreen* waiting = nullptr;
  VersusScreen* versus = nullptr;
  ResultsScreen* results = nullptr;
  PrivateLobbyScreen* privateLobby = nullptr;
  MatchHud* hud = nullptr;
  FlowPopup* leaveMatch = nullptr;
  FlowPopup* disconnect = nullptr;
  NextMatch* starter = nullptr;
  BackCatcher* lobbyBack = nullptr;
  BackCatcher* hudBack = nullptr;

  void Update() override;

 private:
  // Keeps a column and its safe area where the canvas keeps its own.
  void MirrorSafeArea(Node* column, Node* safe) const;
  void OnLobbyBack();

  UiCanvas& canvas_;
  GameManager& game_;
  Node* lobbyColumn_ = nullptr;
  Node* lobbySafe_ = nullptr;
  Node* hudColumn_ = nullptr;
  Node* hudSafe_ = nullptr;
  InterfaceControl* lobbyGuard_ = nullptr;
};
