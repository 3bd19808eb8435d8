#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class GameManager;
class Node;
class UiButton;
class UiCanvas;
class UiImage;
class UiLabel;

// The bar at the top of every menu section: the player's avatar and name, the trophies with the
// rank bar, coins and cash as counters that run to their new values (the collection's amount
// counters) with a plus button each, and the settings gear. Its parts are the flow controller's
// top bar parts, shown and hidden by it (the waiting screen keeps only the coins); the bar's own
// backing shows with the player's part.
class TopBar : public Behaviour {
 public:
  static constexpr float kHeight = 150.0f;  // below the safe margin

  // Builds the bar on the canvas, over the menu.
  static TopBar* Build(UiCanvas& canvas, GameManager& game);

  std::function<void()> onStore;     // a plus button: the store
  std::function<void()> onSettings;  // the gear

  GameManager* game = nullptr;
  UiCanvas* canvas = nullptr;
  Node* backing = nullptr;
  Node* items = nullptr;  // the parts, inside the safe margins
  Node* player = nullptr;
  Node* trophies = nullptr;
  Node* coins = nullptr;
  Node* cash = nullptr;
  Node* gear = nullptr;
  UiImage* avatar = nullptr;
  UiLabel* name = nullptr;
  UiLabel* trophyCount = nullptr;
  UiLabel* coinCount = nullptr;
  UiLabel* cashCount = nullptr;
  Node* rankFill = nullptr;
  Node* coinIcon = nullptr;  // where flying coins land
  Node* cashIcon = nullptr;
  Node* trophyIcon = nullptr;
  UiButton* coinsPlus = nullptr;
  UiButton* cashPlus = nullptr;
  UiButton* gearButton = nullptr;
  UiButton* trophyButton = nullptr;

  void Update() override;

 private:
  Connection coinsClicked_;
  Connection cashClicked_;
  Connection gearClicked_;
  Connection trophyClicked_;
};
