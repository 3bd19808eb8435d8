// The tour's stops of a private match: the room screen with a friend's code being typed, the
// room made with its code, waiting for the friend, and the lobby once the friend (a second room
// client in this process) has joined by the code and pressed ready.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/EmbeddedRooms.h"
#include "app/GameWorld.h"
#include "app/OnlineServices.h"
#include "app/tour/ScreenTour.h"
#include "common/DataJson.h"
#include "common/DataValue.h"
#include "flow/GameManager.h"
#include "platform/cloud/HttpClient.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiTextField.h"
#include "platform/net/RoomClient.h"
#include "platform/net/enet/EnetRoomTransport.h"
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
bool Await(TourContext& t, const std::function<bool()>& done, int milliseconds,
           RoomClient* other = nullptr) {
  for (int waited = 0; waited < milliseconds; waited += 2) {
    if (done()) return true;
    t.Frames(1);
    if (other) other->Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

// The friend: a guest account of its own on the game's backend and a bare room client on the
// game's rooms that joins the room by its code, tells who it is and presses ready, as the
// friend's game would.
struct Friend {
  std::string userId, token;
  std::unique_ptr<RoomClient> client;

  // Signs up as a new guest; false when the backend did not answer as it should.
  bool SignUp(const std::string& serverUrl) {
    HttpClient http(serverUrl);
    const HttpReply reply = http.Send("POST", "/v1/accounts/anonymous", "{}");
    std::optional<DataValue> answer =
        reply.status == 200 ? datajson::ReadLeniently(reply.body) : std::nullopt;
    const DataMap* fields = answer ? answer->AsMap() : nullptr;
    if (!fields) return false;
    userId = data::Text(*fields, "userId");
    token = data::Text(*fields, "token");
    return !userId.empty() && !token.empty();
  }
};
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
            {}});
  auto pal = std::make_shared<Friend>();
  tour.Add({"private_lobby",
            [pal](TourContext& t) {
              OnlineServices* online = t.game().online();
              if (!online || !online->rooms()) return;
              GameManager& game = *t.game().game();
              const std::string code = game.matchmaking().codeGeneratingWantedCode;
              if (!pal->SignUp(online->serverUrl())) return;
              pal->client = MakeEnetRoomClient(online->rooms()->clientConfig);
              RoomClient& other = *pal->client;
              other.SetAuthToken(pal->token);
              other.SetNickname("Gus");
              other.ConnectToRegion("eu", "26");
              const bool joined = Await(
                  t,
                  [&] {
                    return other.state() == ClientState::ConnectedToMaster && other.JoinRoom(code);
                  },
                  5000, &other);
              if (!joined || !Await(
                                 t, [&] { return game.AreBothPlayersConnected(); }, 5000, &other))
                return;
              other.SendRemoteCall(RpcTarget::Others, "SharePlayerInformation",
                                   {int32_t{0}, pal->userId, std::string("Gus"), int32_t{320},
                                    int32_t{400}, int32_t{2}});
              other.SendRemoteCall(RpcTarget::Others, "OnOpponentWantsRematch", {int32_t{0}});
              other.Flush();
              Await(
                  t, [&] { return game.lobby().opponentRequestedRematch; }, 5000, &other);
              Await(
                  t, [] { return false; }, 300, &other);
            },
            [pal](TourContext& t) {
              if (pal->client) {
                pal->client->Disconnect();
                Await(
                    t, [] { return false; }, 200, pal->client.get());
              }
              if (PrivateRoomPanel* room = Room(t); room && room->node()->ActiveInHierarchy())
                t.Tap(room->back->node());
              else
                t.game().game()->LeaveGame();
              t.Seconds(1.5f);
              pal->client.reset();
            }});
}
