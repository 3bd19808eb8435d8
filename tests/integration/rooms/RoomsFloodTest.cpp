// The room service under floods from many loopback addresses (the whole of 127.0.0.0/8 reaches
// the service): connections that never say hello or say it with made-up tokens, and datagrams
// too large for ENet. Meanwhile a live pair plays in a room, and its calls must keep arriving at
// their rate.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "RoomsTestKit.h"
#include "common/Log.h"
#include "protocol/RoomMessages.h"
#include "protocol/WireLimits.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Two players in a private room: the first sends a call to the other 50 times a second, and the
// other notes when each arrives and whether they came in order.
class LivePair {
 public:
  explicit LivePair(const RoomClientConfig& config) : a_("pa", config), b_("pb", config) {}

  // Connects both and puts them in one room; false when that fails.
  bool Meet() {
    if (!ConnectAndWait(a_) || !ConnectAndWait(b_)) return false;
    RoomOptions options;
    options.maxPlayers = 2;
    options.visible = false;
    if (!a_.client->CreateRoom("PAIR", options)) return false;
    if (!PumpUntil({&a_}, [&] { return a_.events.Has("joined"); })) return false;
    if (!b_.client->JoinRoom("PAIR")) return false;
    if (!PumpUntil({&a_, &b_}, [&] { return a_.events.Has("entered user-pb"); })) return false;
    b_.client->SetRemoteCallHandler("ShareHits", [this](const RoomPlayer&, const NetArgs& args) {
      auto value = UnpackArgs<int32_t>(args);
      if (!value || std::get<0>(*value) != received_) inOrder_ = false;
      ++received_;
      double now = SecondsSince(start_);
      longestSilence_ = std::max(longestSilence_, now - lastArrival_);
      lastArrival_ = now;
    });
    start_ = Clock::now();
    return true;
  }

  // Sends the calls that are due and services both players.
  void Pump() {
    double now = SecondsSince(start_);
    while (sent_ < now * kRate)
      a_.client->SendRemoteCall(RpcTarget::Others, "ShareHits", {sent_++});
    a_.client->Service();
    b_.client->Service();
  }

  // Stops sending, waits for the calls in flight, and checks that the pair played throughout:
  // every call arrived in order, never more than a second apart, and neither player left.
  void ExpectPlayedThrough() {
    int32_t sent = sent_;
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (received_ < sent && Clock::now() < deadline) {
      a_.client->Service();
      b_.client->Service();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GT(sent, 100);
    EXPECT_EQ(received_, sent);
    EXPECT_TRUE(inOrder_);
    EXPECT_LT(longestSilence_, 1.0) << "the pair's calls stalled";
    EXPECT_TRUE(a_.client->InRoom() && b_.client->InRoom());
    EXPECT_FALSE(a_.events.Has("left user-pb"));
  }

  // The player the calls go to.
  TestPlayer& receiver() { return b_; }

 private:
  static constexpr double kRate = 50.0;
  TestPlayer a_, b_;
  Clock::time_point start_;
  int32_t sent_ = 0;
  int32_t received_ = 0;
  bool inOrder_ = true;
  double lastArrival_ = 0.0;
  double longestSilence_ = 0.0;
};

// The test's accounts, checked as an accounts service under load would: a made-up token takes
// 20 ms to be turned down.
class SlowForgedTokens : public TestTokens {
 public:
  std::optional<std::string> VerifyToken(const std::string& token) override {
    std::optional<std::string> user = TestTokens::VerifyToken(token);
    if (!user) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return user;
  }
};

// How a crowd behaves.
enum class CrowdWay {
  Mute,        // connects and never says a word
  Unfinished,  // sends connection requests and never reads the answers
  ForgedHello  // says hello at once with a made-up token
};

// ENet connections from one loopback address: each one the service closes connects again at
// once (unless the crowd never finishes its handshakes).
class MuteCrowd {
 public:
  MuteCrowd(const std::string& from, uint16_t port, int size, CrowdWay way)
      : finishHandshakes_(way != CrowdWay::Unfinished), forgeHellos_(way == CrowdWay::ForgedHello) {
    ENetAddress bind;
    enet_address_set_host(&bind, from.c_str());
    bind.port = 0;
    host_ = enet_host_create(&bind, static_cast<size_t>(size), 1, 0, 0);
    enet_address_set_host(&target_, "127.0.0.1");
    target_.port = port;
    for (int i = 0; host_ && i < size; ++i) enet_host_connect(host_, &target_, 1, 0);
    if (host_) enet_host_flush(host_);
  }
  ~MuteCrowd() {
    if (host_) enet_host_destroy(host_);
  }
  bool ok() const { return host_ != nullptr; }

