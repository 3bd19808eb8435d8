#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "economy/PurchaseType.h"
#include "platform/engine/Color.h"

// One thing a product credits: its type word ("Currency", "Bag2", "Chat" …) and amount.
struct ProductItem {
  std::string itemType;
  int32_t itemAmount = 0;
  std::string productSprite;
};

// A product of the store, as authored with the game's assets.
struct StoreProduct {
  std::string id;
  std::string name;
  bool singleItem = false;
  bool multipleItems = false;
  bool chatPack = false;
  bool displayName = false;
  std::string description;
  bool displayDesc = false;
  std::string productSprite;
  std::array<float, 2> customSizeLimit{0.0f, 0.0f};
  std::string slotSprite;
  Color slotColor = Color::FromBytes(0, 0, 0, 0);
  Color customAmountColor = Color::FromBytes(0, 0, 0, 0);
  PurchaseType purchaseType = PurchaseType::FREE;
  int32_t purchaseCost = 0;
  int32_t savingsPercentage = 0;
  int32_t timesValue = 0;
  std::string attachedTimerType;
  bool oneTimePurchase = false;
  bool showNotiBallAmount = false;
  std::vector<ProductItem> items;
};
