#pragma once

#include <string>
#include <vector>

#include "platform/engine/Color.h"

class Node;
class Sprite;

// How a figure is dressed from its lineup: the equipped special move, the skin (its index,
// gender, handedness and drawn scale), the hands' swing states for each side, the frozen tint,
// the reach ring's colour (the hall's), and the sprite slots and extras the skins dress.
struct FigureLooks {
  // A sprite slot of the figure: its sprite, the figure's default picture for that part, and
  // the optional outline layer under it that mirrors it.
  struct SpriteSlot {
    std::string part;  // "Head", "Shirt0", "Glove", … as in the skins' sprite sets
    Sprite* sprite = nullptr;
    Sprite* layer = nullptr;
    std::string defaultPicture;
  };

  int selectedMove = 0;
  int skinIndex = 0;
  std::string skinGender = "Male";
  bool leftHanded = false;
  float playerScale = 1.1f;
  // The hands' states of a swing to the right and to the left (swapped when left-handed).
  int rightSideHandState = 1;
  int leftSideHandState = 2;
  Color frozenColor = Color::FromBytes(120, 200, 255);
  Color currentRangeRingColor = Color::White();
  std::vector<SpriteSlot> spriteSlots;
  std::vector<Node*> skinExtras;
};
