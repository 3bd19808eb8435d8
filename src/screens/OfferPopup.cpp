#include "screens/OfferPopup.h"

#include "economy/StoreManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/HallFacts.h"
#include "screens/ScreenLook.h"

OfferPopup* OfferPopup::Build(UiCanvas& canvas) {
  UiPopup* popup = ScreenLook::Popup(canvas, "Offers", {900, 980}, "Not enough coins");
  // It follows the store while the pop-up is hidden: it lives on the canvas.
  auto* self = canvas.node()->AddComponent<OfferPopup>();
  self->popup = popup;
  Node* body = popup->panel->Find("Body");
  RectOf(ScreenLook::Icon(body, "Coins", "iconCoin")->node())
      ->Place(UiAnchor::Top, {0, 0}, {220, 220});
  self->missing = ScreenLook::Label(body, "Missing", "", UiStyle::kHeading, Text::Font::Display,
                                    UiStyle::kTextDark);
  RectOf(self->missing->node())->FillWidth(1, 100, -240);
  self->missing->wrap = false;
  self->text = ScreenLook::Label(body, "Text",
                                 "Coin packs are coming to the store soon. Until then, win "
                                 "matches in a hall you can pay for.",
                                 UiStyle::kBody, Text::Font::Body, UiStyle::kTextDark);
  RectOf(self->text->node())->FillWidth(1, 200, -350);
  self->close = ScreenLook::Button(body, "Close", "Close", "Blue");
  self->close->rect()->Place(UiAnchor::BottomLeft, {}, {360, 160});
  self->store = ScreenLook::Button(body, "Store", "Store", "Green");
  self->store->rect()->Place(UiAnchor::BottomRight, {}, {360, 160});
  self->closeClicked_ = self->close->clicked.Connect([popup] { popup->Close(); });
  self->storeClicked_ = self->store->clicked.Connect([self] {
    self->popup->Close();
    if (self->onStore) self->onStore();
  });
  self->closed_ = popup->closed.Connect([] {
    StoreManager* store = StoreManager::instance;
    if (store && store->offersScreenShown) store->CloseOfferScreen();
  });
  return self;
}

void OfferPopup::OpenFor(int missingCoins) {
  missing->SetText("You're missing " + HallFacts::Number(missingCoins) + "<sprite=0>");
  popup->Open();
}

bool OfferPopup::isOpen() const {
  return popup && popup->isOpen();
}

void OfferPopup::Update() {
  StoreManager* store = StoreManager::instance;
  if (!store) return;
  if (store->offersScreenShown) {
    missing->SetText(store->offersTitle);
    // The store also offers cash when cash runs short.
    const bool cash = store->offersTitle.find("<sprite=1>") != std::string::npos;
    if (Node* t = popup->panel->Find("Ribbon/Title"))
      t->GetComponent<UiLabel>()->SetText(cash ? "Not enough cash" : "Not enough coins");
    if (Node* icon = popup->panel->Find("Body/Coins"))
      icon->GetComponent<UiImage>()->sprite()->picture = cash ? "iconCash" : "iconCoin";
    if (!popup->isOpen()) popup->Open();
  } else if (popup->isOpen()) {
    popup->Close();
  }
}
