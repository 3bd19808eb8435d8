// The room service and the game's room client together over loopback: matchmaking, private
// rooms, the master handover, refusals, ordered delivery over a bad network, and peers that
// misbehave.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "LossyUdpRelay.h"
#include "RoomsTestKit.h"
#include "common/Log.h"
#include "platform/engine/World.h"
#include "protocol/RoomMessages.h"

namespace {

// Both sides of matchmaking build their properties here: the filter given to JoinRandomRoom and
// the properties of a created room. Key and value type therefore stay the same on both; a change
// made to one side only would keep searchers from meeting.
NetProps Level(const std::string& level) {
  return {{"level", NetValue{level}}};
}

// The limit of 2 matches the player count that SearchPublic passes to JoinRandomRoom, so change
// the two together.
RoomOptions PublicRoom(const std::string& level) {
  RoomOptions options;
  options.maxPlayers = 2;
  options.customProperties = Level(level);
  // This list holds only the key; the value it refers to is the one set in customProperties on the
  // line before.
  options.propertiesForMatchmaking = {"level"};
  return options;
}

// It carries no level and is not visible, so the tests reach such a room through JoinByName, with
// the name given to CreateRoom.
RoomOptions PrivateRoom() {
  RoomOptions options;
  options.maxPlayers = 2;
  options.visible = false;
  return options;
}

// The game's public search: join a random room of the level, or open one when none is free.
void SearchPublic(TestPlayer& player, const std::string& level) {
  // Events of an earlier search would satisfy the waits below at once. There is no second clear
  // before CreateRoom, so a player who had to open a room ends with both "random failed
  // NoMatchFound" and "joined" in its list, which the tests use to tell a creator from a joiner.
  player.events.Clear();
  // ASSERT macros need a function that returns void. A failure here leaves only this helper, and
  // the calling test goes on with its next line.
  ASSERT_TRUE(player.client->JoinRandomRoom(Level(level), 2));
  ASSERT_TRUE(PumpUntil({&player}, [&] {
    return player.events.Has("joined") || player.events.Has("random failed NoMatchFound");
  }));
  if (player.events.Has("joined")) return;
  ASSERT_TRUE(player.client->CreateRoom("", PublicRoom(level)));
  ASSERT_TRUE(PumpUntil({&player}, [&] { return player.events.Has("joined"); }));
}

// The expected text is a whole event line, so the same helper serves successes ("joined") and
// refusals ("join failed RoomFull"). It gives false when the client rejects the request at once or
// the event does not come in time. Only this player is pumped, and its earlier events are gone
// afterwards.
bool JoinByName(TestPlayer& player, const std::string& name, const std::string& expected) {
  player.events.Clear();
  if (!player.client->JoinRoom(name)) return false;
  return PumpUntil({&player}, [&] { return player.events.Has(expected); });
}

}  // namespace

TEST(RoomsIntegration, RandomJoinMeetsOnTheSameLevelOnly) {
  TestService service;
  TestPlayer a("a", service.ClientConfig()), b("b", service.ClientConfig()),
      c("c", service.ClientConfig());
  for (TestPlayer* p : {&a, &b, &c}) ASSERT_TRUE(ConnectAndWait(*p));
  EXPECT_EQ(a.client->userId(), "user-a");
  EXPECT_EQ(a.client->region(), "eu");

  // The order of the searches matters: a finds nothing and opens the room, which makes it master,
  // and b searches only once that room exists.
  SearchPublic(a, "mmn213");
  EXPECT_TRUE(a.events.Has("random failed NoMatchFound"));
  EXPECT_TRUE(a.client->IsMasterClient());
  SearchPublic(b, "mmn213");
  SearchPublic(c, "mmn100");  // another hall: must not meet the others

  // b has already joined when its search returns, but a has not been pumped since, so a's notice
  // of the newcomer still has to be waited for.
  ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return a.events.Has("entered user-b"); }));
  EXPECT_EQ(a.client->room()->name, b.client->room()->name);
  EXPECT_NE(c.client->room()->name, a.client->room()->name);
  EXPECT_EQ(c.client->room()->playerCount(), 1);
  EXPECT_TRUE(c.events.Has("random failed NoMatchFound"));
  // Each side learns who the other is as the service authenticated it.
  const RoomState& room = *b.client->room();
  ASSERT_EQ(room.playerCount(), 2);
  // The master is looked up in b's copy of the room, so this checks what b was told about a, not
  // what a knows of itself.
  EXPECT_EQ(room.Find(room.masterActor)->userId, "user-a");
  EXPECT_EQ(b.client->localPlayer()->userId, "user-b");
  EXPECT_FALSE(b.client->IsMasterClient());
  EXPECT_EQ(room.customProperties.at("level"), NetValue{std::string("mmn213")});

  // A full room is no longer offered: a fourth player on the level opens a new room.
  TestPlayer d("d", service.ClientConfig());
  ASSERT_TRUE(ConnectAndWait(d));
  SearchPublic(d, "mmn213");
  EXPECT_TRUE(d.events.Has("random failed NoMatchFound"));
  // The counts take in connected players whatever room they are in: a and b together, c on the
  // other level and d alone make 4.
  EXPECT_EQ(d.client->regionPlayerCount(), 4);
  EXPECT_EQ(d.client->servicePlayerCount(), 4);
}

