// The tour's stops of the bags, the store and the spinner: a won bag's pop-up and its slot, the
// bag's information, its opening started and counting down, opened for cash with its cards
// turned over, the store's coins and chat packs, the cash offers, the rewarded ad's notice, and
// the spinner turning and its prize. The bag slot is empty again when they are done.
#include <string>

#include "app/GameWorld.h"
#include "app/tour/ScreenTour.h"
#include "economy/BagsManager.h"
#include "economy/StoreManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiScrollList.h"
#include "screens/BagSlotRow.h"
#include "screens/MainMenu.h"
#include "screens/PlaySection.h"
#include "screens/bags/BagInfoPopup.h"
#include "screens/bags/BagOpeningScreen.h"
#include "screens/store/SpinnerScreen.h"
#include "screens/store/StoreSection.h"

namespace {
// Walks the tour through one bag's whole life, then the store, then the spinner, by tapping the
// real buttons and waiting for the game to react. The stops form a chain, so their order of
// registration matters: one with an empty second function leaves its screen open, and the next
// starts from there. The bag won at the start is the one later inspected, counted down, opened and
// closed. The store is entered in store_coins and left in rewarded_ad_notice, which goes back to
// the play section where the spinner's button is.
const MenuScreens::Parts& Menu(TourContext& t) {
  return t.game().menuScreens();
}

// The section number is used directly as a child index, so MainMenu's constants must keep the
// order of the tabs.
const Node* Tab(TourContext& t, int section) {
  return Menu(t).menu->pager->grouppi->children()[static_cast<size_t>(section)].get();
}

// The bag stops look at the first slot alone, so they count on the won bag landing there.
const Node* Slot(TourContext& t) {
  return Menu(t).play->bags->slots[0].button->node();
}

// Turns every card of a bag opening over and closes it.
void OpenTheCards(TourContext& t) {
  BagsManager* bags = BagsManager::instance;
  const BagOpeningScreen* opening = Menu(t).economy.bagOpening;
  // Without an opening in progress there is nothing to turn over, so the spinner stop can call
  // this whatever prize the wheel gave.
  if (!bags || !opening || !bags->openingBagInProgress) return;
  t.Seconds(1.5f);
  // With three rewards this taps cards 0, 1 and 2.
  for (int k = 0; k < bags->rewardsGlobalAmount; ++k)
    t.Tap(opening->CardNode(static_cast<size_t>(k)));
  // The closing tap has to wait for the continue group, which comes some time after the last card;
  // the wait is capped at 6 seconds.
  t.Until([bags] { return bags->continueGroupShown; }, 6.0f);
  t.Tap(opening->tapToContinue->node());
  t.Seconds(0.5f);
}

// Scrolls the store to an offset.
void Scroll(TourContext& t, float offset) {
  if (StoreSection* store = Menu(t).economy.store) store->list->ScrollTo(offset);
  t.Frames(3);
}

void ToStore(TourContext& t) {
  t.Tap(Tab(t, MainMenu::kStore));
  t.Seconds(1.0f);
}

void ToPlay(TourContext& t) {
  // Puts the store list back at its top before leaving, so the section isn't left at the offset of
  // the last store stop.
  Scroll(t, 0);
  t.Tap(Tab(t, MainMenu::kPlay));
  t.Seconds(1.0f);
}
}  // namespace

