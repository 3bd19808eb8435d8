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

// The unlock screen over the menu, on the way back from a match: the newly reached hall, rank or
// avatar at the head of the unlocks manager's queue, big, with its reward cards turning over one
// after another (a new rank pays coins and cash as its cards show). Once every card has turned,
// a tap anywhere goes on to the next unlock; the screen closes itself after the last one.
class UnlockScreen : public Behaviour {
 public:
  static constexpr size_t kCards = 3;

  static UnlockScreen* Build(UiCanvas& canvas);

  bool isOpen() const;

  struct Card {
    Node* node = nullptr;
    UiImage* picture = nullptr;
    UiLabel* amount = nullptr;
    UiLabel* word = nullptr;
    float reveal = 0.0f;  // 0 face down, 1 turned over
  };
  UiPopup* popup = nullptr;
  UiButton* tap = nullptr;  // the whole screen
  UiLabel* title = nullptr;
  UiImage* picture = nullptr;
  UiImage* pictureBack = nullptr;  // the avatar's frame
  Node* glow = nullptr;            // behind the picture, in its colour
  UiLabel* name = nullptr;         // the hall's, rank's or avatar's name
  UiLabel* description = nullptr;
  UiLabel* tapToContinue = nullptr;
  std::array<Card, kCards> cards;

  void Update() override;

 private:
  void Draw();
  Connection tapped_;
  float pulse_ = 0.0f;
};
