/*
 * Builds the store page and the economy pop-ups, hooks them into the menu and the play section,
 * then keeps the badges and the spinner's timer current. Build runs once and leaves the play
 * section's handlers and badge widgets in place; Update reads the counts from NotiBalls and the
 * times from TimersManager. Managers are looked up on each use, so the screens also work while
 * some of them are not running.
 */
#include "screens/store/EconomyScreens.h"

#include <string>

#include "economy/BagsManager.h"
#include "economy/NotiBalls.h"
#include "economy/StoreManager.h"
#include "flow/GameManager.h"
#include "game/TimeText.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiBadge.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/BagSlotRow.h"
#include "screens/MainMenu.h"
#include "screens/PlaySection.h"
#include "screens/ScreenLook.h"
#include "screens/bags/BagInfoPopup.h"
#include "screens/bags/BagOpeningScreen.h"
#include "screens/bags/WonBagPopup.h"
#include "screens/store/RewardedAdPopup.h"
#include "screens/store/SpinnerScreen.h"
#include "screens/store/StoreSection.h"
#include "services/TimersManager.h"

namespace {
// A hidden ball counts as zero even when its amount is still set.
int Shown(const NotificationBall& ball) {
  return ball.shown ? ball.amount : 0;
}
}  // namespace

EconomyScreens::Parts EconomyScreens::Build(UiCanvas& canvas, GameManager& game, MainMenu& menu,
                                            PlaySection* play) {
  Parts p;
  p.self = canvas.node()->AddComponent<EconomyScreens>();
  p.self->menu = &menu;
  p.self->play = play;
  p.store = StoreSection::Build(menu.Page(MainMenu::kStore), canvas);
  p.bagInfo = BagInfoPopup::Build(canvas);
  p.wonBag = WonBagPopup::Build(canvas);
  p.spinner = SpinnerScreen::Build(canvas);
  p.rewardedAd = RewardedAdPopup::Build(canvas);
  p.bagOpening = BagOpeningScreen::Build(canvas);

  // Entering the store redraws it.
  if (ScrollMenuSimplified* pager = menu.pager) {
    auto& enter = pager->OnSectionEnterMethods;
    // Guards the index below; a pager with no entry for the store page is left alone.
    if (enter.size() > MainMenu::kStore) {
      // The earlier handler is copied out because its entry is overwritten next. The new one calls
      // the copy first, so whatever was hooked to entering the store still happens.
      auto before = enter[MainMenu::kStore];
      StoreSection* store = p.store;
      enter[MainMenu::kStore] = [before, store] {
        if (before) before();
        store->OnEnter();
      };
    }
  }

  // Without a play section the spinner badge and timer stay null, and Update skips them.
  if (play) {
    // A slot opens its bag's information (an empty one says how bags come).
    play->bags->onPressed = [&game](int slot) {
      // Tested at the press, not at Build, so the slot starts to work as soon as a bags manager
      // exists.
      if (BagsManager* bags = BagsManager::instance) {
        bags->BagSlotPressed(slot);
      } else {
        game.ShowPopUpMessage("Win games to get more bags!");
      }
    };
    play->onSpinner = [&game] {
      if (StoreManager* store = StoreManager::instance) {
        store->OpenSpinnerScreen();
      } else {
        game.ShowPopUpMessage("Sign in to spin the wheel");
      }
    };
    Node* button = play->spinner->node();
    p.self->spinnerBadge = UiFactory::Badge(button, "Badge");
    RectOf(p.self->spinnerBadge->node())->Place(UiAnchor::TopRight, {14, 14}, {64, 64});
    p.self->spinnerBadge->node()->GetComponent<Sprite>()->picture = "badge";
    p.self->spinnerBadge->node()->GetComponent<Sprite>()->slice = {};
    p.self->spinnerTimer = ScreenLook::Label(button, "Timer", "", UiStyle::kSmall);
    RectOf(p.self->spinnerTimer->node())->Place(UiAnchor::Bottom, {0, -44}, {240, 50});
    p.self->spinnerTimer->wrap = false;
  }
  return p;
}

// Without NotiBalls both counts are set to zero, which clears old numbers; without timers the
// spinner's timer is hidden.
void EconomyScreens::Update() {
  NotiBalls* balls = NotiBalls::instance;
  TimersManager* timers = TimersManager::instance;
  // The store tab counts the free and ad bags and spins waiting; the spinner button its spins.
  if (menu && menu->badges[MainMenu::kStore])
    menu->badges[MainMenu::kStore]->SetCount(balls ? Shown(balls->storeTabBall) : 0);
  if (spinnerBadge) spinnerBadge->SetCount(balls ? Shown(balls->spinnerBall) : 0);
  if (spinnerTimer) {
    // An amount of 2 free spins shows "Free!"; at 0 the label gives the time left on the same
    // timer. With no timers manager the amount is 0 and the text is left untouched.
    const int64_t free = timers ? timers->GetMiscTimerInfo("FreeSpinner", "Amount") : 0;
    spinnerTimer->node()->SetActive(timers != nullptr);
    if (timers)
      spinnerTimer->SetText(
          free > 0 ? "Free!"
                   : timetext::FloatIntoTime(static_cast<float>(timers->GetTimeLeft("FreeSpinner")),
                                             true));
  }
}
