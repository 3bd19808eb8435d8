#pragma once

#include <array>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class Node;
class UiButton;
class UiCanvas;
class UiImage;
class UiLabel;
class UiPopup;

// The bag information over the menu, drawn from the bags manager's bag screen: the bag and its
// name, the rarities it can give, and for a bag in a slot how to open it: start its opening
// (with the opening time), open it now for cash, or, while it opens, its countdown and a time
// skip for a rewarded ad. Closing it (its button, Back) closes the manager's screen.
class BagInfoPopup : public Behaviour {
 public:
  static constexpr size_t kRarityCards = 5;

  static BagInfoPopup* Build(UiCanvas& canvas);

  bool isOpen() const;

  UiPopup* popup = nullptr;
  UiImage* bag = nullptr;
  UiLabel* name = nullptr;
  struct RarityCard {
    Node* node = nullptr;
    UiLabel* word = nullptr;
  };
  std::array<RarityCard, kRarityCards> rarities;
  UiLabel* time = nullptr;  // the opening time, or the countdown
  UiButton* start = nullptr;
  UiButton* openNow = nullptr;
  UiButton* reduce = nullptr;
  UiButton* close = nullptr;
  Node* startHint = nullptr;  // points a first-time player at the start button

  void Update() override;

 private:
  void Draw();
  Connection startClicked_, openClicked_, reduceClicked_, closeClicked_, closed_;
};