TEST(RoomsIntegration, TwoSearchersAtOnceMeetInOneRoomAndTheLogTellsTheOperator) {
  // Declared before the service, so it is there before the service starts and is destroyed after
  // it.
  LogCapture log;
  TestService service;
  TestPlayer a("a", service.ClientConfig()), b("b", service.ClientConfig());
  for (TestPlayer* p : {&a, &b}) ASSERT_TRUE(ConnectAndWait(*p));

  // Both search before either hears back; each opens a room of its own as the game does when
  // its random join fails.
  std::map<TestPlayer*, bool> created;
  // Runs on every pump for each player. The failure event stays in the list, so without the
  // created flag a new CreateRoom would go out each time round. It gives true once this player's
  // room holds two.
  auto play = [&](TestPlayer& p) {
    if (!created[&p] && p.events.Has("random failed NoMatchFound")) {
      created[&p] = true;
      p.client->CreateRoom("", PublicRoom("mmn213"));
    }
    return p.client->InRoom() && p.client->room()->playerCount() == 2;
  };
  ASSERT_TRUE(a.client->JoinRandomRoom(Level("mmn213"), 2));
  ASSERT_TRUE(b.client->JoinRandomRoom(Level("mmn213"), 2));
  // The single & is deliberate: both calls must run in every round. With && the second would be
  // skipped while the first is false, and b would never open a room if b's search were the one
  // that failed.
  ASSERT_TRUE(PumpUntil(
      {&a, &b}, [&] { return play(a) & play(b); }, 5.0));
  EXPECT_EQ(a.client->room()->name, b.client->room()->name);
  // The flags add up as integers: 2 would mean that each opened a room of its own, 0 that neither
  // did.
  EXPECT_EQ(created[&a] + created[&b], 1);  // the other one's join waited for that room
  std::string room = a.client->room()->name;

  // A searcher whose predecessor never opens its room hears of its failure after the wait.
  TestPlayer c("c", service.ClientConfig()), d("d", service.ClientConfig());
  for (TestPlayer* p : {&c, &d}) ASSERT_TRUE(ConnectAndWait(*p));
  // c gets its failure and then does not call CreateRoom, which is what leaves d waiting for a
  // room that never appears.
  ASSERT_TRUE(c.client->JoinRandomRoom(Level("mmn100"), 2));
  ASSERT_TRUE(PumpUntil({&c}, [&] { return c.events.Has("random failed NoMatchFound"); }));
  // Taken before the request goes out, so the measured time covers the whole wait. The answer has
  // to come no sooner than 1.4 seconds and within the 4 seconds allowed to the pump.
  auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(d.client->JoinRandomRoom(Level("mmn100"), 2));
  ASSERT_TRUE(PumpUntil(
      {&d}, [&] { return d.events.Has("random failed NoMatchFound"); }, 4.0));
  EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1400));

  b.client->Disconnect();
  // Three things are awaited because they need not happen together: a's notice, b's own state and
  // the service's log line. The log checks below would otherwise run before the line about b is
  // written.
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] {
    return a.events.Has("left user-b") && b.client->state() == ClientState::Disconnected &&
           log.Contains("(user-b) left: ");
  }));
  // Who came and went and why, and what the rooms did, are in the service's log; the client's
  // line about its closed link has the link's own figures, not ENet's cleared ones.
  for (const std::string& line :
       std::vector<std::string>{"(user-a) connected to region eu from 127.0.0.1",
                                std::string("room ") + room + " created in region eu",
                                std::string("match started in room ") + room,
                                std::string("(user-b) left: closed the connection")})
    EXPECT_TRUE(log.Contains(line)) << line;
  EXPECT_TRUE(log.Contains("closed (value 0, round trip "));
  // ENet gives a peer a default round trip of 500 ms when it is reset, so that figure in the log
  // would mean it was read after the reset.
  EXPECT_FALSE(log.Contains("round trip 500 ms"));
}

