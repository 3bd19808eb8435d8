/*
 * Lays out the bag popup once in Build and then keeps it in step with BagsManager from Update. The
 * manager owns the state: Update opens or closes the popup to match bagInfoScreenShown, and Draw
 * copies the tier, rarities, button flags and texts into the widgets while it is shown. The button
 * handlers change no widget themselves; apart from the close button they call the manager, and the
 * result appears at a later Update. A close that starts in the popup is passed back to the manager
 * through the popup's closed signal.
 */
#include "screens/bags/BagInfoPopup.h"

#include <string>

#include "economy/BagsManager.h"
#include "game/TimeText.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"
#include "screens/bags/BagArt.h"

namespace {
constexpr float kCardWidth = 150, kCardGap = 16;
}  // namespace

BagInfoPopup* BagInfoPopup::Build(UiCanvas& canvas) {
  UiPopup* popup = ScreenLook::Popup(canvas, "BagInfo", {940, 1420}, "Bag");
  auto* self = canvas.node()->AddComponent<BagInfoPopup>();
  self->popup = popup;
  Node* body = popup->panel->Find("Body");

  self->close = ScreenLook::RoundButton(popup->panel, "Close", "iconClose", true);
  self->close->rect()->Place(UiAnchor::TopRight, {10, 40}, {130, 130});
  self->bag = ScreenLook::Icon(body, "Bag", "iconBag");
  RectOf(self->bag->node())->Place(UiAnchor::Top, {0, -10}, {320, 320});
  self->name = ScreenLook::Label(body, "Name", "", UiStyle::kHeading, Text::Font::Display,
                                 UiStyle::kTextDark);
  RectOf(self->name->node())->FillWidth(1, 90, -345);
  self->name->wrap = false;

  UiLabel* can = ScreenLook::Label(body, "CanGive", "Can hold", UiStyle::kSmall, Text::Font::Body,
                                   UiStyle::kTextDark);
  RectOf(can->node())->FillWidth(1, 50, -440);
  for (size_t i = 0; i < kRarityCards; ++i) {
    RarityCard& c = self->rarities[i];
    // Five cards step by 166 around the middle one: -332, -166, 0, 166, 332. Draw moves them again
    // when fewer are shown.
    const float x = (static_cast<float>(i) - 2.0f) * (kCardWidth + kCardGap);
    c.node = ScreenLook::Panel(body, "Rarity" + std::to_string(i), "rarityRare")->node();
    RectOf(c.node)->Place(UiAnchor::Top, {x, -500}, {kCardWidth, 190});
    c.word = ScreenLook::Label(c.node, "Word", "", UiStyle::kSmall);
    RectOf(c.word->node())->FillWidth(0, 50, 24, 8);
    c.word->wrap = false;
    c.word->minSize = 24;
    UiImage* star = ScreenLook::Icon(c.node, "Star", "iconStar");
    RectOf(star->node())->Place(UiAnchor::Top, {0, -28}, {80, 80});
  }

  self->time =
      ScreenLook::Label(body, "Time", "", UiStyle::kBody, Text::Font::Display, UiStyle::kTextDark);
  RectOf(self->time->node())->FillWidth(1, 70, -730);
  self->time->wrap = false;

  self->start = ScreenLook::Button(body, "Start", "Start opening", "Green");
  // Start and Reduce occupy the same place, so the manager should show at most one of them at a
  // time; Draw follows its flags without checking.
  self->start->rect()->Place(UiAnchor::Bottom, {0, 190}, {620, 160});
  self->reduce = ScreenLook::Button(body, "Reduce", "Reduce", "Blue");
  self->reduce->rect()->Place(UiAnchor::Bottom, {0, 190}, {620, 160});
  self->openNow = ScreenLook::Button(body, "OpenNow", "Open now", "Green");
  self->openNow->rect()->Place(UiAnchor::Bottom, {0, 10}, {620, 160});

  self->startHint = ScreenLook::Panel(body, "StartHint", "toastPill")->node();
  RectOf(self->startHint)->Place(UiAnchor::Bottom, {0, 370}, {560, 80});
  UiLabel* hint = ScreenLook::Label(self->startHint, "Text", "Start it now, open it later!",
                                    UiStyle::kSmall, Text::Font::Display, UiStyle::kYellow);
  RectOf(hint->node())->Fill(24, 4, 24, 4);
  hint->wrap = false;

  // The handlers look the manager up at the click and not at Build, so a click with no manager
  // does nothing.
  self->startClicked_ = self->start->clicked.Connect([] {
    if (BagsManager* bags = BagsManager::instance) bags->StartProgressingBag();
  });
  self->openClicked_ = self->openNow->clicked.Connect([] {
    if (BagsManager* bags = BagsManager::instance) bags->PremiumOpen();
  });
  self->reduceClicked_ = self->reduce->clicked.Connect([] {
    if (BagsManager* bags = BagsManager::instance) bags->ReduceTime();
  });
  // Only the popup is closed here; the closed handler below then tells the manager. Without that
  // second step bagInfoScreenShown would stay set and the next Update would open the popup again.
  self->closeClicked_ = self->close->clicked.Connect([popup] { popup->Close(); });
  self->closed_ = popup->closed.Connect([] {
    BagsManager* bags = BagsManager::instance;
    // The flag is tested because Update also closes the popup after the manager has dropped it,
    // and then there is nothing left to close.
    if (bags && bags->bagInfoScreenShown) bags->CloseBagInfoScreen();
  });
  return self;
}

