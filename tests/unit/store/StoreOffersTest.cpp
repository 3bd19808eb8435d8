// The offers screen's lists and titles, and the waiting screen's coin button.
#include <gtest/gtest.h>

#include "ShopWorld.h"

namespace {
using Ids = std::vector<std::string>;

class StoreOffersTest : public ::testing::Test {
 protected:
  ShopWorld s;
  // Bound to a member of s, so s has to stay declared above it: members are built in the order
  // they are declared.
  StoreManager& store = s.store;
};
}  // namespace

TEST_F(StoreOffersTest, CoinOffersDependOnTheMissingAmountAndTheAdTimer) {
  struct Case {
    // A price is passed as a negative change of the balance: -500 asked with 200 coins in hand
    // leaves 300 missing.
    int32_t asked;
    int64_t adsLeft;
    Ids offers;
  };
  // The missing amounts are 300, 800, 1300 and 300. Coins0 is listed for the first two, drops out
  // at 1300, and drops out at 300 as well once the timer is 0; Coins6 then takes the sixth place.
  const Case cases[] = {
      {-500, 1, {"Coins0", "Coins1", "Coins2", "Coins3", "Coins4", "Coins5"}},
      {-1000, 1, {"Coins0", "Coins1", "Coins2", "Coins3", "Coins4", "Coins5"}},
      {-1500, 1, {"Coins1", "Coins2", "Coins3", "Coins4", "Coins5", "Coins6"}},
      {-500, 0, {"Coins1", "Coins2", "Coins3", "Coins4", "Coins5", "Coins6"}},
  };
  for (const Case& c : cases) {
    s.SetTimer("CoinsAd", c.adsLeft);
    // The expected title below subtracts this same 200, so the two numbers have to change
    // together.
    s.SetCoins(200);
    store.HandleCantAfford(c.asked, "Currency");
    EXPECT_TRUE(store.offersScreenShown);
    EXPECT_EQ(store.ShownIds("Offers"), c.offers) << c.asked << " " << c.adsLeft;
    EXPECT_EQ(store.offersTitle, "You're missing " + std::to_string(-c.asked - 200) + "<sprite=0>");
  }
}

TEST_F(StoreOffersTest, ChatOffersListSixPacksAtMost) {
  store.PressGetMoreChats();
  EXPECT_EQ(store.offersTitle, "Chat Packs");
  EXPECT_EQ(store.ShownIds("Offers"),
            (Ids{"ChatPack1", "ChatPack2", "ChatPack3", "ChatPack4", "ChatPack5", "ChatPack6"}));
  // With the first six in the purchase history, a second press on the same store lists just the
  // two packs that are left.
  for (int i = 1; i <= 6; ++i) store.AddPurchaseHistory("ChatPack" + std::to_string(i));
  store.PressGetMoreChats();
  EXPECT_EQ(store.ShownIds("Offers"), (Ids{"ChatPack7", "ChatPack8"}));
  // Two bought among the first six leave room for one of the last two.
  ShopWorld other;
  // With ChatPack2 bought, the other five of the first six move up and ChatPack7 fills the sixth
  // place, while ChatPack8 is still left out.
  other.store.AddPurchaseHistory("ChatPack2");
  other.store.PressGetMoreChats();
  EXPECT_EQ(other.store.ShownIds("Offers"),
            (Ids{"ChatPack1", "ChatPack3", "ChatPack4", "ChatPack5", "ChatPack6", "ChatPack7"}));
}

TEST_F(StoreOffersTest, BrowsingHasATitleWithoutMissingAmount) {
  // An amount of 0 means nothing is missing, so the title comes from the currency alone.
  store.OpenOffersScreen("SpecialCurrency", 0);
  EXPECT_EQ(store.offersTitle, "Cash Offers");
  store.OpenOffersScreen("Currency", 0);
  EXPECT_EQ(store.offersTitle, "Coin Offers");
  store.CloseOfferScreen();
  EXPECT_FALSE(store.offersScreenShown);
}

TEST_F(StoreOffersTest, LobbyCoinButton) {
  // The one entry fee the balance is held against; fee below has to equal it, as the test checks
  // both sides of that limit: 300 coins hide the button, 299 show it.
  s.w.game.data->entryFees = {300};
  const int fee = 300;
  s.SetCoins(fee);
  store.HideShowGetMoreCoinsButtonLobby(true);
  EXPECT_FALSE(store.getMoreCoinsLobbyShown);
  s.SetCoins(fee - 1);
  s.SetTimer("CoinsAd", 1);
  store.HideShowGetMoreCoinsButtonLobby(true);
  EXPECT_TRUE(store.getMoreCoinsLobbyShown);
  EXPECT_EQ(store.getMoreCoinsLobbyLabel, "Free");
  s.SetTimer("CoinsAd", 0);
  // The label is read after another call, since that call is what picks it: "Free" with the timer
  // at 1, "Get" with it at 0.
  store.HideShowGetMoreCoinsButtonLobby(true);
  EXPECT_EQ(store.getMoreCoinsLobbyLabel, "Get");
  store.PressGetMoreCoinsFromLobby();
  EXPECT_FALSE(store.getMoreCoinsLobbyShown);
}