void AddEconomyTourStops(ScreenTour& tour) {
  tour.Add({"bag_won",
            [](TourContext& t) {
              BagsManager* bags = BagsManager::instance;
              // When no bag is obtained the stop ends here, before the visuals for one are asked
              // for.
              if (!bags || !bags->ObtainBag(1)) return;
              bags->EndGameAddBagVisuals(1);
              t.Seconds(0.5f);
            },
            [](TourContext& t) {
              // This hides the won bag's visuals, while the bag itself is needed in its slot by
              // the stops that follow.
              if (BagsManager* bags = BagsManager::instance) bags->HideEndGameBagVisuals();
              t.Seconds(0.4f);
            }});
  tour.Add({"bag_info",
            [](TourContext& t) {
              t.Tap(Slot(t));
              t.Seconds(0.4f);
            },
            {}});
  tour.Add({"bag_countdown",
            [](TourContext& t) {
              // The pop-up is still open from bag_info, which has no second function.
              if (BagInfoPopup* info = Menu(t).economy.bagInfo) t.Tap(info->start->node());
              t.Seconds(0.4f);
            },
            {}});
  tour.Add({"bag_info_opening",
            [](TourContext& t) {
              // The same slot as in bag_info, but tapped after the countdown was started, so the
              // pop-up now shows a bag being opened.
              t.Tap(Slot(t));
              t.Seconds(0.4f);
            },
            {}});
  tour.Add({"bag_opening",
            [](TourContext& t) {
              if (BagInfoPopup* info = Menu(t).economy.bagInfo) t.Tap(info->openNow->node());
              t.Seconds(1.5f);
            },
            {}});
  tour.Add({"bag_cards",
            [](TourContext& t) {
              // Repeats the card taps of OpenTheCards without its closing tap, because the turned
              // cards must stay on screen for this stop; the second function closes them.
              BagsManager* bags = BagsManager::instance;
              const BagOpeningScreen* opening = Menu(t).economy.bagOpening;
              if (!bags || !opening) return;
              for (int k = 0; k < bags->rewardsGlobalAmount; ++k)
                t.Tap(opening->CardNode(static_cast<size_t>(k)));
              t.Until([bags] { return bags->continueGroupShown; }, 6.0f);
            },
            [](TourContext& t) {
              // Closed, and with it any bag still open (a bag the tour could not pay for).
              if (const BagOpeningScreen* opening = Menu(t).economy.bagOpening)
                t.Tap(opening->tapToContinue->node());
              t.Seconds(0.5f);
              // Back is pressed just while the pop-up is open: on the bare menu it would bring up
              // the quit question instead.
              if (BagInfoPopup* info = Menu(t).economy.bagInfo; info && info->isOpen()) t.Back();
              t.Seconds(0.4f);
            }});
  tour.Add({"store_coins",
            [](TourContext& t) {
              ToStore(t);
              Scroll(t, 1500);
            },
            {}});
  tour.Add({"store_chats",
            [](TourContext& t) {
              // The chat packs sit at the end of the list, so the largest offset reaches them
              // whatever the list's length.
              if (StoreSection* store = Menu(t).economy.store) Scroll(t, store->list->maxOffset());
            },
            {}});
  tour.Add({"offers_cash",
            [](TourContext& t) {
              // The stop before left the list at its end, so it is moved back up to the offset
              // used for the coins.
              Scroll(t, 1500);
              StoreSection* store = Menu(t).economy.store;
              // A missing section and a missing card both give null here, and then nothing is
              // tapped.
              if (StoreCard* card = store ? store->CardOf("Coins6") : nullptr)
                t.Tap(card->price->node());
              t.Seconds(0.4f);
            },
            [](TourContext& t) {
              t.Back();
              t.Seconds(0.4f);
            }});
  tour.Add({"rewarded_ad_notice",
            [](TourContext& t) {
              StoreSection* store = Menu(t).economy.store;
              if (StoreCard* card = store ? store->CardOf("Coins0") : nullptr)
                t.Tap(card->price->node());
              t.Seconds(0.4f);
            },
            [](TourContext& t) {
              t.Back();
              t.Seconds(0.4f);
              // Ends the run of store stops begun by ToStore in store_coins.
              ToPlay(t);
            }});
  tour.Add({"spinner",
            [](TourContext& t) {
              t.Tap(Menu(t).play->spinner->node());
              t.Seconds(1.0f);
            },
            {}});
  tour.Add({"spinner_prize",
            [](TourContext& t) {
              SpinnerScreen* spinner = Menu(t).economy.spinner;
              // Nothing is tapped to spin: the stop waits, for up to 30 seconds, on the wheel
              // shown by the stop before.
              if (spinner) t.Until([spinner] { return spinner->prizeShown(); }, 30.0f);
              t.Seconds(0.3f);
            },
            [](TourContext& t) {
              StoreManager* store = StoreManager::instance;
              // The spin has to be finished before a won bag's cards are handled or the screen is
              // closed.
              if (store) t.Until([store] { return !store->spinningInProgress; }, 5.0f);
              OpenTheCards(t);  // a bag won on the wheel opens at once
              t.Seconds(0.2f);
              SpinnerScreen* spinner = Menu(t).economy.spinner;
              // The spinner may already be closed by now, and a spare Back would then act on the
              // menu beneath.
              if (spinner && spinner->isOpen()) t.Back();
              t.Seconds(0.4f);
            }});
}
