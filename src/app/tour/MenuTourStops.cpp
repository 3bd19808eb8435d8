// The tour's stops on the main menu: its five sections, the flying cash, the short message,
// PLAY refused with the coin offers, a locked hall, the hall list and information, the settings
// and leave questions, the unlock screen and the new-version screen.
#include <string>

#include "app/GameWorld.h"
#include "app/tour/ScreenTour.h"
#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "economy/UnlocksManager.h"
#include "flow/GameManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiButton.h"
#include "screens/HallCard.h"
#include "screens/HallListPopup.h"
#include "screens/MainMenu.h"
#include "screens/MessagePopup.h"
#include "screens/OfferPopup.h"
#include "screens/PlaySection.h"
#include "screens/TopBar.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

namespace {
// Drives the main menu through its sections, pop-ups and full-screen notices, mostly by tapping
// what a player would tap. The stops share the stored coins and cash: one sets the amount it needs
// and a later one puts back a modest sum, so moving a stop can change what its neighbours show.
// Some stops tap nothing and show what the previous one left behind, as play_refused does after
// offers and unlock_hall after unlock_rank. The others return to the play section with nothing
// open, which is where the next one begins.
const MenuScreens::Parts& Menu(TourContext& t) {
  return t.game().menuScreens();
}

// The stored coins (and cash), as if the player had always had them.
void SetCoins(int32_t coins, int32_t cash = -1) {
  // Writes the stored values and then has the collection load them again, rather than going
  // through ModifyAmount as a won amount does in the symbols stop.
  CloudManager* cloud = CloudManager::instance;
  CollectionManager* collection = CollectionManager::instance;
  if (!cloud || !collection) return;
  cloud->Write(DataManager::coinsKey, coins);
  // The default of -1 means the cash is left as it is, while 0 is a real amount and is written.
  // SetCoins(30) changes the coins alone; SetCoins(300, 8) sets both.
  if (cash >= 0) cloud->Write(DataManager::cashKey, cash);
  collection->LoadAmounts();
}

// The bottom bar's tab of a section.
const Node* Tab(TourContext& t, int section) {
  return Menu(t).menu->pager->grouppi->children()[static_cast<size_t>(section)].get();
}

// Registers one section's stop, for example "section_store", which goes back to the play section
// afterwards. The section number is captured by value because the functions run after this call
// has returned.
void Section(ScreenTour& tour, const char* name, int section) {
  tour.Add({std::string("section_") + name,
            [section](TourContext& t) {
              t.Tap(Tab(t, section));
              t.Seconds(1.0f);
            },
            [](TourContext& t) {
              t.Tap(Tab(t, MainMenu::kPlay));
              t.Seconds(1.0f);
            }});
}
}  // namespace