TEST(RoomsIntegration, PrivateRoomIsJoinedByNameAndRefusesAThirdPlayer) {
  TestService service;
  TestPlayer host("host", service.ClientConfig()), guest("guest", service.ClientConfig()),
      third("third", service.ClientConfig());
  for (TestPlayer* p : {&host, &guest, &third}) ASSERT_TRUE(ConnectAndWait(*p));

  ASSERT_TRUE(host.client->CreateRoom("KQWD", PrivateRoom()));
  ASSERT_TRUE(PumpUntil({&host}, [&] { return host.events.Has("joined"); }));
  EXPECT_FALSE(host.client->room()->visible);

  // Invisible rooms are never found by a random join.
  ASSERT_TRUE(guest.client->JoinRandomRoom({}, 2));
  ASSERT_TRUE(PumpUntil({&guest}, [&] { return guest.events.Has("random failed NoMatchFound"); }));

  EXPECT_TRUE(JoinByName(guest, "KQWD", "joined"));
  EXPECT_TRUE(PumpUntil({&host, &guest}, [&] { return host.events.Has("entered user-guest"); }));
  // Host and guest fill the two places, so the name is found and only the size of the room stands
  // in the way.
  EXPECT_TRUE(JoinByName(third, "KQWD", "join failed RoomFull"));
  EXPECT_TRUE(JoinByName(third, "ZZZD", "join failed RoomNotFound"));
  // A refused join costs only the attempt. The connection stays usable, and the create request
  // that follows depends on it.
  EXPECT_EQ(third.client->state(), ClientState::ConnectedToMaster);

  // The same code again cannot be created while the room lives.
  third.events.Clear();
  ASSERT_TRUE(third.client->CreateRoom("KQWD", PrivateRoom()));
  EXPECT_TRUE(PumpUntil({&third}, [&] { return third.events.Has("create failed NameTaken"); }));

  // A closed room says so.
  TestPlayer other("other", service.ClientConfig());
  ASSERT_TRUE(ConnectAndWait(other));
  ASSERT_TRUE(other.client->CreateRoom("PLMD", PrivateRoom()));
  ASSERT_TRUE(PumpUntil({&other}, [&] { return other.events.Has("joined"); }));
  ASSERT_TRUE(other.client->SetRoomOpen(false));
  // The change must have come back before the third player tries. The two use separate
  // connections, and nothing orders a message on one against a message on the other.
  ASSERT_TRUE(PumpUntil({&other}, [&] { return !other.client->room()->open; }));
  // This room has one player out of two, so the refusal can come only from its being closed, not
  // from its being full.
  EXPECT_TRUE(JoinByName(third, "PLMD", "join failed RoomClosed"));
}

TEST(RoomsIntegration, MasterLeavesAndTheOtherBecomesMaster) {
  TestService service;
  TestPlayer a("a", service.ClientConfig()), b("b", service.ClientConfig());
  for (TestPlayer* p : {&a, &b}) ASSERT_TRUE(ConnectAndWait(*p));
  ASSERT_TRUE(a.client->CreateRoom("ABCD", PrivateRoom()));
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.events.Has("joined"); }));
  ASSERT_TRUE(JoinByName(b, "ABCD", "joined"));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.events.Has("entered user-b"); }));
  EXPECT_FALSE(b.client->IsMasterClient());
  // Refused on the spot by the client's return value; no pumping is needed to learn it.
  EXPECT_FALSE(b.client->SetRoomOpen(false));  // only the master may

  ASSERT_TRUE(a.client->LeaveRoom());
  // Checked before any pump: the call only starts the departure, and "left room" arrives later.
  EXPECT_EQ(a.client->state(), ClientState::Leaving);
  ASSERT_TRUE(PumpUntil(
      {&a, &b}, [&] { return a.events.Has("left room") && b.events.Has("master user-b"); }));
  // There is no further wait for this event, so the departure has to be reported no later than the
  // change of master.
  EXPECT_TRUE(b.events.Has("left user-a"));
  EXPECT_TRUE(b.client->IsMasterClient());
  EXPECT_EQ(b.client->room()->playerCount(), 1);
  // Leaving keeps the connection: the old master can search again at once.
  EXPECT_EQ(a.client->state(), ClientState::ConnectedToMaster);
  EXPECT_FALSE(a.client->InRoom());
  EXPECT_TRUE(JoinByName(a, "ABCD", "joined"));
  // Coming back does not restore the role: b took it over and keeps it while it stays in the room.
  EXPECT_FALSE(a.client->IsMasterClient());

  // A disconnect of the master in a room hands over the same way.
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.events.Has("entered user-a"); }));
  // JoinByName cleared a's events when it came back, so the "master user-a" awaited next can only
  // come from this second handover.
  b.client->Disconnect();
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] {
    return b.events.Has("disconnected ClientDisconnect") && a.events.Has("master user-a");
  }));
  EXPECT_EQ(b.client->state(), ClientState::Disconnected);
}

