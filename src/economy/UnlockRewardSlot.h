#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Color.h"

class Node;

// One reward card of the unlock screen (and of the tournament results): the reward's picture,
// its word and amount, the "new" tag and shimmers, and the card's animation state.
class UnlockRewardSlot {
 public:
  // Fills the card from a reward text ("Currency_300", "Avatar_2", "Hall_1") and credits amount
  // rewards (coins, cash) at once, with source as where the amount flies from; a card shown again
  // for a reward already paid (credit false) only draws it.
  void Spawn(std::string_view reward, Node* source = nullptr, bool credit = true);

  std::string itemImage;  // the picture shown, fitted into 200 x 175
  std::string typeText;   // the reward's word, such as "coins"
  std::string amountText;
  Color amountColor = Color::White();
  bool newTag = false;
  bool shimmers = false;
  bool shown = false;        // the card is visible on the screen
  std::string slotImage;     // the card's backing picture
  std::string rewardString;  // the reward's type word, such as "Currency"
  int slotAnim = 0;          // the card animation's "State": 0 hidden, 1 revealed
};
