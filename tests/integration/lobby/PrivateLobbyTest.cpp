// Two friends in a private lobby, each a headless game whose flow owns its room client, against
// the room service on loopback: one creates the room, the other joins by its code, both press
// ready and a match is played to its end by two automatic players; then a rematch, in another
// hall the host chose after the guest asked for it; then the guest leaves and the host's lobby
// closes. Lobby calls no honest friend can send are refused without changing anything.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "OnlineDevice.h"
#include "RoomsTestKit.h"
#include "common/Log.h"
#include "economy/CollectionManager.h"
#include "flow/GameManager.h"
#include "match/AutoPlayer.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"

namespace {

// The log lines of every thread that hold a text.
class ThreadLog {
 public:
  ThreadLog() {
    Log::SetSink([this](Log::Level, std::string_view line) {
      std::lock_guard lock(mutex_);
      lines_.emplace_back(line);
    });
  }
  ~ThreadLog() { Log::SetSink({}); }
  int Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const std::string& line : lines_) n += line.find(text) != std::string::npos;
    return n;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// A friend with coins, a trophy record that opens the first three halls, an automatic player on
// the court and a pop-up for the flow's messages (its text returned); halls 0, 1 and 2 cost 50,
// 100 and 150.
Text* Prepare(OnlineDevice& device, const std::string& username) {
  device.Use();
  device.cloud->Write(DataManager::usernameKey, username);
  device.cloud->Write(DataManager::coinsKey, 1000);
  device.cloud->Write(DataManager::trophyKey, 400);
  device.cloud->Write("Stats", DataMap{{"TrophyRecord", 520}});
  device.collection->LoadAmounts();
  DataManager::instance->entryFees = {50, 100, 150};
  AutoPlayer* player = device.world->CreateBehaviour<AutoPlayer>("autoPlayer", nullptr);
  player->skill = 0.7f;
  // The pop-up: holder, panel (child 0) with an icon (child 0) and the message (child 1).
  Node* popUp = device.world->CreateNode("PopUp");
  Node* panel = device.world->CreateNode("Panel", popUp);
  device.world->CreateNode("Icon", panel);
  device.game->screens().popUpHolder = popUp;
  return device.world->CreateNode("Message", panel)->AddComponent<Text>();
}

int32_t Coins(OnlineDevice& device) {
  device.Use();
  return device.collection->RequestAmount("Currency");
}

bool MatchOn(OnlineDevice& a, OnlineDevice& b) {
  return a.score->IsGameOn() && b.score->IsGameOn();
}

// Both lobbies show the rematch button again once the match's end has been settled.
bool BackInLobby(OnlineDevice& a, OnlineDevice& b) {
  return !a.score->IsGameOn() && !b.score->IsGameOn() && a.game->results().rematchButtonShown &&
         b.game->results().rematchButtonShown;
}

}  // namespace

