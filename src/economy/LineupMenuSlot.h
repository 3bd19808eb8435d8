#pragma once

#include <string>

#include "platform/engine/Color.h"

// One button of the line-up list: the line-up's number, drawn larger in the selected colours
// for the current line-up.
class LineupMenuSlot {
 public:
  // The player pressed the button: its line-up becomes the current one.
  void PressThis();

  int lineupIndex = 0;  // the slot's position in the list
  std::string numberText;
  int fontSize = 38;
  float height = 70.0f;
  bool selected = false;
  bool lockShown = false;
  Color backgroundColor = Color::White();
  Color textColor = Color::White();
};