TEST(RoomsIntegration, RefusalsHaveTheirOwnCauses) {
  TestService service;
  struct Case {
    const char* name;
    std::string version;
    std::string token;
    const char* expected;
  };
  // Each case has one thing wrong. The old client brings a token of the usual form and fails on
  // its version; the other two have the right version and fail on the token.
  for (const Case& c : {Case{"old", "25", "token-old", "disconnected VersionMismatch"},
                        Case{"forger", "26", "forged", "disconnected AuthenticationFailed"},
                        Case{"anon", "26", "", "disconnected AuthenticationFailed"}}) {
    TestPlayer player(c.name, service.ClientConfig());
    player.client->SetAuthToken(c.token);
    ASSERT_TRUE(player.client->ConnectToBestRegion(c.version));
    EXPECT_TRUE(PumpUntil({&player}, [&] { return player.events.Has(c.expected); })) << c.name;
    EXPECT_FALSE(player.events.Has("connected")) << c.name;
  }

  // Nothing listening: the connection cannot be made.
  RoomClientConfig nowhere;
  nowhere.regions = {{"eu", "127.0.0.1", 1}};
  nowhere.connectSeconds = 0.5;
  TestPlayer lost("lost", nowhere);
  // True means only that the attempt has begun. The failure comes later as an event, after the
  // half second set above.
  ASSERT_TRUE(lost.client->ConnectToRegion("eu", "26"));
  EXPECT_TRUE(
      PumpUntil({&lost}, [&] { return lost.events.Has("disconnected ExceptionOnConnect"); }));
}

TEST(RoomsIntegration, ServiceFullAndServerTimeout) {
  RoomServerConfig config;
  config.bindHost = "127.0.0.1";
  // Port 0 lets the system choose a free port, so tests do not collide. The real one is known only
  // after Start, which is why endpoints() is read after it.
  config.regions = {{"eu", 0, 1}};
  config.maxPlayers = 1;
  RoomServiceThread service(config, std::make_shared<TestTokens>());
  ASSERT_TRUE(service.Start());
  RoomClientConfig direct;
  direct.regions = service.endpoints();

  // Only the first player goes through the relay, so its link can be silenced while the second
  // still reaches the service directly.
  LossyUdpRelay relay("127.0.0.1", direct.regions[0].port, {});
  RoomClientConfig relayed;
  relayed.regions = {{"eu", "127.0.0.1", relay.port()}};
  TestPlayer first("first", relayed), second("second", direct);
  ASSERT_TRUE(ConnectAndWait(first));
  ASSERT_TRUE(second.client->ConnectToBestRegion("26"));
  EXPECT_TRUE(PumpUntil({&second}, [&] { return second.events.Has("disconnected ServerFull"); }));

  // The service goes silent for the first player: a time-out, not a refusal.
  relay.SetBlackhole(true);
  // Nothing arrives to tell the client that the link is dead; it has to conclude so from the
  // silence, hence the much longer limit.
  EXPECT_TRUE(PumpUntil(
      {&first}, [&] { return first.events.Has("disconnected ServerTimeout"); }, 25.0));
}

TEST(RoomsIntegration, AServiceOverItsBusyLimitRefusesNewcomersAsFull) {
  RoomServerConfig config;
  config.bindHost = "127.0.0.1";
  config.regions = {{"eu", 0, 1}};
  // A share of busy time cannot fall below zero, so even an idle thread is over this limit and the
  // test needs no real load.
  config.admitBusyShare = -1.0;  // a limit the network thread is always over
  RoomServiceThread service(config, std::make_shared<TestTokens>());
  ASSERT_TRUE(service.Start());
  RoomClientConfig direct;
  direct.regions = service.endpoints();
  TestPlayer late("late", direct);
  ASSERT_TRUE(late.client->ConnectToRegion("eu", "26"));
  EXPECT_TRUE(PumpUntil({&late}, [&] { return late.events.Has("disconnected ServerFull"); }));
  EXPECT_EQ(service.metrics().overloadRefusals, 1u);
  EXPECT_NE(service.MetricsText().find("tabletide_rooms_shard_busy_ratio{shard=\"0\"}"),
            std::string::npos);
}

