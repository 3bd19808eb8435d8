#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Connection.h"

class UiButton;
class UiCanvas;
class UiLabel;
class UiPopup;

// The offers when coins run short (a refused entry fee): how many coins are missing, the way to
// the store (whose coin packs are still to come) and a close button. It follows the store's
// offers screen while that is open, and closing it closes the store's too; without a store it is
// opened with the coins missing.
class OfferPopup : public Behaviour {
 public:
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

  void Update() override;

 private:
  Connection storeClicked_;
  Connection closeClicked_;
  Connection closed_;
};
