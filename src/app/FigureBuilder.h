#pragma once

#include <string>

#include "platform/engine/Color.h"

class Node;
class World;

// How a figure looks before its equipped items dress it.
struct FigureLooks {
  Color shirtColor = Color::FromBytes(64, 156, 255);
  Color shirtTrimColor = Color::FromBytes(255, 226, 92);
  Color pantsColor = Color::FromBytes(40, 52, 110);
  Color pantsTrimColor = Color::White();
  bool hair = true;
  bool hat = false;
  bool back = false;
  bool beard = false;
};

// Builds a figure seen from above at a court point, facing the net: a "Flip" node (scaled for
// handedness and size) holding a "Body" node whose children are the sprite slots "Head",
// "Shirt0R", "Shirt0L", "Shirt1R", "Shirt1L", "GloveR", "GloveL", "Pants0", "Pants1", "ShoeR",
// "ShoeL", "Hair", "Hat", "Back", "Beard", "Racket" and "RacketStroke".
Node* BuildFigure(World& world, Node* parent, const std::string& name, bool facingUp,
                  const FigureLooks& looks);
