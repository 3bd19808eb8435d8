// The tour's stops from PLAY to the results and back: the waiting screen of a real search, the
// versus screen as the bot comes, the match's overlay with a bubble each side, the quick
// messages' options, the leave question, the silent opponent's countdown, the results while
// their rewards come and once paid, and the lost-connection pop-up.
#include <string_view>

#include "app/GameWorld.h"
#include "app/tour/ScreenTour.h"
#include "flow/GameManager.h"
#include "match/RallyState.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "screens/MatchHud.h"
#include "screens/MatchScreens.h"
#include "screens/PlaySection.h"
#include "screens/ResultsScreen.h"

namespace {
GameManager& Game(TourContext& t) {
  return *t.game().game();
}
MatchScreens& Screens(TourContext& t) {
  return *t.game().matchScreens();
}
// Points won by you (Y) or the other side (O), a frame each, while the match is on.
void Play(TourContext& t, std::string_view points) {
  ScoreHandler* score = t.game().score();
  for (char p : points) {
    if (!score || !score->IsGameOn()) break;
    score->Score(p == 'Y' ? score->LocalRole() : score->OpponentRole());
    t.Frames(1);
  }
}
}  // namespace

void AddMatchTourStops(ScreenTour& tour) {
  tour.Add({"waiting",
            [](TourContext& t) {
              t.Tap(t.game().menuScreens().play->play->node());
              t.Seconds(2.0f);
            },
            {}});
  tour.Add({"versus",
            [](TourContext& t) {
              t.Until([&t] { return Screens(t).phase() == LobbyPhase::Versus; }, 30.0f);
              t.Seconds(1.2f);
            },
            {}});
  tour.Add({"match",
            [](TourContext& t) {
              ScoreHandler* score = t.game().score();
              t.Until(
                  [&t, score] {
                    return score && score->IsGameOn() && Screens(t).phase() == LobbyPhase::Hidden;
                  },
                  15.0f);
              Play(t, "YO");
              Game(t).ReceiveIngameMessage("Well played!");
              Game(t).SendIngameMessage("Nice shot!");
              t.Seconds(0.3f);
            },
            {}});
  tour.Add({"match_messages",
            [](TourContext& t) {
              t.Tap(Screens(t).hud->messageButton->node());
              t.Seconds(0.3f);
            },
            [](TourContext& t) {
              Game(t).HideShowMessageOptions(false);
              t.Seconds(0.3f);
            }});
  tour.Add({"match_leave",
            [](TourContext& t) {
              t.Back();
              t.Seconds(0.4f);
            },
            [](TourContext& t) {
              Game(t).CloseLeaveGameMenu();
              t.Seconds(0.4f);
            }});
  tour.Add({"match_silent",
            [](TourContext& t) {
              // The other side does not play its turn: the countdown to its forfeit shows.
              ScoreHandler* score = t.game().score();
              t.Until(
                  [&] {
                    score->Rally().yourTurn = false;
                    return Screens(t).hud->forfeitPanel->ActiveInHierarchy();
                  },
                  20.0f);
              t.Seconds(0.5f);
            },
            {}});
  tour.Add({"results_rewards",
            [](TourContext& t) {
              Play(t, "YYYY");
              t.Seconds(4.5f);
            },
            {}});
  tour.Add({"results",
            [](TourContext& t) {
              t.Until([&t] { return Screens(t).results->buttons->ActiveInHierarchy(); }, 15.0f);
              t.Seconds(0.5f);
            },
            {}});
  tour.Add({"disconnect",
            [](TourContext& t) {
              MatchmakingView& view = Game(t).matchmakingView();
              view.disconnectScreenReason = "Disconnected";
              view.disconnectScreenReason2 = "check your connection";
              Game(t).screens().disconnectScreen->SetActive(true);
              t.Seconds(0.4f);
            },
            [](TourContext& t) {
              Game(t).CloseDisconnectScreen();
              t.Seconds(0.4f);
              t.Tap(Screens(t).results->menu->node());
              t.Seconds(1.0f);
            }});
}
