#pragma once

#include <string>

#include "platform/engine/ui/UiButton.h"

class Node;
class Sprite;

// A button drawn from the art set's raised pictures: while a finger holds it the face takes its
// pressed picture (the edge squashed) and the label sinks with it, on top of the toolkit's press
// feedback. A button lower than its art's own height draws its edges and label insets smaller.
class KitButton : public UiButton {
 public:
  Sprite* faceSprite = nullptr;  // the raised picture, swapped for its pressed variant
  std::string picture;           // the raised picture's name
  Node* sinking = nullptr;       // a box filling the face that holds the label or icon
  float sinkDepth = 12.0f;       // how far it sinks at full height, in units
  Node* label = nullptr;         // the label, kept over the face above the edge
  float labelBottom = 0.0f;      // the label's insets at full height (the edge below it)
  float labelTop = 0.0f;
  float labelSides = 0.0f;
  float fullHeight = 0.0f;  // the height the art's edges are drawn for (0: fixed size)

  // True while a finger holds the button.
  bool held() const { return held_; }

  void OnPointerDown(const UiPointer& pointer) override;
  void OnPointerUp(const UiPointer& pointer, bool inside) override;
  void OnEnable() override;
  void Update() override;

 private:
  void ShowHeld(bool held);
  // The share of the art's edges this button's height allows.
  float EdgeScale() const;
  bool held_ = false;
};