  // Answers the service (acknowledgements only) and reconnects whatever was closed.
  void Pump() {
    if (!finishHandshakes_) return;
    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) {
        ++connects_;
        if (forgeHellos_) SayForgedHello(event.peer);
      }
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) enet_host_connect(host_, &target_, 1, 0);
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
  }
  int connects() const { return connects_; }

 private:
  void SayForgedHello(ENetPeer* peer) {
    RoomMessages::Hello hello{WireLimits::kProtocolVersion, "26", "crowd",
                              "made-up-" + std::to_string(connects_)};
    std::optional<std::vector<uint8_t>> bytes =
        RoomMessages::Encode(RoomMessages::ClientMessage{hello});
    if (!bytes) return;
    enet_peer_send(peer, 0,
                   enet_packet_create(bytes->data(), bytes->size(), ENET_PACKET_FLAG_RELIABLE));
  }

  bool finishHandshakes_;
  bool forgeHellos_;
  ENetHost* host_ = nullptr;
  ENetAddress target_{};
  int connects_ = 0;
};

// Sends UDP datagrams too large for ENet (4,097 bytes and more) from a few loopback addresses at
// a steady rate on a thread of its own, a bounded number of them.
class OversizeBlaster {
 public:
  OversizeBlaster(uint16_t port, int perSecond, int total) {
    thread_ = std::thread([=, this] {
      std::vector<int> sockets;
      for (int i = 0; i < 4; ++i) {
        int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(0x7F000002u + static_cast<uint32_t>(i));
        if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0)
          sockets.push_back(fd);
        else if (fd >= 0)
          close(fd);
      }
      sockaddr_in to{};
      to.sin_family = AF_INET;
      to.sin_addr.s_addr = htonl(0x7F000001u);
      to.sin_port = htons(port);
      std::vector<uint8_t> bytes(65000, 0x5A);
      const size_t sizes[] = {4097, 5000, 9000, 65000};
      auto start = Clock::now();
      for (int i = 0; i < total && !sockets.empty(); ++i) {
        while (SecondsSince(start) < static_cast<double>(i) / perSecond)
          std::this_thread::sleep_for(std::chrono::microseconds(100));
        int fd = sockets[static_cast<size_t>(i) % sockets.size()];
        if (sendto(fd, bytes.data(), sizes[i % 4], 0, reinterpret_cast<sockaddr*>(&to), sizeof to) >
            0)
          ++sent_;
      }
      for (int fd : sockets) close(fd);
      done_ = true;
    });
  }
  ~OversizeBlaster() { thread_.join(); }
  bool done() const { return done_; }
  int sent() const { return sent_; }

 private:
  std::atomic<int> sent_{0};
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// Lines the room service logged.
size_t ServiceLines(const LogCapture& log) {
  return static_cast<size_t>(std::count_if(log.lines().begin(), log.lines().end(), [](auto& line) {
    return line.rfind("Rooms:", 0) == 0;
  }));
}

// Datagrams the kernel dropped for the UDP socket bound to 127.0.0.1:port (a full buffer).
uint64_t SocketDrops(uint16_t port) {
  std::ifstream table("/proc/net/udp");
  char local[32];
  std::snprintf(local, sizeof local, "0100007F:%04X", port);
  std::string line;
  while (std::getline(table, line)) {
    if (line.find(local) == std::string::npos) continue;
    size_t last = line.find_last_not_of(' ');
    size_t start = line.find_last_of(' ', last);
    return std::stoull(line.substr(start + 1, last - start));
  }
  return 0;
}

uint64_t Counter(const std::string& text, const std::string& name) {
  size_t at = text.find("\n" + name + " ");
  if (at == std::string::npos) return 0;
  return std::stoull(text.substr(at + name.size() + 2));
}

}  // namespace

