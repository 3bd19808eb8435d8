#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"
#include "screens/store/StoreCard.h"

class Node;
class SpinnerWheel;
class UiButton;
class UiCanvas;
class UiLabel;
class UiScrollList;

// The store section of the main menu, drawn from the store manager's sections: the daily
// spinner (its idling wheel, whether a spin waits and when the next comes, the way to the
// spinner screen), the bags (the daily club bag, the free and ad bags while their timers allow,
// the bags of the tiers the player has reached), the coin packs and the chat packs not bought
// yet, in one list that scrolls. Entering the section redraws the store.
class StoreSection : public Behaviour {
 public:
  static constexpr int kColumns = 3;
  static constexpr int kChatColumns = 2;

  // Builds the section into a page's content.
  static StoreSection* Build(Node* page, UiCanvas& canvas);

  // The store tab was entered: the store is redrawn.
  void OnEnter();
  // The card showing a product, or nullptr.
  StoreCard* CardOf(const std::string& productId);

  UiCanvas* canvas = nullptr;
  UiScrollList* list = nullptr;
  SpinnerWheel* wheel = nullptr;
  UiButton* spin = nullptr;
  UiLabel* spinText = nullptr;
  Node* spinnerRow = nullptr;
  Node* chatsHeader = nullptr;
  UiLabel* bagsHint = nullptr;  // when the daily club bag comes again
  Node* offline = nullptr;      // playing without the player's data: nothing to buy
  struct Group {
    std::string name;  // the store's element group
    int columns = kColumns;
    float rowHeight = 0;
    std::vector<Node*> rows;
    std::vector<StoreCard> cards;
  };
  std::vector<Group> groups;

  void Update() override;

 private:
  void DrawGroup(Group& group);
  void DrawSpinner();
  Connection spinClicked_;
};
