/*
 * Builds the rating prompt and binds it to the settings manager, which decides when it shows. The
 * buttons only call the manager, and its rateShown signal comes back to open or close the pop-up.
 */
#include "screens/settings/RateScreen.h"

#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"
#include "services/SettingsManager.h"

RateScreen* RateScreen::Build(UiCanvas& canvas, SettingsManager& manager) {
  UiPopup* popup = ScreenLook::Popup(canvas, "RateScreen", {880, 820}, "Enjoying it?");
  auto* self = canvas.node()->AddComponent<RateScreen>();
  self->popup = popup;
  Node* body = popup->panel->Find("Body");
  RectOf(ScreenLook::Icon(body, "Star", "iconStar")->node())
      ->Place(UiAnchor::Top, {0, -10}, {200, 200});
  self->text = ScreenLook::Label(body, "Text", std::string(SettingsManager::kRateText),
                                 UiStyle::kHeading, Text::Font::Display, UiStyle::kTextDark);
  RectOf(self->text->node())->FillWidth(1, 180, -240, 20);
  self->rate = ScreenLook::Button(body, "Rate", "Rate", "Green");
  self->rate->rect()->Place(UiAnchor::BottomRight, {}, {360, 160});
  self->later = ScreenLook::Button(body, "Later", "Later", "Blue");
  self->later->rect()->Place(UiAnchor::BottomLeft, {}, {360, 160});
  // The handlers keep this pointer, so the manager must outlive their connections.
  SettingsManager* m = &manager;
  auto& c = self->connections_;
  c.push_back(self->rate->clicked.Connect([m] { m->RateGame(); }));
  c.push_back(self->later->clicked.Connect([m] { m->CloseRateScreen(); }));
  // A pop-up closed by other means than the buttons still has to reach the manager, or the manager
  // would take the prompt as showing.
  c.push_back(popup->closed.Connect([m] { m->CloseRateScreen(); }));
  // Closing the pop-up also reports back to the manager, so a false can arrive when it is already
  // closed; the isOpen check then skips a second Close.
  c.push_back(manager.rateShown.Connect([popup](bool shown) {
    if (shown) {
      popup->Open();
    } else if (popup->isOpen()) {
      popup->Close();
    }
  }));
  return self;
}
