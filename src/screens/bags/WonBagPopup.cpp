/*
 * Shows the four bag slots after a match for as long as BagsManager keeps endGameBagPopUpShown
 * set. Build makes the slots once; Update then opens or closes the popup, reads each slot's image
 * state from the manager and scales the bag that is marked as animating. Nothing flows back to the
 * manager, as the popup has no buttons or close handler of its own.
 */
#include "screens/bags/WonBagPopup.h"

#include <cmath>
#include <string>

#include "economy/BagsManager.h"
#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"

WonBagPopup* WonBagPopup::Build(UiCanvas& canvas) {
  UiPopup* popup = ScreenLook::Popup(canvas, "WonBag", {980, 560}, "Bag won!");
  // Back must not close it: the manager would not hear of it, and Update would open the popup
  // again while the flag is set.
  popup->closeOnBack = false;
  popup->dimAlpha = 0.45f;
  auto* self = canvas.node()->AddComponent<WonBagPopup>();
  self->popup = popup;
  Node* body = popup->panel->Find("Body");
  self->name =
      ScreenLook::Label(body, "Name", "", UiStyle::kBody, Text::Font::Display, UiStyle::kTextDark);
  RectOf(self->name->node())->FillWidth(1, 70, -10);
  self->name->wrap = false;
  for (size_t i = 0; i < self->slots.size(); ++i) {
    Slot& s = self->slots[i];
    // Gives -324, -108, 108 and 324. The step of 216 leaves 20 units between slots 196 wide.
    const float x = (static_cast<float>(i) - 1.5f) * 216;
    s.node = ScreenLook::Panel(body, "Slot" + std::to_string(i), "panelSlot")->node();
    RectOf(s.node)->Place(UiAnchor::Bottom, {x, 10}, {196, 230});
    s.node->AddComponent<DrawGroup>();
    s.bag = ScreenLook::Icon(s.node, "Bag", "iconBag");
    RectOf(s.bag->node())->Place(UiAnchor::Center, {0, 6}, {140, 140});
    s.empty = ScreenLook::Label(s.node, "Empty", "Empty", UiStyle::kSmall);
    RectOf(s.empty->node())->Fill(10, 10, 10, 10);
  }
  return self;
}

bool WonBagPopup::isOpen() const {
  return popup && popup->isOpen();
}

void WonBagPopup::Update() {
  BagsManager* bags = BagsManager::instance;
  if (!bags) return;
  if (!bags->endGameBagPopUpShown) {
    // It goes at once: the results' buttons come with it going and take the next tap.
    if (popup->isOpen()) {
      popup->Close();
      popup->node()->SetActive(false);
    }
    return;
  }
  if (!popup->isOpen()) {
    popup->Open();
    // Restarts the drop-in, which is timed from the moment of opening.
    clock_ = 0.0f;
  }
  clock_ += deltaTime();
  name->SetText(bags->BagOf(bags->endGameBagTier).name + " is in your slots");
  for (size_t i = 0; i < slots.size(); ++i) {
    // Slot i reads image i, so the manager needs an image for each of the four slots.
    const BagsManager::EndGameSlotImage& image = bags->endGameSlotImages[i];
    Slot& s = slots[i];
    // The bag and the "Empty" label share the slot and are never shown together. An empty slot
    // needs no tint or scale, so the loop moves on after this.
    const bool holds = !image.emptyMark;
    s.bag->node()->SetActive(holds);
    s.empty->node()->SetActive(!holds);
    if (auto* group = s.node->GetComponent<DrawGroup>()) group->alpha = holds ? 1.0f : 0.6f;
    if (!holds) continue;
    s.bag->sprite()->color =
        ScreenLook::BagTint(bags->GetBagTier(static_cast<int>(i))).WithAlpha(image.alpha);
    // The bag just won drops in and swells.
    const float grow = image.animationPlaying
                           ? std::min(clock_ / 0.3f, 1.0f) * (1.0f + 0.08f * std::sin(clock_ * 6))
                           : 1.0f;
    // The scale climbs during the first 0.3 seconds, reaching about 0.53 at 0.15, and then swings
    // between 0.92 and 1.08. Bags that are not animating stay at 1.
    s.bag->node()->localScale = {grow, grow};
  }
}
