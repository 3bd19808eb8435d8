/*
 * Builds one hidden toast and keeps it in step with text written from outside. Update copies a
 * changed message to the visible label and eases the toast in, with age_ as the clock for both
 * fade and growth.
 */
#include "screens/Toast.h"

#include <algorithm>

#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"

namespace {
constexpr float kBelowTop = 210.0f;  // clear of the top bar
constexpr Vec2 kSize{900.0f, 150.0f};
}  // namespace

Toast* Toast::Build(UiCanvas& canvas) {
  Node* holder = canvas.popups()->CreateChild("Toast");
  holder->AddComponent<UiRect>()->Place(UiAnchor::Top, {0, -kBelowTop}, kSize);
  holder->AddComponent<DrawGroup>()->layer = 2;
  auto* toast = holder->AddComponent<Toast>();
  toast->canvas = &canvas;
  Node* panel = ScreenLook::Panel(holder, "Panel", "toastPill")->node();
  RectOf(UiFactory::Image(panel, "Icon", "iconInfo", 1.0f)->node())
      ->Place(UiAnchor::Left, {26, 0}, {92, 92});
  // The controller's text: written, never drawn (its colour is clear); the label draws it.
  Node* source = panel->CreateChild("Message");
  toast->message = source->AddComponent<Text>();
  toast->message->color = Color::Clear();
  toast->label = ScreenLook::Label(panel, "Shown", "", UiStyle::kBody, Text::Font::Body);
  RectOf(toast->label->node())->Fill(132, 14, 36, 14);
  holder->SetActive(false);
  return toast;
}

// Restarts the ease on each showing, so a message equal to the last one, which Update sees as no
// change, still eases in.
void Toast::OnEnable() {
  age_ = 0.0f;
}

void Toast::Update() {
  if (message && message->text != shown_) {
    shown_ = message->text;
    if (label) label->SetText(shown_);
    age_ = 0.0f;
  }
  age_ += deltaTime();
  // One ramp drives alpha and scale: at 0.1 of the 0.2 seconds share is 0.5, giving alpha 0.5 and
  // scale 0.95.
  const float share = std::min(age_ / kEaseSeconds, 1.0f);
  if (auto* group = node()->GetComponent<DrawGroup>()) group->alpha = share;
  node()->localScale = {0.9f + 0.1f * share, 0.9f + 0.1f * share};
  // kBelowTop already counts the plain safe margin, so only the excess moves the pill: a SafeTop
  // 60 above kSafeMargin takes it from -210 to -270.
  if (UiRect* r = RectOf(node()); r && canvas)
    r->position.y = -(ScreenLook::SafeTop(*canvas) + kBelowTop - UiStyle::kSafeMargin);
}
