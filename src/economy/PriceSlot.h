#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "economy/PurchaseType.h"

// The price display of a product, an upgrade or a bag opening: exactly one of the free mark,
// the ad mark or the price text shows.
class PriceSlot {
 public:
  // Shows the price of a product: free, an ad, or the cost in coins or cash (a cost of 0 is free).
  void UpdateSlot(std::string_view productId, PurchaseType purchaseType, int32_t purchaseCost);

  // The product the display was last updated for.
  std::string productId;
  // The price text ("1 200 <sprite=0>") and which mark shows.
  std::string priceText;
  bool freeShown = false;
  bool adShown = false;
  bool priceShown = false;
  // Hidden displays (the spinner with no spin left) show nothing.
  bool shown = true;
};
