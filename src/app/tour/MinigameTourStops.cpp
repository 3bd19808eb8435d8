// The tour's stops of the tutorial and the minigames: the robot coach's speech over the court
// as a new player starts, and a Targets attempt from the events section: its card, the attempt
// on the court and its results; a Robots attempt and a bag hunt, played a while.
#include <string>
#include <string_view>

#include "app/GameWorld.h"
#include "app/tour/ScreenTour.h"
#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "flow/GameManager.h"
#include "flow/TutorialManager.h"
#include "match/AutoPlayer.h"
#include "match/CourtNodes.h"
#include "match/MinigameCourt.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiButton.h"
#include "screens/MainMenu.h"
#include "screens/minigames/EventsSection.h"
#include "screens/minigames/MinigameCard.h"

namespace {
// Plays the tutorial and three minigames far enough to show their screens, then returns to the
// menu. Targets is spread over three stops that must stay in order: its card is opened, the
// attempt is started from that card, and the results are reached by reporting hits. Robots and the
// bag hunt each fit in one stop, with an automatic player on the court. The stops end by waiting
// for the menu to be active again, since what follows taps its tabs.
const Node* Tab(TourContext& t, int section) {
  return t.game()
      .menuScreens()
      .menu->pager->grouppi->children()[static_cast<size_t>(section)]
      .get();
}

// One card object serves the minigames in turn, both before an attempt, with its play button, and
// after it, with replay and leave.
MinigameCard& Card(TourContext& t) {
  return *t.game().menuScreens().minigameCard;
}
}  // namespace

void AddTutorialTourStop(ScreenTour& tour) {
  tour.Add({"tutorial",
            [](TourContext& t) {
              // A new player's first start is the tutorial.
              TutorialManager* tutorial = TutorialManager::instance;
              if (!tutorial) return;
              // Waits for the first speech by the name of its phase rather than for a fixed time,
              // up to 10 seconds.
              t.Until([tutorial] { return tutorial->currentTutorialPhase == "Welcome0"; }, 10.0f);
              t.Seconds(0.4f);
            },
            [](TourContext& t) {
              // Its phases walked through to the end, which lands on the menu.
              TutorialManager* tutorial = TutorialManager::instance;
              // The flag is read again on each round, so the loop stops as soon as a phase ends
              // the tutorial. The cap of 200 rounds keeps the tour from hanging if none does.
              for (int i = 0; tutorial && tutorial->tutorialOn && i < 200; ++i) {
                tutorial->UpdateTutorialPhase("");
                // A frame between phases lets the game act on one before the next is asked for.
                t.Frames(1);
              }
              // The end of the tutorial and the menu's appearance are separate moments, so the
              // menu is waited for as well.
              t.Until([&t] { return t.game().menuScreens().menu->node()->ActiveInHierarchy(); },
                      10.0f);
              t.Seconds(1.0f);
            }});
}

void AddMinigameTourStops(ScreenTour& tour) {
  tour.Add(
      {"minigame_targets",
       [](TourContext& t) {
         t.Tap(Tab(t, MainMenu::kEvents));
         t.Seconds(1.0f);
         auto* events =
             t.game().menuScreens().menu->Page(MainMenu::kEvents)->GetComponent<EventsSection>();
         // Targets is the first card of the section; with no cards nothing is tapped.
         if (events && !events->cards.empty()) t.Tap(events->cards[0]->node());
         t.Seconds(1.5f);
       },
       {}});
  tour.Add({"minigame_targets_attempt",
            [](TourContext& t) {
              // Its price is cash.
              if (CollectionManager* collection = CollectionManager::instance)
                collection->ModifyAmount(words::kAmountSpecialCurrency, 10, nullptr);
              // Taps the card left open by minigame_targets. The cash has to be added before this,
              // as the attempt is paid for here.
              t.Tap(Card(t).play->node());
              t.Seconds(2.0f);
            },
            {}});
  tour.Add({"minigame_targets_results",
            [](TourContext& t) {
              ScoreHandler* score = t.game().score();
              // Without a score handler there is no court either, and the loop below is then
              // skipped.
              MinigameCourt* court = score ? score->Nodes().minigames : nullptr;
              // Five hits are reported straight to the court, with no ball played and no frame
              // between them.
              for (int i = 0; court && i < 5; ++i) court->MinigameHitTarget();
              // The replay button becoming active is the sign that the results are up.
              t.Until([&t] { return Card(t).replay->node()->ActiveInHierarchy(); }, 12.0f);
              t.Seconds(0.5f);
            },
            [](TourContext& t) {
              t.Tap(Card(t).leave->node());
              // The tabs can be tapped once the menu is back, so this wait comes before the tap on
              // play.
              t.Until([&t] { return t.game().menuScreens().menu->node()->ActiveInHierarchy(); },
                      10.0f);
              t.Seconds(1.0f);
              t.Tap(Tab(t, MainMenu::kPlay));
              t.Seconds(1.0f);
            }});
  // Robots and the bag hunt: an attempt each, played a while by the automatic player.
  for (const char* minigame : {"Robots", "BagHunt"}) {
    // Positions in the section's list of cards, where Targets is 0; they must follow the order of
    // that list.
    const int card = std::string_view(minigame) == "Robots" ? 1 : 2;
    // Gives the stops the names "minigame_robots" and "minigame_bag_hunt".
    const std::string name = std::string_view(minigame) == "Robots" ? "robots" : "bag_hunt";
    tour.Add(
        {"minigame_" + name,
         [card](TourContext& t) {
           // These attempts are given coins, where Targets was given cash. The amount is added
           // anew for each of the two.
           if (CollectionManager* collection = CollectionManager::instance)
             collection->ModifyAmount(words::kAmountCurrency, 600, nullptr);
           t.Tap(Tab(t, MainMenu::kEvents));
           t.Seconds(1.0f);
           auto* events =
               t.game().menuScreens().menu->Page(MainMenu::kEvents)->GetComponent<EventsSection>();
           // The index needs a list longer than itself: the bag hunt's card 2 is tapped when there
           // are at least three cards.
           if (events && static_cast<int>(events->cards.size()) > card)
             t.Tap(events->cards[static_cast<size_t>(card)]->node());
           t.Seconds(1.5f);
           t.Tap(Card(t).play->node());
           // The name is how the second function finds this player again, since the two functions
           // share no pointer.
           auto* player = t.world().CreateBehaviour<AutoPlayer>("TourPlayer", nullptr);
           player->skill = 0.9f;
           t.Seconds(6.0f);
         },
         [](TourContext& t) {
           // Removed before leaving, so that it does not go on playing in the stops that follow.
           if (Node* player = t.world().root().FindDeep("TourPlayer")) player->Destroy();
           // After 6 seconds the attempt may still be running, with no results to leave from, so
           // it is left through the game manager and not by the card's button.
           if (GameManager* game = t.game().game()) game->LeaveFromMinigame();
           t.Until([&t] { return t.game().menuScreens().menu->node()->ActiveInHierarchy(); },
                   10.0f);
           t.Seconds(1.0f);
           t.Tap(Tab(t, MainMenu::kPlay));
           t.Seconds(1.0f);
         }});
  }
}
