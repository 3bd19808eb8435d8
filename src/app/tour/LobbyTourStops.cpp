// The tour's stops of a private match: the room screen with a friend's code being typed, and
// the room made with its code, waiting for the friend.
#include <chrono>
#include <functional>
#include <thread>

#include "app/GameWorld.h"
#include "app/tour/ScreenTour.h"
#include "flow/GameManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiTextField.h"
#include "screens/MatchScreens.h"
#include "screens/PlaySection.h"
#include "screens/lobby/PrivateLobbyScreen.h"
#include "screens/lobby/PrivateRoomPanel.h"

namespace {
PrivateRoomPanel* Room(TourContext& t) {
  MatchScreens* screens = t.game().matchScreens();
  return screens && screens->privateLobby ? screens->privateLobby->room : nullptr;
}

// Frames with short real pauses until a condition holds: the room service answers from its own
// thread.
bool Await(TourContext& t, const std::function<bool()>& done, int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 2) {
    if (done()) return true;
    t.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}
}  // namespace

void AddLobbyTourStops(ScreenTour& tour) {
  tour.Add({"private_room",
            [](TourContext& t) {
              t.Tap(t.game().menuScreens().play->friends->node());
              t.Seconds(0.6f);
              if (PrivateRoomPanel* room = Room(t)) {
                t.Tap(room->codeInput->node());
                t.world().input().PushText("KQW");
              }
              t.Seconds(0.3f);
            },
            {}});
  tour.Add({"private_code",
            [](TourContext& t) {
              PrivateRoomPanel* room = Room(t);
              if (!room) return;
              room->codeInput->Blur();
              t.Tap(room->create->node());
              GameManager& game = *t.game().game();
              Await(
                  t,
                  [&game] {
                    const std::string& code = game.matchmaking().codeGeneratingWantedCode;
                    return !code.empty() && game.matchmakingView().codeText == code;
                  },
                  10000);
              t.Seconds(0.3f);
            },
            [](TourContext& t) {
              if (PrivateRoomPanel* room = Room(t)) t.Tap(room->back->node());
              t.Seconds(1.5f);
            }});
}
