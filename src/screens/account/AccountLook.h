#pragma once

#include <string>

class Node;
class UiLabel;
class UiTextField;

// The account screens' shared pieces: a light card with a heading, a text entry on the input
// panel, and a line for what went wrong.
class AccountLook {
 public:
  // A light card placed on the parent's centre, moved by y, with its heading at the top.
  static Node* Card(Node* parent, const std::string& name, float y, float height,
                    const std::string& heading);
  // A text entry across a card at a height from its top, with a placeholder.
  static UiTextField* Field(Node* card, const std::string& name, float fromTop,
                            const std::string& placeholder);
  // A red line of small text for refusals, across a card at a height from its top.
  static UiLabel* Problem(Node* card, const std::string& name, float fromTop);
  // A dark body text across a card at a height from its top.
  static UiLabel* Text(Node* card, const std::string& name, float fromTop, float height,
                       const std::string& text);
};
