// The price display's texts and marks.
#include <gtest/gtest.h>

#include "economy/PriceSlot.h"

// Type and cost decide the mark together. A Currency price of 0 turns into the free mark, but an
// Ad product that also costs 0 keeps its ad mark, and FREE wins over a cost of 40. A shown price
// groups its thousands with a space.
TEST(PriceSlotTest, ShowsExactlyOneMark) {
  struct Case {
    PurchaseType type;
    int32_t cost;
    const char* text;  // checked when the price shows
    bool free, ad, price;
  };
  const Case cases[] = {
      {PurchaseType::Currency, 1200, "1 200 <sprite=0>", false, false, true},
      {PurchaseType::SpecialCurrency, 25, "25 <sprite=1>", false, false, true},
      {PurchaseType::Currency, 0, "", true, false, false},  // a cost of 0 is free
      {PurchaseType::FREE, 40, "", true, false, false},
      {PurchaseType::Ad, 0, "", false, true, false},
  };
  for (const Case& c : cases) {
    PriceSlot slot;
    slot.UpdateSlot("P", c.type, c.cost);
    EXPECT_EQ(slot.freeShown, c.free) << c.cost;
    EXPECT_EQ(slot.adShown, c.ad) << c.cost;
    EXPECT_EQ(slot.priceShown, c.price) << c.cost;
    if (c.price) {
      EXPECT_EQ(slot.priceText, c.text);
    }
  }
}
