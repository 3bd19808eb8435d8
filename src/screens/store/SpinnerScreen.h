#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class Node;
class SpinnerWheel;
class UiButton;
class UiCanvas;
class UiLabel;
class UiPopup;

// The spinner screen over the menu, drawn from the store's spinner screen: the big wheel with its
// pointer, the spin button priced free or for a rewarded ad (or, with no spin left, when the
// free spins come back), and the prize pop-up once the wheel has landed. While the wheel turns
// and the prize is paid the screen cannot be closed.
class SpinnerScreen : public Behaviour {
 public:
  static SpinnerScreen* Build(UiCanvas& canvas);

  bool isOpen() const;
  // True while the prize pop-up shows.
  bool prizeShown() const;

  UiPopup* popup = nullptr;
  SpinnerWheel* wheel = nullptr;
  UiButton* spin = nullptr;
  UiLabel* spinLabel = nullptr;
  UiLabel* unavailable = nullptr;
  UiButton* close = nullptr;
  Node* prize = nullptr;
  UiLabel* prizeText = nullptr;

  void Update() override;

 private:
  void Draw();
  Connection spinClicked_, closeClicked_, closed_;
  float prizeClock_ = 0.0f;
};
