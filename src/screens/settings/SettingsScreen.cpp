/*
 * Lays out the settings pop-up and binds its controls to SettingsManager, which owns the values. A
 * press calls the manager, the manager's changed signal runs Refresh, and Refresh writes the
 * manager's state back into the widgets. Opening works the same way: the settingsShown signal
 * moves the pop-up, not the caller. Sharing is the exception and goes to SocialManager.
 */
#include "screens/settings/SettingsScreen.h"

#include "game/FlowControls.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiTextField.h"
#include "platform/engine/ui/UiToggle.h"
#include "screens/ButtonArt.h"
#include "screens/ScreenLook.h"
#include "services/SettingsManager.h"
#include "services/SocialManager.h"

namespace {
constexpr float kRowHeight = 132.0f;
// Rows 132 high at steps of 150 leave a gap of 18.
constexpr float kRowStep = 150.0f;

// A row with a picture, a caption and a switch at its right end.
UiToggle* SwitchRow(Node* body, const char* name, int index, const char* icon,
                    const char* caption) {
  Node* row = ScreenLook::Panel(body, name, "panelCard")->node();
  // Rows count down from the top: index 2 starts 300 below it.
  RectOf(row)->FillWidth(1, kRowHeight, -kRowStep * static_cast<float>(index));
  RectOf(ScreenLook::Icon(row, "Icon", icon)->node())->Place(UiAnchor::Left, {28, 0}, {80, 80});
  UiLabel* what = ScreenLook::Label(row, "Caption", caption, UiStyle::kBody, Text::Font::Display);
  // The margins clear the icon, which ends at 28 + 80 = 108, and the switch, which takes 28 + 176
  // = 204 from the right.
  RectOf(what->node())->Fill(132, 10, 240, 10);
  what->align = Text::Align::Left;
  what->wrap = false;
  // The starting value is only a placeholder; Refresh sets the real one at the end of Build.
  UiToggle* toggle = UiFactory::Toggle(row, "Switch", true);
  RectOf(toggle->node())->Place(UiAnchor::Right, {-28, 0}, {176, 96});
  return toggle;
}

// A button in a row of two, left or right, under the switches.
UiButton* HalfButton(Node* body, const char* name, const char* label, const char* colour, float top,
                     bool left) {
  UiButton* b = ScreenLook::Button(body, name, label, colour);
  // Two buttons of 420 in a row of 864 leave 24 between them, in line with the full-width buttons.
  b->rect()->Place(left ? UiAnchor::TopLeft : UiAnchor::TopRight, {0, -top}, {420, 140});
  return b;
}
}  // namespace