TEST(PrivateLobby, TwoFriendsPlayRematchInTheHostsHallAndTheLobbyClosesWhenOneLeaves) {
  ThreadLog log;
  TestService service;
  OnlineDevice host("host", service.ClientConfig(), 21, true);
  OnlineDevice guest("guest", service.ClientConfig(), 22, true);
  Text* hostPopUp = Prepare(host, "Hana");
  Prepare(guest, "Gus");

  // The host creates the room; the guest types its code.
  host.Use();
  host.game->OpenPrivateGameScreen();
  host.game->CreatePrivateRoom();
  ASSERT_TRUE(RunDevices(
      {&host}, [&] { return host.client->InRoom(); }, 10.0));
  const std::string code = host.game->matchmaking().codeGeneratingWantedCode;
  ASSERT_EQ(code.size(), 4u);
  guest.Use();
  guest.game->OpenPrivateGameScreen();
  guest.game->matchmakingView().codeInput = code;
  guest.game->JoinPrivateGame();
  ASSERT_TRUE(RunDevices(
      {&host, &guest},
      [&] { return host.game->HasGotOpponentInfo() && guest.game->HasGotOpponentInfo(); }, 10.0));
  EXPECT_EQ(host.game->opponent().opponentName, "Gus");
  EXPECT_EQ(guest.game->opponent().opponentName, "Hana");
  // No match starts by itself: both wait on the ready button.
  RunDevices(
      {&host, &guest}, [] { return false; }, 2.0);
  EXPECT_FALSE(host.score->IsGameOn() || guest.score->IsGameOn());
  for (OnlineDevice* d : {&host, &guest}) {
    EXPECT_TRUE(d->game->results().rematchButtonShown) << d->name;
    EXPECT_EQ(d->game->results().rematchText, "Ready") << d->name;
    EXPECT_EQ(d->game->results().rematchCostText, "50<sprite=0>") << d->name;
    EXPECT_EQ(d->game->lobby().privateMatchAvailableHalls, (std::vector<int>{0, 1, 2})) << d->name;
  }

  // Calls no honest friend sends are refused, and change nothing.
  struct Forged {
    const char* what;
    const char* call;
    NetArgs args;
    const char* why;
  };
  const Forged forged[] = {
      {"a start nobody asked for", "OnRematchStart", {}, "has not pressed ready"},
      {"a ready for a hall outside the table",
       "OnOpponentWantsRematch",
       {int32_t{99}},
       "outside the hall table"},
      {"a ready of the wrong type", "OnOpponentWantsRematch", {std::string("0")}, "wrong types"},
      {"a hall neither may play",
       "PrivateMatchMapChanged",
       {int32_t{5}},
       "not one both players may play"},
      {"a start request to a host that is not ready",
       "AskHostToStart",
       {int32_t{0}, int32_t{1}},
       "carries 2 values"},
  };
  for (const Forged& f : forged) {
    SCOPED_TRACE(f.what);
    const int before = log.Count(f.why);
    guest.Use();
    ASSERT_TRUE(guest.client->SendRemoteCall(RpcTarget::Others, f.call, f.args));
    ASSERT_TRUE(RunDevices(
        {&host, &guest}, [&] { return log.Count(f.why) > before; }, 2.0));
  }
  EXPECT_FALSE(host.game->lobby().opponentRequestedRematch);
  EXPECT_FALSE(host.game->results().messageFromOpponentShown);
  EXPECT_FALSE(host.score->IsGameOn());
  EXPECT_EQ(host.game->GetCurrentHall(), 0);
  const int refusals = log.Count("Refused");

  // The host is ready first: the guest reads "Ready?" over the host, answers "Yes!", and the
  // host starts the first match on both phones, each paying the fee of hall 0.
  host.Use();
  host.game->RequestRematch();
  EXPECT_EQ(host.game->results().messageFromYouText, "Ready?");
  ASSERT_TRUE(RunDevices(
      {&host, &guest}, [&] { return guest.game->lobby().opponentRequestedRematch; }, 5.0));
  EXPECT_EQ(guest.game->results().messageFromOpponentText, "Ready?");
  EXPECT_FALSE(guest.score->IsGameOn());
  guest.Use();
  guest.game->RequestRematch();
  EXPECT_EQ(guest.game->results().messageFromYouText, "Yes!");
  ASSERT_TRUE(RunDevices(
      {&host, &guest}, [&] { return MatchOn(host, guest); }, 10.0));
  EXPECT_EQ(Coins(host), 950);
  EXPECT_EQ(Coins(guest), 950);
  EXPECT_EQ(host.score->LocalRole(), "Master");

  // Played to its end; the winner takes both fees (and the first private match's bonus goes to
  // both); no trophies change hands in a private match.
  ASSERT_TRUE(RunDevices(
      {&host, &guest}, [&] { return BackInLobby(host, guest); }, 900.0));
  const RallyState& first = host.score->Rally();
  EXPECT_EQ(first.yourScore, guest.score->Rally().opponentScore);
  EXPECT_GE(std::max(first.yourScore, first.opponentScore), 5);
  const bool hostWon = first.yourScore > first.opponentScore;
  EXPECT_EQ(Coins(host), 950 + 500 + (hostWon ? 100 : 0));
  EXPECT_EQ(Coins(guest), 950 + 500 + (hostWon ? 0 : 100));
  for (OnlineDevice* d : {&host, &guest}) {
    d->Use();
    EXPECT_EQ(d->collection->RequestAmount("Trophy"), 400) << d->name;
    EXPECT_EQ(d->game->results().rematchText, "Rematch") << d->name;
    EXPECT_TRUE(d->client->InRoom()) << d->name;
  }

  // The guest asks for hall 1; the host sees the request and takes it with its arrows; the
  // guest's ready button is blocked for a second after the change.
  guest.Use();
  guest.game->OnSelectHallFromLobby(1);
  EXPECT_EQ(guest.game->lobby().yourBubbleHall, 1);
  EXPECT_EQ(guest.game->GetCurrentHall(), 0);  // only asked
  ASSERT_TRUE(RunDevices(
      {&host, &guest}, [&] { return host.game->lobby().opponentBubbleHall == 1; }, 5.0));
  host.Use();
  host.game->ChangeMapFromLobby(true);
  EXPECT_EQ(host.game->GetCurrentHall(), 1);
  ASSERT_TRUE(RunDevices(
      {&host, &guest}, [&] { return guest.game->GetCurrentHall() == 1; }, 5.0));
  EXPECT_EQ(guest.game->results().rematchCostText, "100<sprite=0>");
  // A ready the guest sent for the old hall, arriving after the change, is denied on the host.
  guest.Use();
  ASSERT_TRUE(
      guest.client->SendRemoteCall(RpcTarget::Others, "OnOpponentWantsRematch", {int32_t{0}}));
  ASSERT_TRUE(RunDevices(
      {&host, &guest}, [&] { return hostPopUp->text == "Rematch request denied"; }, 5.0));
  EXPECT_FALSE(host.game->lobby().opponentRequestedRematch);
  guest.Use();
  guest.game->RequestRematch();
  EXPECT_FALSE(guest.game->lobby().youRequestedRematch) << "pressed within the cooldown";
  RunDevices(
      {&host, &guest}, [] { return false; }, 1.1);

  // Now the guest asks first ("Again?"), the host answers "Sure!" and starts the second match.
  const int32_t hostCoins = Coins(host), guestCoins = Coins(guest);
  guest.Use();
  guest.game->RequestRematch();
  EXPECT_EQ(guest.game->results().messageFromYouText, "Again?");
  ASSERT_TRUE(RunDevices(
      {&host, &guest}, [&] { return host.game->lobby().opponentRequestedRematch; }, 5.0));
  EXPECT_EQ(host.game->results().messageFromOpponentText, "Again?");
  host.Use();
  host.game->RequestRematch();
  ASSERT_TRUE(RunDevices(
      {&host, &guest}, [&] { return MatchOn(host, guest); }, 10.0));
  EXPECT_EQ(Coins(host), hostCoins - 100);
  EXPECT_EQ(Coins(guest), guestCoins - 100);
  EXPECT_EQ(host.game->GetCurrentHall(), 1);
  EXPECT_EQ(guest.game->GetCurrentHall(), 1);
  ASSERT_TRUE(RunDevices(
      {&host, &guest}, [&] { return BackInLobby(host, guest); }, 900.0));
  EXPECT_EQ(host.score->Rally().yourScore, guest.score->Rally().opponentScore);
  EXPECT_EQ(log.Count("Refused"), refusals) << "the honest friends refused each other";

  // The guest leaves: the host's lobby tells it and closes after two seconds.
  guest.Use();
  guest.game->LeaveGame();
  ASSERT_TRUE(RunDevices(
      {&host, &guest}, [&] { return host.game->results().opponentLeftShown; }, 5.0));
  EXPECT_FALSE(host.game->results().rematchButtonShown);
  ASSERT_TRUE(RunDevices(
      {&host, &guest}, [&] { return host.client->state() == ClientState::Disconnected; }, 4.0));
  EXPECT_FALSE(host.game->IsPrivateMatch());
  EXPECT_EQ(guest.client->state(), ClientState::Disconnected);
}