TEST(RoomsIntegration, ThousandCallsArriveCompleteAndInOrderOverALossyNetwork) {
  TestService service;
  RoomClientConfig direct = service.ClientConfig();
  // Each player has its own relay, so a call crosses two bad links: from a to the service, then
  // from the service to b.
  LossyUdpRelay relayA("127.0.0.1", direct.regions[0].port, {0.1, 0.005, 0.03}, 11);
  LossyUdpRelay relayB("127.0.0.1", direct.regions[0].port, {0.1, 0.005, 0.03}, 12);
  RoomClientConfig viaA, viaB;
  viaA.regions = {{"eu", "127.0.0.1", relayA.port()}};
  viaB.regions = {{"eu", "127.0.0.1", relayB.port()}};
  TestPlayer a("a", viaA), b("b", viaB);
  ASSERT_TRUE(ConnectAndWait(a));
  ASSERT_TRUE(ConnectAndWait(b));
  ASSERT_TRUE(a.client->CreateRoom("LAGD", PrivateRoom()));
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.events.Has("joined"); }));
  ASSERT_TRUE(JoinByName(b, "LAGD", "joined"));

  std::vector<int32_t> received;
  std::vector<std::string> scores;
  b.client->SetRemoteCallHandler("ShareMovement",
                                 [&](const RoomPlayer& sender, const NetArgs& args) {
                                   auto unpacked = UnpackArgs<Vec2, int32_t>(args);
                                   // A failed ASSERT leaves only this handler. The number is then
                                   // not recorded, the count never reaches 1,000 and the pump
                                   // below runs into its time limit.
                                   ASSERT_TRUE(unpacked);
                                   EXPECT_EQ(sender.userId, "user-a");
                                   received.push_back(std::get<1>(*unpacked));
                                   // Both values are exact in binary floating point, so they can
                                   // be compared for equality after the journey.
                                   EXPECT_EQ(std::get<0>(*unpacked), Vec2(0.25f, -3.5f));
                                 });
  // Both clients share this handler and its list, so the length of the list is the number of
  // deliveries on the two sides together.
  auto onScore = [&](const RoomPlayer& sender, const NetArgs& args) {
    if (auto s = UnpackArgs<std::string>(args))
      scores.push_back(sender.userId + ":" + std::get<0>(*s));
  };
  a.client->SetRemoteCallHandler("Score", onScore);
  b.client->SetRemoteCallHandler("Score", onScore);

  // 1,000 calls at 100 a second (a touch per frame is faster than the game's 15 a second).
  constexpr int kCalls = 1000;
  int sent = 0;
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(PumpUntil(
      {&a, &b},
      [&] {
        double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The pace follows the clock, not the number of pumps: after 0.25 seconds 25 calls, 0 to
        // 24, must be out, and a slow round is caught up in the next. All 1,000 take about ten
        // seconds, which leaves the rest of the 40 for resending.
        while (sent < kCalls && sent < elapsed * 100.0) {
          EXPECT_TRUE(a.client->SendRemoteCall(RpcTarget::Others, "ShareMovement",
                                               {Vec2(0.25f, -3.5f), int32_t{sent}}));
          ++sent;
        }
        a.client->Flush();
        return static_cast<int>(received.size()) == kCalls;
      },
      40.0))
      << "received " << received.size();
  // The count alone would not show a call lost and another delivered twice; comparing each place
  // with its index finds gaps, repeats and swaps.
  for (int i = 0; i < kCalls; ++i) ASSERT_EQ(received[static_cast<size_t>(i)], i);
  // Shows that packets really were lost; otherwise the test would prove nothing about a bad
  // network.
  EXPECT_GT(relayA.dropped() + relayB.dropped(), 0u);

  // A call to all runs on the sender at once and on the other side once.
  ASSERT_TRUE(a.client->SendRemoteCall(RpcTarget::All, "Score", {std::string("Master")}));
  // No pump lies between the call and this check, so the one entry comes from the sender running
  // its own handler inside SendRemoteCall.
  EXPECT_EQ(scores, std::vector<std::string>{"user-a:Master"});
  ASSERT_TRUE(PumpUntil(
      {&a, &b}, [&] { return scores.size() == 2; }, 10.0));
  EXPECT_EQ(scores[1], "user-a:Master");
}

namespace {

// A peer that speaks raw ENet to the service, to send what no game client would.
class RawPeer {
 public:
  // The null address makes a host that only connects out, with one peer and one channel. ENet must
  // be initialised already. The connect call only starts the handshake; connected_ turns true when
  // Service sees the connect event.
  explicit RawPeer(uint16_t port) {
    host_ = enet_host_create(nullptr, 1, 1, 0, 0);
    ENetAddress address;
    enet_address_set_host(&address, "127.0.0.1");
    address.port = port;
    peer_ = enet_host_connect(host_, &address, 1, 0);
  }
  // Destroying the host also frees peer_, which belongs to it, and closes without telling the
  // other side.
  ~RawPeer() { enet_host_destroy(host_); }
  // Services for a while; true once connected.
  bool WaitConnected() {
    // At most 2,000 rounds of up to one millisecond, so about two seconds before it gives up.
    for (int i = 0; i < 2000 && !connected_; ++i) Service(1);
    return connected_;
  }
  // ENet copies the bytes, so the vector may go once this returns. The flush sends the packet
  // without handling events, so a drop by the service shows only after a later call to Service.
  void Send(const std::vector<uint8_t>& bytes, bool reliable = true) {
    ENetPacket* packet =
        enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    enet_peer_send(peer_, 0, packet);
    enet_host_flush(host_);
  }
  // Handles at most one event per call, so callers loop. A received packet belongs to the receiver
  // and has to be destroyed even though its content is ignored. The disconnect event's data
  // carries the code that the other side gave as its reason.
  void Service(int ms) {
    ENetEvent event;
    if (enet_host_service(host_, &event, static_cast<enet_uint32>(ms)) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        disconnected_ = true;
        code_ = event.data;
      }
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
  }
  bool disconnected() const { return disconnected_; }
  uint32_t code() const { return code_; }

 private:
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  bool disconnected_ = false;
  uint32_t code_ = 0;
};

// The version is the one the ordinary players use, so this hello is not turned away for its
// version.
std::vector<uint8_t> HelloBytes(const std::string& token) {
  return *RoomMessages::Encode(
      RoomMessages::ClientMessage{RoomMessages::Hello{1, "26", "bad", token}});
}

}  // namespace

