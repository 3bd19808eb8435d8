// The tour's stops in the collection section: an item's screen, the avatars, the quick messages,
// the match history (two matches played before) and the line-up's rename screen.
#include <string>

#include "app/GameWorld.h"
#include "app/tour/ScreenTour.h"
#include "common/DataValue.h"
#include "flow/MatchHistory.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiButton.h"
#include "screens/MainMenu.h"
#include "screens/collection/CollectionSection.h"
#include "screens/collection/ItemCard.h"
#include "screens/collection/ItemGrid.h"
#include "screens/collection/ItemScreen.h"
#include "screens/collection/LineupRenamePopup.h"
#include "services/CloudManager.h"

namespace {
// Looked up through the game at each call, so the stops hold no pointer to it; the section must
// exist by the time a stop runs.
CollectionSection& Section(TourContext& t) {
  return *t.game().menuScreens().collection;
}

// The section number is an index into the pager's children and must lie within them; the returned
// pointer does not own the node.
const Node* Tab(TourContext& t, int section) {
  return t.game()
      .menuScreens()
      .menu->pager->grouppi->children()[static_cast<size_t>(section)]
      .get();
}

// Opens the collection section on one of its tabs.
void OpenOn(TourContext& t, int tab) {
  // The section is opened first, since the tab tapped next belongs to it.
  t.Tap(Tab(t, MainMenu::kCollection));
  t.Seconds(0.8f);
  t.Tap(Section(t).tabs[static_cast<size_t>(tab)].button->node());
  t.Seconds(0.5f);
}

// Back to the rackets' tab and the play section.
void Leave(TourContext& t) {
  // The section's own tab is reset while the section is still open, so the next stop begins from
  // the same place.
  t.Tap(Section(t).tabs[CollectionSection::kRackets].button->node());
  t.Seconds(0.3f);
  t.Tap(Tab(t, MainMenu::kPlay));
  t.Seconds(1.0f);
}

// Adds a stop that shows one tab: "avatars" becomes collection_avatars. The tab is captured by
// value because the stop runs after this call has returned.
void TabStop(ScreenTour& tour, const char* name, int tab) {
  tour.Add({std::string("collection_") + name, [tab](TourContext& t) { OpenOn(t, tab); },
            [](TourContext& t) { Leave(t); }});
}
}  // namespace

// Registers the stops only; their steps run when the tour visits them. Each one ends through
// Leave, so the next can start from the play section.
void AddCollectionTourStops(ScreenTour& tour) {
  tour.Add({"collection_item",
            [](TourContext& t) {
              OpenOn(t, CollectionSection::kRackets);
              ItemGrid* rackets = Section(t).GridOf("Racket");
              // With no racket grid, or an empty one, no card is tapped; the test keeps index 0
              // from being read out of an empty order.
              if (rackets && !rackets->order().empty())
                t.Tap(rackets->CardOf(rackets->order()[0])->node());
              t.Seconds(0.5f);
            },
            [](TourContext& t) {
              t.Tap(Section(t).itemScreen->close->node());
              t.Seconds(0.4f);
              Leave(t);
            }});
  TabStop(tour, "avatars", CollectionSection::kAvatars);
  TabStop(tour, "chats", CollectionSection::kChats);
  tour.Add({"collection_history",
            [](TourContext& t) {
              // Two matches played before.
              if (CloudManager* cloud = CloudManager::instance) {
                DataList history;
                MatchHistory::AppendMatchRecord(
                    history,
                    MatchHistory::MakeMatchRecord("You", "Rally Fox", 0, 3, "You", 5, 3, 0, 4, 0));
                MatchHistory::AppendMatchRecord(
                    history,
                    MatchHistory::MakeMatchRecord("You", "Ace", 0, 5, "Opponent", 2, 5, 0, 7, 1));
                // Written before the history tab is opened below, so the records are stored by
                // then. The list is moved from and must not be used afterwards.
                cloud->Write("MatchHistory", DataValue(std::move(history)));
              }
              OpenOn(t, CollectionSection::kHistory);
            },
            [](TourContext& t) { Leave(t); }});
  tour.Add({"collection_rename",
            [](TourContext& t) {
              OpenOn(t, CollectionSection::kRackets);
              t.Tap(Section(t).rename->node());
              t.Seconds(0.5f);
            },
            [](TourContext& t) {
              // The popup is dismissed with its cancel button before Leave taps the tabs.
              t.Tap(Section(t).renamePopup->cancel->node());
              t.Seconds(0.4f);
              Leave(t);
            }});
}
