// The tour's stops of the weekly board and the tournaments: the board once loaded, its rules,
// last week's results, and the tournament's brackets opened from the events section.
#include "app/GameWorld.h"
#include "app/tour/ScreenTour.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "screens/MainMenu.h"

namespace {
const Node* Tab(TourContext& t, int section) {
  return t.game()
      .menuScreens()
      .menu->pager->grouppi->children()[static_cast<size_t>(section)]
      .get();
}

// A button of the board's header, by its name.
Node* HeaderButton(TourContext& t, const char* name) {
  Node* page = t.game().menuScreens().menu->Page(MainMenu::kLeaderboard);
  return page ? page->FindDeep(name) : nullptr;
}

void BackToPlay(TourContext& t) {
  t.Back();
  t.Seconds(0.6f);
  t.Tap(Tab(t, MainMenu::kPlay));
  t.Seconds(1.0f);
}
}  // namespace

void AddLeaguesTourStops(ScreenTour& tour) {
  tour.Add({"leaderboard",
            [](TourContext& t) {
              // The board is fetched as the section opens; the backend answers in a moment.
              t.Tap(Tab(t, MainMenu::kLeaderboard));
              t.Seconds(3.0f);
            },
            {}});
  tour.Add({"leaderboard_rules",
            [](TourContext& t) {
              if (Node* rules = HeaderButton(t, "Rules")) t.Tap(rules);
              t.Seconds(0.8f);
            },
            [](TourContext& t) {
              t.Back();
              t.Seconds(0.5f);
            }});
  tour.Add({"leaderboard_last_week",
            [](TourContext& t) {
              if (Node* lastWeek = HeaderButton(t, "LastWeek")) t.Tap(lastWeek);
              t.Seconds(2.0f);
            },
            [](TourContext& t) { BackToPlay(t); }});
  tour.Add({"tournament_brackets",
            [](TourContext& t) {
              t.Tap(Tab(t, MainMenu::kEvents));
              t.Seconds(1.0f);
              if (Node* card = t.world().uiRoot().FindDeep("TournamentCard")) t.Tap(card);
              t.Seconds(1.5f);
            },
            [](TourContext& t) { BackToPlay(t); }});
}
