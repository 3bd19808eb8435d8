/*
 * Keeps a pop-up in step with a flow screen by polling: each Update compares the screen's own
 * active flag with whether the pop-up is open, and opens or closes it to match. AddButton needs
 * the text and body that Build sets up, and Start listens for closes that did not come from
 * Update.
 */
#include "screens/FlowPopup.h"

#include <algorithm>

#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenKit.h"

FlowPopup* FlowPopup::Build(UiCanvas& canvas, std::string name, Node* flowScreen, Vec2 size,
                            std::string title) {
  UiPopup* popup = ScreenKit::Popup(canvas, name, size, std::move(title));
  auto* watch = UiFactory::Box(canvas.popups(), name + "Watch")->AddComponent<FlowPopup>();
  watch->popup = popup;
  watch->flowScreen = flowScreen;
  watch->title = popup->panel->Find("Title")->GetComponent<UiLabel>();
  Node* body = popup->panel->Find("Body");
  watch->text =
      ScreenKit::Label(body, "Text", "", UiStyle::kBody, Text::Font::Body, UiStyle::kTextDark);
  RectOf(watch->text->node())->Fill(0, 0, 0, 0);
  return watch;
}

UiButton* FlowPopup::AddButton(std::string name, std::string label, UiButtonColor color,
                               Vec2 offset, Vec2 size, std::function<void()> onClick) {
  UiButton* button =
      ScreenKit::Button(popup->panel->Find("Body"), std::move(name), std::move(label), color);
  button->rect()->Place(UiAnchor::Bottom, offset, size);
  clicks_.push_back(button->clicked.Connect(std::move(onClick)));
  // The text keeps above the buttons.
  buttonsTop_ = std::max(buttonsTop_, offset.y + size.y);
  // A button at height 20 and 140 tall puts the top at 160, so the text begins 184 above the
  // body's bottom; a lower button added later leaves it there.
  RectOf(text->node())->Fill(0, buttonsTop_ + 24, 0, 0);
  return button;
}

void FlowPopup::Start() {
  closed_ = popup->closed.Connect([this] {
    if (!closingItself_ && onDismiss) onDismiss();
  });
}

void FlowPopup::Update() {
  const bool wanted = flowScreen && flowScreen->activeSelf();
  if (wanted && !popup->isOpen()) {
    popup->Open();
  } else if (!wanted && popup->isOpen()) {
    // The flag is up just around Close, so a closed signal raised inside it does not run onDismiss
    // as if the player had dismissed the pop-up.
    closingItself_ = true;
    popup->Close();
    closingItself_ = false;
  }
  if (wanted && refresh) refresh();
}
