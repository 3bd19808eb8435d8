/*
 * Builds a row of bag slots once, then refreshes them from BagsManager by polling in Update. The
 * manager's state string for a slot decides its icons, text, colour and motion; presses go out
 * through onPressed with the slot's index.
 */
#include "screens/BagSlotRow.h"

#include <cmath>
#include <string>

#include "economy/BagsManager.h"
#include "game/TimeText.h"
#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"

BagSlotRow* BagSlotRow::Build(Node* parent) {
  Node* n = parent->CreateChild("BagSlots");
  n->AddComponent<UiRect>()->Place(UiAnchor::Bottom, {}, {936, 230});
  auto* row = n->AddComponent<BagSlotRow>();
  constexpr float kWidth = 216, kGap = 24;
  for (int i = 0; i < kSlots; ++i) {
    Node* slot = n->CreateChild("Slot" + std::to_string(i));
    // Subtracting 1.5 centres four slots: x is -360, -120, 120 and 360. With half a slot, 108, on
    // either side they span the row's 936 units.
    const float x = (kWidth + kGap) * (static_cast<float>(i) - 1.5f);
    slot->AddComponent<UiRect>()->Place(UiAnchor::Center, {x, 0}, {kWidth, 230});
    slot->AddComponent<DrawGroup>();
    auto* button = slot->AddComponent<UiButton>();
    Node* body = UiFactory::Box(slot, "Body");
    button->body = body;
    ScreenLook::Panel(body, "Frame", "panelSlot");
    Slot& s = row->slots[static_cast<size_t>(i)];
    s.button = button;
    s.bag = ScreenLook::Icon(body, "Bag", "iconBag")->node();
    RectOf(s.bag)->Place(UiAnchor::Center, {0, 24}, {140, 140});
    s.timerIcon = ScreenLook::Icon(body, "TimerIcon", "iconTimer")->node();
    RectOf(s.timerIcon)->Place(UiAnchor::TopLeft, {14, -12}, {52, 52});
    s.state = ScreenLook::Label(body, "State", "", UiStyle::kSmall);
    RectOf(s.state->node())->FillWidth(0, 50, 16, 10);
    s.state->wrap = false;
    // Captures i by value because the loop variable is gone when a click comes. onPressed is read
    // at the click, so it may be set after Build.
    row->pressed_[static_cast<size_t>(i)] = button->clicked.Connect([row, i] {
      if (row->onPressed) row->onPressed(i);
    });
  }
  return row;
}

bool BagSlotRow::HoldsBag(int slot) const {
  if (slot < 0 || slot >= kSlots) return false;
  const Slot& s = slots[static_cast<size_t>(slot)];
  // Reads the icon's visibility, which Update sets, so the answer is as of the last Update rather
  // than the manager's state right now.
  return s.bag && s.bag->activeSelf();
}

void BagSlotRow::Update() {
  clock_ += deltaTime();
  BagsManager* bags = BagsManager::instance;
  for (int i = 0; i < kSlots; ++i) {
    Slot& s = slots[static_cast<size_t>(i)];
    // A missing manager counts as "Empty". The continue below then skips the rest of the loop
    // body, which uses bags without a null test.
    const std::string state = bags ? bags->GetBagState(i) : std::string("Empty");
    const bool holds = state != "Empty";
    s.bag->SetActive(holds);
    s.timerIcon->SetActive(state == "Progress");
    if (auto* group = s.button->node()->GetComponent<DrawGroup>())
      group->alpha = holds ? 1.0f : 0.7f;
    if (!holds) {
      s.state->SetText("Empty");
      if (auto* t = s.state->node()->GetComponent<Text>()) t->color = UiStyle::kPale;
      continue;
    }
    if (auto* sprite = s.bag->GetComponent<Sprite>())
      sprite->color = ScreenLook::BagTint(bags->GetBagTier(i));
    Color colour = Color::White();
    std::string text;
    float bob = 0.0f;
    if (state == "Ready") {
      text = "Ready!";
      colour = UiStyle::kYellow;
      // Swings 8 units either way, about once every 1.26 seconds (2π / 5), so a ready bag moves
      // between y 16 and 32.
      bob = 8.0f * std::sin(clock_ * 5.0f);
    } else if (state == "Progress") {
      text = timetext::FloatIntoTime(
          static_cast<float>(bags->GetTimeLeft("BagSlot_" + std::to_string(i))), true);
    } else {
      // Catches every state other than "Empty", "Ready" and "Progress", so a newly added state
      // would show this text too.
      text = "Tap to start";
      colour = UiStyle::kPale;
    }
    s.state->SetText(text);
    if (auto* t = s.state->node()->GetComponent<Text>()) t->color = colour;
    // Written for every held bag, not just a ready one, so a bag that stops bobbing returns to 24,
    // the height Build gave it.
    RectOf(s.bag)->position.y = 24 + bob;
  }
}
