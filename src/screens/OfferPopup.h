#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"
#include "screens/store/StoreCard.h"

class UiButton;
class UiCanvas;
class UiLabel;
class UiPopup;

// The offers when coins or cash run short (a refused entry fee or purchase) or the player asks
// for more: the store's offers screen with its title (how much is missing) and its products to
// buy at once, the way to the store and a close button. It follows the store's offers screen,
// and closing it closes the store's too; without a store it is opened with the coins missing
// and says how to get more.
class OfferPopup : public Behaviour {
 public:
  static constexpr int kCards = 6;

  static OfferPopup* Build(UiCanvas& canvas);

  // Opens the offers for coins missing, without a store.
  void OpenFor(int missingCoins);
  bool isOpen() const;

  std::function<void()> onStore;  // the store button: the menu goes to the store

  UiPopup* popup = nullptr;
  UiLabel* missing = nullptr;
  UiLabel* text = nullptr;
  UiButton* store = nullptr;
  UiButton* close = nullptr;
  std::vector<StoreCard> cards;

  void Update() override;

 private:
  Connection storeClicked_;
  Connection closeClicked_;
  Connection closed_;
};
