#pragma once

#include <string>

#include "platform/engine/ui/UiButton.h"

class Node;
class Sprite;

// A button drawn from the art set's raised pictures: while a finger holds it the face takes its
// pressed picture (the edge squashed) and the label sinks with it, on top of the toolkit's press
// feedback.
class KitButton : public UiButton {
 public:
  Sprite* faceSprite = nullptr;  // the raised picture, swapped for its pressed variant
  std::string picture;           // the raised picture's name
  Node* sinking = nullptr;       // a box filling the face that holds the label or icon
  float sinkDepth = 12.0f;       // how far it sinks, in units

  // True while a finger holds the button.
  bool held() const { return held_; }

  void OnPointerDown(const UiPointer& pointer) override;
  void OnPointerUp(const UiPointer& pointer, bool inside) override;
  void OnEnable() override;

 private:
  void ShowHeld(bool held);
  bool held_ = false;
};
