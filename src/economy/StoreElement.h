#pragma once

#include <array>
#include <string>
#include <vector>

#include "economy/PriceSlot.h"
#include "economy/StoreProduct.h"
#include "platform/engine/Color.h"

// One product element of a store section or the offers screen, as the screen draws it.
class StoreElement {
 public:
  // The element was pressed: buys its product when it shows as available.
  void BuyThisElement();

  // A picture and amount at one of the content positions (0, 2, 4; 1 and 3 are separators).
  struct Content {
    bool shown = false;
    std::string picture;
    std::string amountText;
    Color amountColor = Color::White();
  };

  bool shown = false;
  const StoreProduct* product = nullptr;
  bool available = false;
  std::string badgeText;  // the gating timer's amount, when shown
  std::string slotSprite;
  Color slotColor = Color::White();
  // A single item's picture (fitted into the product's size limit when the art draws it).
  std::string picture;
  std::string amountText;
  Color amountColor = Color::White();
  std::array<Content, 5> contents{};
  std::vector<std::string> chatLines;
  bool nameShown = false, amountShown = false, descriptionShown = false;
  std::string nameText, descriptionText;
  std::string savingsText, timesValueText;
  PriceSlot price;
};
