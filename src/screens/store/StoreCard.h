#pragma once

#include <string>

#include "platform/engine/Connection.h"

class Node;
class StoreElement;
class UiBadge;
class UiButton;
class UiImage;
class UiLabel;

// One product of the store or the offers drawn from the store's element: its backing, picture
// and amount (or name), the chat lines of a chat pack, the savings and extra-value ribbons, the
// gating timer's count, and the price button (coins, cash, free, or a rewarded ad). A press on
// the card or its price buys the element's product through the store.
class StoreCard {
 public:
  static constexpr float kWidth = 300.0f, kHeight = 400.0f;
  static constexpr float kChatWidth = 456.0f, kChatHeight = 420.0f;

  // Builds a card under a parent, hidden; a chat card is wider with room for its lines.
  static StoreCard Build(Node* parent, const std::string& name, bool chat);

  // Shows an element's product (nullptr hides the card); group and id are kept for the press.
  void Show(const StoreElement* element, const std::string& group);
  // The product shown, or empty.
  const std::string& productId() const { return productId_; }

  Node* node = nullptr;
  UiButton* button = nullptr;
  UiImage* picture = nullptr;
  UiLabel* amount = nullptr;
  UiLabel* name = nullptr;
  UiLabel* lines = nullptr;
  Node* savings = nullptr;
  UiLabel* savingsText = nullptr;
  UiBadge* badge = nullptr;
  UiButton* price = nullptr;
  UiLabel* priceText = nullptr;
  UiButton* info = nullptr;  // a bag's information: what it can hold

 private:
  std::string productId_, group_;
  bool wide_ = false;  // room for a chat pack's lines
  Connection clicked_, priceClicked_, infoClicked_;
};
