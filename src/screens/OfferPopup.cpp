/*
 * Shows the store's offers in a pop-up of up to six product cards, with a line of advice when
 * there are none. Update mirrors the store's offersScreenShown, title and "Offers" group into the
 * widgets, and the pop-up's closed signal carries a close by the player back to the store. OpenFor
 * is the other way in, for play without a store: it fills the same widgets itself, and Update then
 * leaves them alone.
 */
#include "screens/OfferPopup.h"

#include "economy/StoreManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/HallFacts.h"
#include "screens/ScreenLook.h"

namespace {
constexpr float kCardGap = 22.0f;
}  // namespace

OfferPopup* OfferPopup::Build(UiCanvas& canvas) {
  UiPopup* popup = ScreenLook::Popup(canvas, "Offers", {1040, 1420}, "Not enough coins");
  // It follows the store while the pop-up is hidden: it lives on the canvas.
  auto* self = canvas.node()->AddComponent<OfferPopup>();
  self->popup = popup;
  Node* body = popup->panel->Find("Body");
  RectOf(ScreenLook::Icon(body, "Coins", "iconCoin")->node())
      ->Place(UiAnchor::TopLeft, {20, 0}, {140, 140});
  self->missing = ScreenLook::Label(body, "Missing", "", UiStyle::kHeading, Text::Font::Display,
                                    UiStyle::kTextDark);
  RectOf(self->missing->node())->FillWidth(1, 120, -10, 0);
  // The row is shared with the coin icon, which takes 20 to 160 from the left, so the label gives
  // up 180 of its width and moves 80 to the right.
  RectOf(self->missing->node())->anchorMin.x = 0;
  RectOf(self->missing->node())->position.x = 80;
  RectOf(self->missing->node())->size.x = -180;
  self->missing->wrap = false;
  self->text = ScreenLook::Label(body, "Text",
                                 "Win matches in a hall you can pay for, and open your bags: "
                                 "they hold coins too.",
                                 UiStyle::kBody, Text::Font::Body, UiStyle::kTextDark);
  RectOf(self->text->node())->FillWidth(1, 200, -300);
  Node* grid = UiFactory::Box(body, "Grid");
  RectOf(grid)->Place(UiAnchor::Top, {0, -170}, {3 * StoreCard::kWidth + 2 * kCardGap, 840});
  // Cards fill rows of three, and y falls with each row. Card 4, for example, gets column 4 % 3 =
  // 1 and row 4 / 3 = 1, so it sits one card and one gap to the right and one card and one gap
  // down.
  for (int i = 0; i < kCards; ++i) {
    StoreCard card = StoreCard::Build(grid, "Offer" + std::to_string(i), false);
    RectOf(card.node)->position = {static_cast<float>(i % 3) * (StoreCard::kWidth + kCardGap),
                                   -static_cast<float>(i / 3) * (StoreCard::kHeight + kCardGap)};
    self->cards.push_back(std::move(card));
  }
  self->close = ScreenLook::Button(body, "Close", "Close", "Blue");
  self->close->rect()->Place(UiAnchor::BottomLeft, {}, {360, 160});
  self->store = ScreenLook::Button(body, "Store", "Store", "Green");
  self->store->rect()->Place(UiAnchor::BottomRight, {}, {360, 160});
  self->closeClicked_ = self->close->clicked.Connect([popup] { popup->Close(); });
  // The pop-up closes before onStore runs, so the offers do not stay over the store section.
  // onStore is read at the click and can therefore be set after Build.
  self->storeClicked_ = self->store->clicked.Connect([self] {
    self->popup->Close();
    if (self->onStore) self->onStore();
  });
  // Closing must also clear the store's offers screen, or the next Update would still find
  // offersScreenShown set and open the pop-up again. The check on the flag skips the call when the
  // store closed its screen first and Update is only following.
  self->closed_ = popup->closed.Connect([] {
    StoreManager* store = StoreManager::instance;
    if (store && store->offersScreenShown) store->CloseOfferScreen();
  });
  return self;
}

// Meant for when no StoreManager is running: with one whose offers screen is not shown, the next
// Update would close the pop-up again. Every card gets nullptr, so the advice text is turned on
// and the panel shrinks to 900.
void OfferPopup::OpenFor(int missingCoins) {
  missing->SetText("You're missing " + HallFacts::Number(missingCoins) + "<sprite=0>");
  for (StoreCard& card : cards) card.Show(nullptr, "Offers");
  text->node()->SetActive(true);
  if (UiRect* r = RectOf(popup->panel)) r->size.y = 900.0f;
  popup->Open();
}

bool OfferPopup::isOpen() const {
  return popup && popup->isOpen();
}

void OfferPopup::Update() {
  StoreManager* store = StoreManager::instance;
  // Without a store there is nothing to follow, and returning here keeps a pop-up opened by
  // OpenFor on screen.
  if (!store) return;
  if (store->offersScreenShown) {
    missing->SetText(store->offersTitle);
    // The store also offers cash when cash runs short, and the chat packs.
    const bool cash = store->offersTitle.find("<sprite=1>") != std::string::npos ||
                      store->offersTitle == "Cash Offers";
    // Chat packs are tested before cash in the choices of title and icon below; coins are what
    // remains when neither title matches.
    const bool chats = store->offersTitle == "Chat Packs";
    if (Node* t = popup->panel->Find("Ribbon/Title"))
      t->GetComponent<UiLabel>()->SetText(chats  ? "More chats"
                                          : cash ? "Not enough cash"
                                                 : "Not enough coins");
    if (Node* icon = popup->panel->Find("Body/Coins"))
      icon->GetComponent<UiImage>()->sprite()->picture = chats  ? "iconChat"
                                                         : cash ? "iconCash"
                                                                : "iconCoin";
    std::vector<const StoreElement*> shown;
    if (auto found = store->groups.find("Offers"); found != store->groups.end())
      for (const StoreElement& e : found->second)
        if (e.shown && e.product) shown.push_back(&e);
    // Cards past the end of the list get nullptr, which clears what an earlier offer left in them.
    // With two products, cards 0 and 1 are filled and the other four emptied; products beyond the
    // sixth are not shown.
    for (size_t i = 0; i < cards.size(); ++i)
      cards[i].Show(i < shown.size() ? shown[i] : nullptr, "Offers");
    text->SetText(cash ? "Cash comes out of bags, the daily spinner and every new rank."
                       : "Win matches in a hall you can pay for, and open your bags: they "
                         "hold coins too.");
    // The advice and the cards share the same space, so the advice shows only when no product
    // does.
    text->node()->SetActive(shown.empty());
    // Without products to show the pop-up is only as tall as its words.
    if (UiRect* r = RectOf(popup->panel)) r->size.y = shown.empty() ? 900.0f : 1420.0f;
    if (!popup->isOpen()) popup->Open();
  } else if (popup->isOpen()) {
    popup->Close();
  }
}