TEST(RoomsIntegration, MisbehavingPeersAreDroppedWhileAnotherRoomPlays) {
  TestService service;
  RoomClientConfig config = service.ClientConfig();
  TestPlayer a("a", config), b("b", config);
  ASSERT_TRUE(ConnectAndWait(a));
  ASSERT_TRUE(ConnectAndWait(b));
  SearchPublic(a, "mmn111");
  SearchPublic(b, "mmn111");
  // Starts one below the first number sent, so that call 0 passes the same test as the rest. After
  // 4 the handler expects 5; a 6 clears inOrder, which is never set again.
  int32_t got = -1;
  bool inOrder = true;
  b.client->SetRemoteCallHandler("ShareHits", [&](const RoomPlayer&, const NetArgs& args) {
    auto v = UnpackArgs<int32_t>(args);
    if (!v || std::get<0>(*v) != got + 1) inOrder = false;
    if (v) got = std::get<0>(*v);
  });

  // The fixed seed gives the same bytes on every run.
  std::mt19937 random(5);
  std::vector<uint8_t> garbage(200);
  for (uint8_t& byte : garbage) byte = static_cast<uint8_t>(random());
  // A well-formed call, so when it is sent first the only thing wrong with it is the missing
  // hello.
  std::vector<uint8_t> call = *RoomMessages::Encode(
      RoomMessages::ClientMessage{RoomMessages::RemoteCall{"ShareHits", {int32_t{1}}}});
  // It begins as the valid call and is padded with zeros to 5,000 bytes.
  std::vector<uint8_t> oversized = call;
  oversized.resize(5000, 0);
  std::vector<uint8_t> nan = {
      RoomMessages::kRemoteCall, 4, 0, 'S', 'h', 'o', 't', 1, 5, 0, 0, 0xC0, 0x7F};

  struct Attack {
    const char* what;
    std::function<void(RawPeer&)> send;
    RoomMessages::DropCode code;
  };
  // The lambdas hold the byte vectors by reference, so those must be declared before this list and
  // outlive it.
  std::vector<Attack> attacks = {
      {"random bytes", [&](RawPeer& p) { p.Send(garbage); }, RoomMessages::DropCode::BadMessage},
      {"call before hello", [&](RawPeer& p) { p.Send(call); }, RoomMessages::DropCode::BadMessage},
      {"not-a-number argument",
       [&](RawPeer& p) {
         // The hello goes first so that the next message is judged for its content and not for
         // coming too early.
         p.Send(HelloBytes("token-x"));
         p.Send(nan);
       },
       RoomMessages::DropCode::BadMessage},
      {"oversized message",
       [&](RawPeer& p) {
         p.Send(HelloBytes("token-y"));
         p.Send(oversized);
       },
       RoomMessages::DropCode::BadMessage},
      {"unreliable message", [&](RawPeer& p) { p.Send(HelloBytes("token-z"), false); },
       RoomMessages::DropCode::BadMessage},
      {"flood",
       [&](RawPeer& p) {
         p.Send(HelloBytes("token-f"));
         // Each ping is valid in itself; only their number makes the service answer with Flooding
         // instead of BadMessage.
         std::vector<uint8_t> ping =
             *RoomMessages::Encode(RoomMessages::ClientMessage{RoomMessages::Ping{1}});
         for (int i = 0; i < 4000; ++i) p.Send(ping);
       },
       RoomMessages::DropCode::Flooding},
  };

  int sent = 0;
  for (const Attack& attack : attacks) {
    // Every attack gets a fresh connection, which is closed at the end of its turn.
    RawPeer peer(config.regions[0].port);
    ASSERT_TRUE(peer.WaitConnected()) << attack.what;
    attack.send(peer);
    // The match in the other room goes on meanwhile (for up to five seconds: a loaded machine
    // takes a while to push a flood through ENet's window).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto nextHit = std::chrono::steady_clock::now();
    while (!peer.disconnected() && std::chrono::steady_clock::now() < giveUp) {
      peer.Service(1);
      // At a player's pace (50 calls a second), well inside the flood limits.
      if (std::chrono::steady_clock::now() >= nextHit) {
        a.client->SendRemoteCall(RpcTarget::Others, "ShareHits", {int32_t{sent++}});
        // Moving on from the planned time, not from now, keeps the average pace: after a stall of
        // 100 ms the next rounds send the five overdue calls, one each.
        nextHit += std::chrono::milliseconds(20);
      }
      // PumpUntil does not know the raw peer, so this loop services all three by hand.
      a.client->Service();
      b.client->Service();
    }
    EXPECT_TRUE(peer.disconnected()) << attack.what;
    EXPECT_EQ(peer.code(), static_cast<uint32_t>(attack.code)) << attack.what;
  }
  // sent already stands one past the last number used: after 250 calls the last one is 249. Calls
  // still under way when the last peer was dropped are waited for here.
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return got == sent - 1; }));
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(a.events.lines(),
            (std::vector<std::string>{"random failed NoMatchFound", "joined", "entered user-b"}))
      << "the match saw nothing of the attacks";
  EXPECT_TRUE(a.client->InRoom());
  EXPECT_EQ(service.service->metrics().drops.load(), attacks.size());
  // This text holds the number of attacks as a literal, while the check above takes it from the
  // list. Adding an attack means changing the 6.
  EXPECT_NE(service.service->MetricsText().find("tabletide_rooms_drops_total 6"),
            std::string::npos);
}