bool BagInfoPopup::isOpen() const {
  return popup && popup->isOpen();
}

// Needs a live manager and a built popup; Update checks the manager before calling.
void BagInfoPopup::Draw() {
  BagsManager& bags = *BagsManager::instance;
  const int tier = bags.bagInfoTier;
  bag->sprite()->color = ScreenLook::BagTint(tier);
  // A name set by the manager wins; the tier's general name fills in when it is empty.
  name->SetText(bags.bagInfoName.empty() ? ScreenLook::BagName(tier) : bags.bagInfoName);
  if (Node* t = popup->panel->Find("Ribbon/Title")) t->GetComponent<UiLabel>()->SetText("Bag");

  // The rarities it can give, centred on the shown ones.
  int count = 0;
  // A negative entry marks an unused place. The shown cards are counted first because the centring
  // below needs the total.
  for (int r : bags.possibleRarityCards) count += r >= 0 ? 1 : 0;
  int k = 0;
  for (size_t i = 0; i < kRarityCards; ++i) {
    const int rarity = bags.possibleRarityCards[i];
    RarityCard& c = rarities[i];
    c.node->SetActive(rarity >= 0);
    if (rarity < 0) continue;
    // k counts only the shown cards, so an unused entry between two others leaves no hole. Three
    // cards land at -166, 0 and 166, two at -83 and 83.
    const float x = (static_cast<float>(k++) - (static_cast<float>(count) - 1) * 0.5f) *
                    (kCardWidth + kCardGap);
    RectOf(c.node)->position.x = x;
    if (auto* sprite = c.node->GetComponent<Sprite>()) {
      sprite->picture = BagArt::RarityPanel(rarity);
      sprite->color = BagArt::RarityTint(rarity);
    }
    c.word->SetText(BagArt::RarityWord(rarity));
  }

  start->node()->SetActive(bags.startButtonShown);
  startHint->SetActive(bags.startButtonShown && bags.startGuideHandShown);
  reduce->node()->SetActive(bags.reduceButtonShown);
  openNow->node()->SetActive(bags.openNowButtonShown);
  // Three cases: a running timer gives the countdown, no timer and no open-now button means a
  // bought bag, and otherwise the bag is waiting and its opening time is shown.
  if (bags.infoTimerShown) {
    time->SetText("Ready in " +
                  timetext::FloatIntoTime(static_cast<float>(bags.GetTimeLeft("BagSlot")), true));
  } else if (!bags.openNowButtonShown) {
    time->SetText("Bought bags open at once");
  } else {
    time->SetText(bags.openingTimeText);
  }
  if (bags.openNowButtonShown) {
    // The manager refreshes the price first, so the label gets this frame's value. The reduce
    // button below follows the same order.
    bags.UpdatePremiumPrice();
    ScreenLook::LabelOf(openNow)->SetText("Open now  <sprite=1> " +
                                          std::to_string(bags.premiumPrice));
  }
  if (bags.reduceButtonShown) {
    bags.UpdateReduceButton();
    ScreenLook::LabelOf(reduce)->SetText(bags.reduceButtonText + "  (ad)");
  }
}

// The manager's flag decides in both directions, so opening or closing the screen elsewhere needs
// only that flag.
void BagInfoPopup::Update() {
  BagsManager* bags = BagsManager::instance;
  if (!bags) return;
  if (bags->bagInfoScreenShown) {
    if (!popup->isOpen()) popup->Open();
    Draw();
  } else if (popup->isOpen()) {
    popup->Close();
  }
}
