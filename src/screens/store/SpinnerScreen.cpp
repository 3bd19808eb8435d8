/*
 * Draws the store's spin as a pop-up and sends presses back to the store, which holds the whole
 * state of the spin. Update opens the pop-up while spinnerScreenShown is set and calls Draw in
 * that same frame, so its contents are current from the start. Draw hands the store's wheel to the
 * SpinnerWheel, then derives the buttons, the status line and the prize panel from the same flags.
 * The one value kept here between frames is the clock of the prize's growth.
 */
#include "screens/store/SpinnerScreen.h"

#include <algorithm>
#include <string>

#include "economy/SpinnerScript.h"
#include "economy/StoreManager.h"
#include "game/TimeText.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"
#include "screens/store/SpinnerWheel.h"
#include "services/TimersManager.h"

SpinnerScreen* SpinnerScreen::Build(UiCanvas& canvas) {
  UiPopup* popup = ScreenLook::Popup(canvas, "Spinner", {1000, 1500}, "Daily spinner");
  auto* self = canvas.node()->AddComponent<SpinnerScreen>();
  self->popup = popup;
  Node* body = popup->panel->Find("Body");
  self->close = ScreenLook::RoundButton(popup->panel, "Close", "iconClose", true);
  self->close->rect()->Place(UiAnchor::TopRight, {10, 40}, {130, 130});
  Node* back = ScreenLook::Panel(body, "WheelBack", "panelDark")->node();
  RectOf(back)->Place(UiAnchor::Top, {0, 0}, {904, 980});
  self->wheel = SpinnerWheel::Build(body, 860);
  RectOf(self->wheel->node())->Place(UiAnchor::Top, {0, -40}, {860, 860});
  self->unavailable = ScreenLook::Label(body, "Unavailable", "", UiStyle::kBody,
                                        Text::Font::Display, UiStyle::kTextDark);
  RectOf(self->unavailable->node())->FillWidth(0, 120, 210);
  self->spin = ScreenLook::Button(body, "Spin", "Spin", "Green");
  self->spin->rect()->Place(UiAnchor::Bottom, {0, 20}, {640, 180});
  self->spinLabel = ScreenLook::LabelOf(self->spin);

  self->prize = ScreenLook::Panel(body, "Prize", "panelCard")->node();
  RectOf(self->prize)->Place(UiAnchor::Center, {0, 120}, {700, 300});
  UiLabel* won = ScreenLook::Label(self->prize, "Title", "You won", UiStyle::kHeading);
  RectOf(won->node())->FillWidth(1, 90, -40, 30);
  self->prizeText = ScreenLook::Label(self->prize, "Text", "", UiStyle::kTitle, Text::Font::Display,
                                      UiStyle::kYellow);
  RectOf(self->prizeText->node())->FillWidth(0, 130, 40, 30);
  self->prizeText->wrap = false;
  self->prize->SetActive(false);

  self->spinClicked_ = self->spin->clicked.Connect([] {
    if (StoreManager* store = StoreManager::instance) store->PressSpin();
  });
  // The press is ignored during a spin, even if the button is still visible. Without a store there
  // is nothing to wait for, so the pop-up just closes.
  self->closeClicked_ = self->close->clicked.Connect([popup] {
    StoreManager* store = StoreManager::instance;
    if (!store || !store->spinningInProgress) popup->Close();
  });
  // Tells the store about a close from the button or the back key; otherwise spinnerScreenShown
  // could stay set and Update would open the pop-up again. When Update itself closes the pop-up,
  // this runs with the flag already down.
  self->closed_ = popup->closed.Connect([] {
    if (StoreManager* store = StoreManager::instance) store->CloseSpinnerScreen();
  });
  return self;
}

bool SpinnerScreen::isOpen() const {
  return popup && popup->isOpen();
}

bool SpinnerScreen::prizeShown() const {
  return prize && prize->activeSelf();
}

// Needs a live StoreManager: the instance is dereferenced unchecked, and Update tests it first.
void SpinnerScreen::Draw() {
  StoreManager& store = *StoreManager::instance;
  // Bound again each frame, so a wheel the store replaces or clears is picked up at once.
  wheel->wheel = store.screenSpinner;
  close->node()->SetActive(store.spinnerExitShown);
  popup->closeOnBack = !store.spinningInProgress;
  spin->node()->SetActive(store.spinButtonShown && !store.spinningInProgress);
  const PriceSlot& price = store.spinnerScreenPrice;
  // Free wins when both flags are set.
  spinLabel->SetText(price.freeShown ? "Spin free" : price.adShown ? "Watch ad to spin" : "Spin");
  // The line over the button: luck while it turns, else the spins left or when more come.
  TimersManager* timers = TimersManager::instance;
  const int64_t free = timers ? timers->GetMiscTimerInfo("FreeSpinner", "Amount") : 0;
  const int64_t ads = timers ? timers->GetMiscTimerInfo("AdSpinner", "Amount") : 0;
  std::string status;
  const SpinnerScript* turning = store.screenSpinner;
  // The order of the cases matters: a running spin hides the counts, and the unavailable notice
  // comes before them. One free spin then reads "1 free spin left"; with no free spins and three
  // for ads it reads "3 spins left for an ad".
  if (store.spinningInProgress) {
    // Blank once the wheel has stopped but the spin is still in progress, which is when the prize
    // can show.
    status = turning && turning->spinning ? "Good luck!" : "";
  } else if (store.spinnerScreenUnavailableShown) {
    const int32_t left = timers ? timers->GetTimeLeft("FreeSpinner") : 0;
    status = "No spins left. Free spins again in " +
             timetext::FloatIntoTime(static_cast<float>(left), true);
  } else if (free > 0) {
    status = std::to_string(free) + (free == 1 ? " free spin left" : " free spins left");
  } else {
    status = std::to_string(ads) + (ads == 1 ? " spin left for an ad" : " spins left for an ad");
  }
  unavailable->SetText(status);

  // The prize once the wheel has landed, until the wheel idles again.
  const bool landed =
      store.spinningInProgress && turning && !turning->spinning && turning->animationState == 1;
  // Has to come before SetActive below: the panel is still hidden only on the first landed frame,
  // so the clock restarts once per prize.
  if (landed && !prize->activeSelf()) prizeClock_ = 0.0f;
  prize->SetActive(landed);
  if (landed) {
    prizeClock_ += deltaTime();
    // The panel grows from 0.6 to full size in 0.2 seconds, so at 0.1 seconds the scale is 0.6 +
    // 0.4 * 0.5 = 0.8. The clamp then holds it at 1.
    const float s = std::min(prizeClock_ / 0.2f, 1.0f);
    prize->localScale = {0.6f + 0.4f * s, 0.6f + 0.4f * s};
    std::string text;
    // For a bag winningRewardInt is the tier to name, for other rewards the amount to print.
    if (store.winningRewardType == "Bag") {
      text = ScreenLook::BagName(store.winningRewardInt);
    } else {
      text = UtilitiesManager::HandleBigNumbers(store.winningRewardInt, false) + " " +
             UtilitiesManager::GetSymbolToText(store.winningRewardType);
    }
    prizeText->SetText(text);
  }
}

void SpinnerScreen::Update() {
  StoreManager* store = StoreManager::instance;
  if (!store) return;
  if (store->spinnerScreenShown) {
    if (!popup->isOpen()) popup->Open();
    Draw();
  } else if (popup->isOpen()) {
    popup->Close();
  }
}