TEST(RoomsFlood, UnwelcomedConnectionsFromManyAddressesLockNobodyOut) {
  struct Case {
    const char* what;
    CrowdWay way;
  };
  for (const Case& c : {Case{"mute connections", CrowdWay::Mute},
                        Case{"unfinished handshakes", CrowdWay::Unfinished},
                        Case{"hellos with made-up tokens", CrowdWay::ForgedHello}}) {
    SCOPED_TRACE(c.what);
    const bool finishHandshakes = c.way != CrowdWay::Unfinished;
    LogCapture log;
    // A small service: 200 players, 264 connection slots, 16 connections an address. Seventeen
    // addresses of 16 connections each want more slots than there are.
    RoomServerConfig config;
    config.bindHost = "127.0.0.1";
    config.regions = {{"eu", 0, 1}};
    config.maxPlayers = 200;
    config.peersPerAddress = 16;
    config.pollMilliseconds = 2;
    auto service =
        std::make_unique<RoomServiceThread>(config, std::make_shared<SlowForgedTokens>());
    ASSERT_TRUE(service->Start());
    RoomClientConfig clients;
    clients.regions = service->endpoints();
    LivePair pair(clients);
    ASSERT_TRUE(pair.Meet());

    std::vector<std::unique_ptr<MuteCrowd>> crowds;
    for (int i = 2; i <= 18; ++i) {
      crowds.push_back(std::make_unique<MuteCrowd>("127.0.0." + std::to_string(i),
                                                   clients.regions[0].port, 16, c.way));
      ASSERT_TRUE(crowds.back()->ok());
    }
    auto pumpAll = [&] {
      for (auto& crowd : crowds) crowd->Pump();
      pair.Pump();
    };
    // A second for the crowds to take every slot there is.
    auto start = Clock::now();
    while (SecondsSince(start) < 1.0) {
      pumpAll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int filled = 0;
    for (auto& crowd : crowds) filled += crowd->connects();
    if (finishHandshakes) {
      EXPECT_GE(filled, 262) << "the crowds did not fill the listener";
    }

    // A newcomer still gets in, well within the service's hello deadline of 5 s (and ENet's
    // own time-out of a handshake, 5 s too), while the crowds keep reconnecting.
    TestPlayer newcomer("newcomer", clients);
    ASSERT_TRUE(newcomer.client->ConnectToRegion("eu", "26"));
    auto asked = Clock::now();
    while (!newcomer.events.Has("connected") && SecondsSince(asked) < 3.0) {
      pumpAll();
      newcomer.client->Service();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(newcomer.events.Has("connected")) << "locked out by the crowds";
    EXPECT_LT(SecondsSince(asked), 3.0);
    // The flood goes on for three seconds in all; the newcomer stays.
    while (SecondsSince(start) < 3.0) {
      pumpAll();
      newcomer.client->Service();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(newcomer.client->state(), ClientState::ConnectedToMaster);
    int reconnected = -filled;
    for (auto& crowd : crowds) reconnected += crowd->connects();
    if (finishHandshakes) {
      EXPECT_GT(reconnected, 0) << "the crowds kept reconnecting";
    }
    pair.ExpectPlayedThrough();
    EXPECT_EQ(service->metrics().players.load(), 3);
    EXPECT_GT(Counter(service->MetricsText(), "tabletide_rooms_unidentified_aged_out_total"), 0u);
    crowds.clear();
    service->Stop();
    // However many connections were closed, the log took a few lines about them, and said how
    // many it left out.
    EXPECT_LE(ServiceLines(log), 40u);
    if (finishHandshakes) {
      EXPECT_TRUE(log.Contains("more lines about single peers left out of the log"));
    }
  }
}

TEST(RoomsFlood, OversizedDatagramsAreDroppedAndCountedWhileAPairPlays) {
  LogCapture log;
  TestService service;
  LivePair pair(service.ClientConfig());
  ASSERT_TRUE(pair.Meet());
  int sent = 0;
  uint16_t port = service.ClientConfig().regions[0].port;
  uint64_t dropsBefore = SocketDrops(port);
  {
    // 5,000 a second for three seconds.
    OversizeBlaster blaster(port, 5000, 15000);
    while (!blaster.done()) {
      pair.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sent = blaster.sent();
  }
  pair.ExpectPlayedThrough();
  EXPECT_GT(sent, 10000);
  // Every one that reached the service was dropped and counted (the last ones once the service
  // has read them); the kernel drops the rest when the socket's buffer is full (on a slow
  // machine).
  uint64_t counted = 0, kernelDrops = 0;
  for (auto asked = Clock::now(); SecondsSince(asked) < 2.0;) {
    counted = Counter(service.service->MetricsText(), "tabletide_rooms_oversized_datagrams_total");
    kernelDrops = SocketDrops(port) - dropsBefore;
    if (counted + kernelDrops >= static_cast<uint64_t>(sent)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_LE(counted, static_cast<uint64_t>(sent));
  EXPECT_GE(counted + kernelDrops, static_cast<uint64_t>(sent));
  EXPECT_GE(counted, static_cast<uint64_t>(sent) / 2);
  EXPECT_EQ(service.service->metrics().drops.load(), 0u);
  service.service->Stop();
  EXPECT_LE(ServiceLines(log), 40u);
}

TEST(RoomsFlood, TheGameClientDropsAndCountsOversizedDatagramsWhileItPlays) {
  TestService service;
  LivePair pair(service.ClientConfig());
  ASSERT_TRUE(pair.Meet());
  // The datagrams go to the socket of the game client that receives the pair's calls.
  uint16_t port = pair.receiver().transport->LocalPort();
  ASSERT_NE(port, 0);
  int sent = 0;
  {
    // 2,000 a second for three seconds.
    OversizeBlaster blaster(port, 2000, 6000);
    while (!blaster.done()) {
      pair.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sent = blaster.sent();
  }
  pair.ExpectPlayedThrough();
  EXPECT_GT(sent, 4500);
  uint64_t counted = pair.receiver().transport->oversizedDatagrams();
  EXPECT_LE(counted, static_cast<uint64_t>(sent));
  EXPECT_GE(counted, static_cast<uint64_t>(sent) / 2);
}
