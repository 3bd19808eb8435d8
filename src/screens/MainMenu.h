#pragma once

#include <array>
#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class GameManager;
class MatchStarter;
class Node;
class PlaySection;
class ScrollMenuSimplified;
class UiBadge;
class UiCanvas;

// The main menu: five sections side by side in the horizontal pager (store, collection, play,
// events, leaderboard) with the bottom bar's tabs, opening on play. Its root is the flow
// controller's menu screen: the controller hides it while a match runs and shows it again on
// the way back, when the menu goes back to play. While a search runs the menu takes no touches.
// Back from another section goes to play; from play it asks whether to leave the game. The play
// tab carries a badge for new halls and bags.
class MainMenu : public Behaviour {
 public:
  enum Section { kStore = 0, kCollection = 1, kPlay = 2, kEvents = 3, kLeaderboard = 4 };
  static constexpr int kSections = 5;
  static constexpr float kBarHeight = 210.0f;  // the bottom bar, above the safe margin's share

  // Builds the menu on the canvas; its sections' contents go under Page(i).
  static MainMenu* Build(UiCanvas& canvas, GameManager& game, MatchStarter& starter);

  // The content node of a section's page.
  Node* Page(int section) const;
  // Goes to a section (the pager eases there).
  void GoTo(int section);
  // The section shown.
  int current() const;
  // Lays the pager out and opens it on play; call once every section is built.
  void Open();
  // True while the menu takes no touches (a search is running).
  bool busy() const { return busy_; }

  GameManager* game = nullptr;
  MatchStarter* starter = nullptr;
  UiCanvas* canvas = nullptr;
  ScrollMenuSimplified* pager = nullptr;
  PlaySection* play = nullptr;  // set by the builder
  Node* backdrop = nullptr;     // the tablet's sides, shown with the menu
  std::array<UiBadge*, kSections> badges{};
  std::function<void()> onBackAtPlay;  // Back on the play section: the quit question

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Entered(int section);
  bool busy_ = false;
  Connection backAtRoot_;
};
