#pragma once

#include <string>

#include "platform/engine/Sprite.h"

// The interface's art set (the art folder's "ui" pictures): the pictures the toolkit's own
// pieces wear, and how each panel picture is cut and how far its shadow and rim reach past the
// body its rectangle holds. The plain shapes (a solid, a rounded box, a circle) stay white, to be
// tinted.
class UiArt {
 public:
  static constexpr const char* kPanel = "panelDark";   // a dark panel over a screen
  static constexpr const char* kCard = "panelLight";   // a white card, tinted
  static constexpr const char* kPopup = "panelPopup";  // a pop-up's panel
  static constexpr const char* kInput = "panelInput";  // a text field
  static constexpr const char* kBadge = "badge";       // a red dot with a count
  static constexpr const char* kSolid = "uiSolid";     // a plain white square
  static constexpr const char* kRound = "uiRound";     // a white rounded box
  static constexpr const char* kCircle = "uiCircle";   // a white circle

  // How a picture is cut (left, bottom, right, top, in its own units) and how far its shadow
  // reaches past its body.
  struct Frame {
    SpriteSlice slice;
    float outLeft = 0, outBottom = 0, outRight = 0, outTop = 0;
  };
  // The frame of a picture (no cut for a picture that is not a panel).
  static Frame FrameOf(const std::string& picture);
};