SettingsScreen* SettingsScreen::Build(UiCanvas& canvas, FlowControls* flow) {
  // A running manager is reused, so its state carries over; one is created only when none exists.
  SettingsManager* manager = SettingsManager::instance;
  if (!manager)
    manager = canvas.world()->CreateBehaviour<SettingsManager>("Settings", canvas.node());
  if (!manager->flow) manager->flow = flow;
  UiPopup* popup = ScreenLook::Popup(canvas, "SettingsScreen", {960, 1600}, "Settings");
  // It follows the manager while the pop-up is hidden: it lives on the canvas.
  auto* self = canvas.node()->AddComponent<SettingsScreen>();
  self->manager = manager;
  self->popup = popup;
  Node* body = popup->panel->Find("Body");

  self->music = SwitchRow(body, "Music", 0, "iconPlay", "Music");
  self->sound = SwitchRow(body, "Sound", 1, "iconChat", "Sound");
  self->batterySaver = SwitchRow(body, "BatterySaver", 2, "iconTimer", "Battery saver");
  // What the saver does, under its name.
  if (Node* caption = self->batterySaver->node()->parent()->Find("Caption")) {
    // Lifts the caption's lower edge from 10 to 44 to make room for the note beneath it.
    RectOf(caption)->Fill(132, 44, 240, 10);
    UiLabel* note = ScreenLook::Label(self->batterySaver->node()->parent(), "Note",
                                      "30 frames a second", UiStyle::kSmall, Text::Font::Body);
    RectOf(note->node())->Fill(132, 8, 240, 78);
    note->align = Text::Align::Left;
    note->wrap = false;
  }

  // Running offset from the top, starting under the three switch rows at 3 * 150 + 10 = 460. A
  // step of 164 is a 140 high button and a gap of 24, which puts the pairs at 624 and 788; the
  // step of 180 then sets the code row a little apart at 968. A fourth switch row would need the 3
  // raised.
  float top = 3 * kRowStep + 10;
  self->login = ScreenLook::Button(body, "Login", "", "Blue");
  self->login->rect()->Place(UiAnchor::Top, {0, -top}, {864, 140});
  self->loginLabel = ScreenLook::LabelOf(self->login);
  top += 164;
  self->share = HalfButton(body, "Share", "Share", "Green", top, true);
  self->rate = HalfButton(body, "Rate", "Rate us", "Green", top, false);
  top += 164;
  self->privacy = HalfButton(body, "Privacy", "Privacy", "Blue", top, true);
  self->terms = HalfButton(body, "Terms", "Terms", "Blue", top, false);
  top += 180;

  Node* codeRow = UiFactory::Box(body, "CodeRow");
  RectOf(codeRow)->FillWidth(1, 140, -top);
  self->code = UiFactory::TextField(codeRow, "Code", "Enter a code");
  // The right margin of 340 holds the 316 wide redeem button and a gap of 24.
  RectOf(self->code->node())->Fill(0, 0, 340, 0);
  // The field in the menus' input frame, so it shows on the light panel.
  if (Sprite* frame = self->code->node()->GetComponent<Sprite>()) {
    // Picture and slice change together, as the slice describes the borders of one particular
    // picture.
    frame->picture = "panelInput";
    frame->slice = ScreenLook::FrameOf("panelInput").slice;
  }
  self->code->maxLength = 20;
  self->redeem = ScreenLook::Button(codeRow, "Redeem", "Redeem", "Green");
  self->redeem->rect()->Place(UiAnchor::Right, {}, {316, 140});
  top += 164;
  self->tutorial = ScreenLook::Button(body, "Tutorial", "Replay tutorial", "Blue");
  self->tutorial->rect()->Place(UiAnchor::Top, {0, -top}, {864, 140});

  self->version = ScreenLook::Label(body, "Version", manager->VersionText(), UiStyle::kSmall,
                                    Text::Font::Body, UiStyle::kTextDark);
  RectOf(self->version->node())->FillWidth(0, 60, 30);
  self->version->wrap = false;

  self->close = ScreenLook::RoundButton(popup->panel, "Close", "iconClose", true);
  self->close->rect()->Place(UiAnchor::TopRight, {30, 40}, {144, 156});
  self->close->node()->localScale = {0.8f, 0.8f};

  auto& c = self->connections_;
  // The switch's new value is ignored and the manager flips its own, so the two must agree before
  // the press. Refresh keeps them so.
  c.push_back(self->music->changed.Connect([manager](bool) { manager->ToggleMusicOnOff(); }));
  c.push_back(self->sound->changed.Connect([manager](bool) { manager->ToggleAudioOnOff(); }));
  c.push_back(
      self->batterySaver->changed.Connect([manager](bool) { manager->ToggleBatterySaver(); }));
  c.push_back(self->login->clicked.Connect([manager] { manager->LoginPressed(); }));
  c.push_back(self->share->clicked.Connect([] {
    // Looked up at the press rather than captured, so a manager that starts or goes after Build is
    // handled.
    if (SocialManager* social = SocialManager::instance) social->ShareGame();
  }));
  c.push_back(self->rate->clicked.Connect([manager] { manager->OpenStorePage(); }));
  c.push_back(self->privacy->clicked.Connect([manager] { manager->OpenPrivacy(); }));
  c.push_back(self->terms->clicked.Connect([manager] { manager->OpenTerms(); }));
  c.push_back(self->redeem->clicked.Connect([self] { self->Redeem(); }));
  // Submitting from the field takes the same path as the button. Redeem reads the field itself, so
  // the text passed here is not needed.
  c.push_back(self->code->submitted.Connect([self](const std::string&) { self->Redeem(); }));
  c.push_back(self->tutorial->clicked.Connect([manager] {
    // Settings close before the tutorial starts, so it does not begin under the pop-up. With no
    // replay handler a message shows instead, and with no flow either the press does nothing.
    if (manager->replayTutorial) {
      manager->CloseSettings();
      manager->replayTutorial();
    } else if (manager->flow) {
      manager->flow->ShowPopUpMessage("The tutorial replay is coming soon");
    }
  }));
  c.push_back(self->close->clicked.Connect([manager] { manager->CloseSettings(); }));
  c.push_back(manager->changed.Connect([self] { self->Refresh(); }));
  c.push_back(manager->settingsShown.Connect([self](bool shown) {
    if (shown) {
      // Drawn before opening, so the pop-up never appears with old values.
      self->Refresh();
      self->popup->Open();
    } else {
      self->popup->Close();
    }
  }));
  self->Refresh();
  return self;
}

// Only asks the manager; the pop-up opens when settingsShown comes back, so isOpen depends on that
// signal.
void SettingsScreen::Open() {
  manager->EnterSettings();
}

void SettingsScreen::Close() {
  manager->CloseSettings();
}

bool SettingsScreen::isOpen() const {
  return popup->isOpen();
}

// Reads everything afresh from the manager, so it can be called at any time once Build has made
// the widgets.
void SettingsScreen::Refresh() {
  music->SetOn(manager->musicOn(), false, popup->isOpen());
  sound->SetOn(manager->soundOn(), false, popup->isOpen());
  batterySaver->SetOn(manager->batterySaverOn(), false, popup->isOpen());
  if (loginLabel) loginLabel->SetText(manager->loginText());
  // A synced account shows on green, with nothing more to press.
  if (ButtonArt* art = login->node()->GetComponent<ButtonArt>())
    art->picture = manager->loginSynced() ? "buttonGreen" : "buttonBlue";
  // Follows the same synced state as the colour, so the button becomes pressable again if the
  // account is no longer synced.
  login->interactable = !manager->loginSynced();
  terms->node()->SetActive(manager->termsShown());
  // Without terms, privacy takes the whole row.
  privacy->rect()->size.x = manager->termsShown() ? 420.0f : 864.0f;
  // Checked on each refresh, so the button follows whether a social manager is running.
  share->node()->SetActive(SocialManager::instance != nullptr);
  version->SetText(manager->VersionText());
}

void SettingsScreen::Redeem() {
  // Copied before the field is cleared, or the manager would get an empty code. The field is
  // cleared whatever comes of the code, and an empty entry is passed on too.
  const std::string entry = code->text();
  code->SetText({});
  code->Blur();
  manager->RedeemItem(entry);
}
