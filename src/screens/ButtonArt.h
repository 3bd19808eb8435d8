#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

class Sprite;
class UiButton;

// Shows a button's pressed picture (its name with "Pressed" after it) while the button is
// pressed in, and its own picture otherwise; the picture can be changed at any time (a PLAY
// button that turns grey while the hall is locked).
class ButtonArt : public Behaviour {
 public:
  std::string picture;         // the raised picture, such as "buttonGreen"
  Sprite* art = nullptr;       // where it is drawn
  UiButton* button = nullptr;  // whose press it follows

  // True while the pressed picture is shown.
  bool pressed() const { return pressed_; }

  void Update() override;

 private:
  bool pressed_ = false;
};
