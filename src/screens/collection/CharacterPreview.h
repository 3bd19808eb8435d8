#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"

class Node;
class Sprite;

// The player's figure seen from above, dressed in the current line-up: the skin's body parts in
// its colour, the racket in the playing hand (the left one for a left-handed skin), the shoes
// and the grip's ball in the other hand. Redrawn from the collection on every Show.
class CharacterPreview : public Component {
 public:
  // Builds a preview filling its parent (its rectangle's middle is the figure's).
  static CharacterPreview* Build(Node* parent, std::string name);

  // Dresses the figure in the selected skin, racket, shoe and grip.
  void Show();

  // The body part pictures by their slot, in drawing order.
  struct Part {
    std::string slot;  // "Head", "Shirt0R", ..., "Racket", "ShoeL", "Ball"
    std::string part;  // the skin's part it shows ("Head", "Shirt0", ...)
    Sprite* sprite = nullptr;
  };
  std::vector<Part> parts;
  Node* figure = nullptr;  // flipped for a left-handed skin
  int skin = -1;           // the skin shown
  std::string racket;      // the racket picture shown
  std::string shoe;        // the shoe picture shown
};