void AddMenuTourStops(ScreenTour& tour) {
  // Taps nothing, so it expects the menu to be on the play section already.
  tour.Add({"play", [](TourContext& t) { t.Seconds(0.5f); }, {}});
  Section(tour, "store", MainMenu::kStore);
  Section(tour, "collection", MainMenu::kCollection);
  Section(tour, "events", MainMenu::kEvents);
  Section(tour, "leaderboard", MainMenu::kLeaderboard);
  tour.Add({"symbols",
            [](TourContext& t) {
              // Cash won: the symbols fly from the middle of the screen to the counter.
              if (CollectionManager* collection = CollectionManager::instance)
                collection->ModifyAmount(words::kAmountSpecialCurrency, 5, nullptr);
              // Short enough to catch the symbols in flight; the 2 seconds of the second function
              // let them land before the next stop.
              t.Seconds(0.35f);
            },
            [](TourContext& t) { t.Seconds(2.0f); }});
  tour.Add({"toast",
            [](TourContext& t) {
              // The text goes in with its sprite tag, so the stop also shows an icon set within a
              // line.
              t.game().game()->ShowPopUpMessage("Rookie: 100 <sprite=3> to Amateur");
              t.Seconds(0.4f);
            },
            [](TourContext& t) { t.Seconds(3.0f); }});
  tour.Add({"top_bar_millions",
            [](TourContext& t) {
              // Seven figures of each in the top bar's counters.
              SetCoins(9876543, 1234567);
              t.Seconds(0.3f);
            },
            [](TourContext& t) {
              // Brings both counters down from the millions, since the stops after this one work
              // with small amounts.
              SetCoins(300, 8);
              t.Seconds(0.3f);
            }});
  tour.Add({"offers",
            [](TourContext& t) {
              // Too few coins for PLAY, which makes the tap below bring the offers. The cash stays
              // at the 8 set by the stop before.
              SetCoins(30);
              t.Tap(Menu(t).play->play->node());
              t.Seconds(0.5f);
            },
            [](TourContext& t) { t.Tap(Menu(t).offers->close->node()); }});
  // The refusal itself comes from the PLAY tap in offers; this stop shows what remains once the
  // offers are closed.
  tour.Add({"play_refused", [](TourContext& t) { t.Seconds(0.4f); },
            [](TourContext& t) {
              t.Seconds(3.0f);
              // The coins are restored here and not in offers, so the 30 hold through both stops.
              SetCoins(300);
            }});
  tour.Add({"hall_locked",
            [](TourContext& t) {
              t.Tap(Menu(t).play->card->next->node());
              t.Seconds(0.4f);
            },
            [](TourContext& t) {
              // Steps back to the hall shown before, because the later stops use the same card.
              t.Tap(Menu(t).play->card->previous->node());
              t.Seconds(0.4f);
            }});
  tour.Add({"hall_list",
            [](TourContext& t) {
              t.Tap(Menu(t).play->listButton->node());
              t.Seconds(0.5f);
            },
            [](TourContext& t) {
              // The list is left by choosing its first row, which also settles which hall the card
              // shows next.
              t.Tap(Menu(t).hallList->rows[0].node);
              t.Seconds(0.4f);
            }});
  tour.Add({"hall_info",
            [](TourContext& t) {
              t.Tap(Menu(t).play->card->info->node());
              t.Seconds(0.5f);
            },
            [](TourContext& t) {
              t.Back();
              t.Seconds(0.4f);
            }});
  tour.Add({"settings",
            [](TourContext& t) {
              t.Tap(Menu(t).topBar->gear);
              t.Seconds(0.4f);
            },
            [](TourContext& t) {
              t.Back();
              t.Seconds(0.4f);
            }});
  tour.Add({"quit",
            [](TourContext& t) {
              // Back asks the quit question when nothing else is open, so the earlier stops must
              // have closed their pop-ups.
              t.Back();
              t.Seconds(0.4f);
            },
            [](TourContext& t) {
              // Answered with cancel, so the game goes on.
              t.Tap(Menu(t).quit->cancel->node());
              t.Seconds(0.4f);
            }});
  tour.Add({"unlock_rank",
            [](TourContext& t) {
              if (UnlocksManager* unlocks = UnlocksManager::instance) {
                // Two unlocks are queued at once: this stop shows the rank, and the hall follows
                // for unlock_hall.
                unlocks->AddToUnlocksQueue("Rank_1");
                unlocks->AddToUnlocksQueue("Hall_1");
              }
              // The return to the menu is what presents the queue, so it has to come after both
              // entries are added.
              t.game().game()->ReturnToMenu(false);
              t.Seconds(2.2f);
            },
            [](TourContext& t) {
              t.Tap(Vec2{0, 0});
              // Long enough for the second unlock to replace the first, as unlock_hall itself
              // waits just 0.1 seconds.
              t.Seconds(1.6f);
            }});
  tour.Add({"unlock_hall", [](TourContext& t) { t.Seconds(0.1f); },
            [](TourContext& t) {
              t.Tap(Vec2{0, 0});
              t.Seconds(0.5f);
            }});
}

// The new-version screen stops play: it is the last stop.
void AddNewVersionTourStop(ScreenTour& tour) {
  tour.Add({"new_version",
            [](TourContext& t) {
              // Sets the flag directly, so the screen shows without a newer version having to
              // exist.
              if (CloudManager* cloud = CloudManager::instance) cloud->newVersionScreenShown = true;
              t.Seconds(0.5f);
            },
            {}});
}