TEST(RoomsIntegration, BestRegionIsTheNearest) {
  TestService service({"eu", "us"});
  RoomClientConfig direct = service.ClientConfig();
  ASSERT_EQ(direct.regions.size(), 2u);
  // eu sits behind 40 ms of delay; us answers at once.
  LossyUdpRelay far("127.0.0.1", direct.regions[0].port, {0.0, 0.02, 0.02});
  RoomClientConfig config;
  // The slow region is listed first, so a client that simply took the first entry would fail the
  // test.
  config.regions = {{"eu", "127.0.0.1", far.port()}, direct.regions[1]};
  TestPlayer player("p", config);
  ASSERT_TRUE(ConnectAndWait(player));
  EXPECT_EQ(player.client->region(), "us");
  EXPECT_EQ(player.client->regionRoundTrips().size(), 2u);
  // The times are in seconds: 20 ms each way makes 0.04, and the bound of 0.03 leaves some slack.
  EXPECT_GT(player.client->regionRoundTrips().at("eu"), 0.03);
}

TEST(RoomsIntegration, TheWorldPumpsTheClientAndEventsArriveBetweenFrames) {
  TestService service;
  World world;
  TestPlayer local("local", service.ClientConfig()), remote("remote", service.ClientConfig());
  // From here on world.Step services the local client, while the remote one is still serviced by
  // hand. The returned id is what removes the poller later.
  int poller = local.client->AttachTo(world);
  int frames = 0;
  // Runs up to 2,000 frames and asks once more after the last, so an event in the final frame
  // still counts. The short sleep gives the network real time to deliver, since the step length
  // passed to the world does not wait.
  auto runFrames = [&](const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      world.Step(1.0f / 60.0f);
      remote.client->Service();
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  };
  ASSERT_TRUE(local.client->ConnectToBestRegion("26"));
  ASSERT_TRUE(runFrames([&] { return local.events.Has("connected"); }));
  ASSERT_TRUE(ConnectAndWait(remote));
  ASSERT_TRUE(local.client->CreateRoom("WRLD", PrivateRoom()));
  ASSERT_TRUE(runFrames([&] { return local.events.Has("joined"); }));
  ASSERT_TRUE(remote.client->JoinRoom("WRLD"));
  ASSERT_TRUE(runFrames([&] { return local.events.Has("entered user-remote"); }));
  // Both devices see the same fresh player counts once the match is made.
  EXPECT_EQ(local.client->regionPlayerCount(), 2);

  std::vector<int> arrivedInFrame;
  local.client->SetRemoteCallHandler("EnteredHall", [&](const RoomPlayer&, const NetArgs& args) {
    EXPECT_TRUE(args.empty());
    arrivedInFrame.push_back(frames);
  });
  ASSERT_TRUE(remote.client->SendRemoteCall(RpcTarget::Others, "EnteredHall"));
  remote.client->Flush();
  ASSERT_TRUE(runFrames([&] { return !arrivedInFrame.empty(); }));
  // Nothing is delivered outside a frame: pumping stops with the poller.
  world.RemovePoller(poller);
  ASSERT_TRUE(remote.client->SendRemoteCall(RpcTarget::Others, "EnteredHall"));
  remote.client->Flush();
  // The remote client has flushed its call, so at least 50 ms of bare frames give it time to reach
  // this machine's socket, where it must stay undelivered.
  for (int i = 0; i < 50; ++i) {
    world.Step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(arrivedInFrame.size(), 1u);
  local.client->Service();  // the next pump delivers it
  // The result is not needed because the check below reports the count. The extra pumping covers a
  // call that had not yet arrived at the single Service above.
  PumpUntil({&local}, [&] { return arrivedInFrame.size() == 2; });
  EXPECT_EQ(arrivedInFrame.size(), 2u);
}

TEST(RoomsIntegration, AServiceSpeakingNonsenseEndsInANetworkException) {
  // A listener that accepts the connection and answers the hello with bytes of no message.
  ENetAddress address;
  enet_address_set_host(&address, "127.0.0.1");
  // With port 0 the system picks one, and ENet stores it in the host's address, from which the
  // client's configuration takes it.
  address.port = 0;
  ENetHost* impostor = enet_host_create(&address, 4, 1, 0, 0);
  ASSERT_NE(impostor, nullptr);
  RoomClientConfig config;
  config.regions = {{"eu", "127.0.0.1", impostor->address.port}};
  TestPlayer player("p", config);
  ASSERT_TRUE(player.client->ConnectToRegion("eu", "26"));
  bool answered = false;
  // The impostor runs inside the condition, on the same thread as the player. Its service call
  // therefore must not wait: with a time-out of 0 it handles what is there and returns.
  EXPECT_TRUE(PumpUntil({&player}, [&] {
    ENetEvent event;
    while (enet_host_service(impostor, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        enet_packet_destroy(event.packet);
        if (!answered) {
          const uint8_t nonsense[] = {0xFF, 0x00, 0x13};
          enet_peer_send(event.peer, 0,
                         enet_packet_create(nonsense, sizeof nonsense, ENET_PACKET_FLAG_RELIABLE));
          enet_host_flush(impostor);
          answered = true;
        }
      }
    }
    return player.events.Has("disconnected Exception");
  }));
  // An open ENet link is not enough for "connected"; that event needs a proper answer to the
  // hello.
  EXPECT_FALSE(player.events.Has("connected"));
  enet_host_destroy(impostor);
}

TEST(RoomsIntegration, SilenceAfterConnectingEndsTheHandshakeOnBothSides) {
  // A client whose hello is never answered gives up.
  ENetAddress address;
  enet_address_set_host(&address, "127.0.0.1");
  address.port = 0;
  ENetHost* silent = enet_host_create(&address, 4, 1, 0, 0);
  ASSERT_NE(silent, nullptr);
  RoomClientConfig config;
  config.regions = {{"eu", "127.0.0.1", silent->address.port}};
  config.handshakeSeconds = 0.5;
  TestPlayer player("p", config);
  ASSERT_TRUE(player.client->ConnectToRegion("eu", "26"));
  // The silent host must still be serviced, or ENet itself would never complete the connection.
  // The link is then up, and it is the unanswered hello that runs into the half-second limit.
  EXPECT_TRUE(PumpUntil({&player}, [&] {
    ENetEvent event;
    while (enet_host_service(silent, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
    return player.events.Has("disconnected ExceptionOnConnect");
  }));
  enet_host_destroy(silent);

  // A peer that connects to the service and never says hello is dropped once the service's
  // clock passes the deadline: never while that clock stands still, however long the wait.
  RoomServerConfig serverConfig;
  serverConfig.bindHost = "127.0.0.1";
  serverConfig.regions = {{"eu", 0, 1}};
  serverConfig.handshakeSeconds = 0.3;
  // Atomic because the service reads it while the test's thread changes it. It is declared before
  // the service, whose clock function holds a reference to it, and so outlives it.
  std::atomic<double> serviceTime{100.0};
  RoomServiceThread service(serverConfig, std::make_shared<TestTokens>(),
                            [&] { return serviceTime.load(); });
  ASSERT_TRUE(service.Start());
  RawPeer mute(service.endpoints()[0].port);
  ASSERT_TRUE(mute.WaitConnected());
  // Up to about 0.6 seconds of real time, twice the deadline of 0.3, pass while the service's
  // clock stays at 100.0.
  for (int i = 0; i < 600 && !mute.disconnected(); ++i) mute.Service(1);
  EXPECT_FALSE(mute.disconnected()) << "dropped before the service's clock moved";
  // Each round moves the clock by 0.1, so the deadline is passed after three or four rounds. The
  // many that remain only give the drop time to reach the peer.
  for (int i = 0; i < 3000 && !mute.disconnected(); ++i) {
    serviceTime = serviceTime + 0.1;
    mute.Service(1);
  }
  EXPECT_TRUE(mute.disconnected());
  EXPECT_EQ(mute.code(), static_cast<uint32_t>(RoomMessages::DropCode::HandshakeTimeout));
}

TEST(RoomsIntegration, ANameWithBytesTheServiceRefusesIsCleanedBeforeItIsSent) {
  // Each of these once made the service drop the player ("text is not clean UTF-8").
  const std::string dirty[] = {"Ma\nrta\x01", "x\xFFy\xC3",
                               "a\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"};
  TestService service;
  for (const std::string& name : dirty) {
    TestPlayer player("clean", service.ClientConfig());
    // Set before connecting, so the name already has to be cleaned when the connection is made;
    // the rename further down covers the other path.
    player.client->SetNickname(name);
    ASSERT_TRUE(ConnectAndWait(player)) << name;
    // Renamed while connected, the name goes out at once, cleaned the same way.
    player.client->SetNickname(name + "\t");
    // Creating the room comes after the rename, so "joined" shows that the service took the new
    // name without dropping the player.
    ASSERT_TRUE(player.client->CreateRoom("", PublicRoom("0")));
    ASSERT_TRUE(PumpUntil({&player}, [&] { return player.events.Has("joined"); })) << name;
    EXPECT_FALSE(player.events.Has("disconnected NetworkException")) << name;
    EXPECT_EQ(player.client->nickname().find_first_of("\n\t\x01"), std::string::npos);
  }
}
