/*
 * Turns a product's payment type and cost into a price text and three flags, of which at most one
 * is set.
 */
#include "economy/PriceSlot.h"

#include "game/UtilitiesManager.h"

void PriceSlot::UpdateSlot(std::string_view id, PurchaseType purchaseType, int32_t purchaseCost) {
  productId = std::string(id);
  PurchaseType shownType = purchaseType;
  if (purchaseType == PurchaseType::Currency || purchaseType == PurchaseType::SpecialCurrency) {
    const char* symbolType =
        purchaseType == PurchaseType::Currency ? "Currency" : "SpecialCurrency";
    priceText = UtilitiesManager::HandleBigNumbers(purchaseCost, false) + " " +
                UtilitiesManager::GetSymbolToText(symbolType);
    // Changes only which mark shows: the text above is still written. Free and ad products leave
    // the previous priceText in place, hidden because priceShown is false.
    if (purchaseCost == 0) shownType = PurchaseType::FREE;
  }
  freeShown = shownType == PurchaseType::FREE;
  adShown = shownType == PurchaseType::Ad;
  priceShown = shownType == PurchaseType::Currency || shownType == PurchaseType::SpecialCurrency;
}
