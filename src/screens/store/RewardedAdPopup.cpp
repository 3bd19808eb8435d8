#include "screens/store/RewardedAdPopup.h"

#include <cmath>
#include <string>

#include "economy/StoreManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"
#include "services/AdsManager.h"

namespace {
// What a rewarded product gives, as the notice says it.
std::string RewardOf(const StoreManager& store, const std::string& id) {
  // These two ids are answered before the product lookup, so they need no product in the store.
  if (id == "AdSpinner") return "a spin of the wheel";
  if (id == "BagTimerSkip") return "a shorter wait for your bag";
  const StoreProduct* product = store.GetProductWithId(id);
  // Only the first item describes the product. An amount of 50 with the type "Currency" reads "50
  // <sprite=0>", and a type beginning with "Bag" reads "a bag" whatever follows.
  if (!product || product->items.empty()) return "a reward";
  const ProductItem& item = product->items[0];
  if (item.itemType == "Currency") return std::to_string(item.itemAmount) + " <sprite=0>";
  if (item.itemType == "SpecialCurrency") return std::to_string(item.itemAmount) + " <sprite=1>";
  if (item.itemType.rfind("Bag", 0) == 0) return "a bag";
  return product->name;
}
}  // namespace

RewardedAdPopup* RewardedAdPopup::Build(UiCanvas& canvas) {
  UiPopup* popup = ScreenLook::Popup(canvas, "RewardedAd", {900, 860}, "Free reward");
  auto* self = canvas.node()->AddComponent<RewardedAdPopup>();
  self->popup = popup;
  Node* body = popup->panel->Find("Body");
  RectOf(ScreenLook::Icon(body, "Icon", "iconPlay")->node())
      ->Place(UiAnchor::Top, {0, 0}, {200, 200});
  self->text =
      ScreenLook::Label(body, "Text", "", UiStyle::kBody, Text::Font::Body, UiStyle::kTextDark);
  RectOf(self->text->node())->FillWidth(1, 200, -230);
  self->decline = ScreenLook::Button(body, "Decline", "No thanks", "Blue");
  self->decline->rect()->Place(UiAnchor::BottomLeft, {}, {360, 160});
  self->watch = ScreenLook::Button(body, "Watch", "Watch", "Green");
  self->watch->rect()->Place(UiAnchor::BottomRight, {}, {360, 160});
  self->watchClicked_ = self->watch->clicked.Connect([] {
    if (StoreManager* store = StoreManager::instance) store->RewardedAdInfoAgree();
  });
  self->declineClicked_ = self->decline->clicked.Connect([popup] { popup->Close(); });
  // Runs for the back key and No thanks alike. Update also closes the pop-up once the store has
  // lowered its flag, and the flag test keeps that close from being reported as a refusal.
  self->closed_ = popup->closed.Connect([] {
    StoreManager* store = StoreManager::instance;
    if (store && store->rewardedAdInfoShown) store->RewardedAdInfoDisagree();
  });

  // While the ad plays.
  UiPopup* playing = UiFactory::Popup(canvas, "AdPlaying", {1080, 1920}, "");
  // The back key must not dismiss this screen; Update closes it when the store stops watching.
  playing->closeOnBack = false;
  playing->dimAlpha = 0.97f;
  RectOf(playing->panel)->Fill();
  playing->panel->GetComponent<Sprite>()->picture.clear();
  if (Node* old = playing->panel->Find("Title")) old->SetActive(false);
  self->playingScreen = playing;
  Node* back = UiFactory::Box(playing->panel, "Backdrop");
  // Negative insets push the backdrop 400 units past each edge of the panel, to cover canvases
  // larger than 1080 by 1920.
  RectOf(back)->Fill(-400, -400, -400, -400);
  UiFactory::AddPicture(back, "uiSolid", UiStyle::kNavyDark, true);
  RectOf(ScreenLook::Icon(playing->panel, "Icon", "iconPlay")->node())
      ->Place(UiAnchor::Center, {0, 220}, {260, 260});
  self->playingText = ScreenLook::Label(playing->panel, "Text", "Ad playing", UiStyle::kHeading);
  RectOf(self->playingText->node())->Place(UiAnchor::Center, {0, -20}, {900, 100});
  UiLabel* after = ScreenLook::Label(playing->panel, "After", "Your reward comes after it",
                                     UiStyle::kBody, Text::Font::Body, UiStyle::kPale);
  RectOf(after->node())->Place(UiAnchor::Center, {0, -110}, {900, 70});
  return self;
}

bool RewardedAdPopup::isOpen() const {
  return popup && popup->isOpen();
}

bool RewardedAdPopup::playing() const {
  return playingScreen && playingScreen->isOpen();
}

void RewardedAdPopup::Update() {
  StoreManager* store = StoreManager::instance;
  if (!store) return;
  if (store->rewardedAdInfoShown) {
    // The text is set again each frame, so a change of rewardedAdInfoId shows while the notice is
    // already open.
    text->SetText("Watch a short ad to get " + RewardOf(*store, store->rewardedAdInfoId) + "?");
    if (!popup->isOpen()) popup->Open();
  } else if (popup->isOpen()) {
    popup->Close();
  }
  // The game's ad screen shows the ad when there is one; this one stands in without it.
  const bool adOn = store->currentlyWatchingAdFor != "None" && !AdsManager::instance;
  if (adOn) {
    clock_ += deltaTime();
    // The alpha swings between 0.4 and 1.0 around 0.7, one full pulse taking 2π / 4, about 1.6
    // seconds.
    if (auto* t = playingText->node()->GetComponent<Text>())
      t->color.a = 0.7f + 0.3f * std::sin(clock_ * 4.0f);
    if (!playingScreen->isOpen()) playingScreen->Open();
  } else if (playingScreen->isOpen()) {
    playingScreen->Close();
    // The next ad starts its pulse from the middle alpha again.
    clock_ = 0.0f;
  }
}
