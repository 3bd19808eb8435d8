#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "protocol/RoomTypes.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

// One thread of simulated players: its own ENet hosts, each player a peer. In Rooms mode a pair
// of players meets in a private room and each sends remote calls to the other; in Echo mode each
// player sends raw ENet packets that the echo server sends back. Latency is counted from the
// send on one player to the arrival on the receiving player.
class LoadThread {
 public:
  enum class Mode { Rooms, Echo };
  struct Options {
    Mode mode = Mode::Rooms;
    std::vector<RegionEndpoint> listeners;
    int firstPlayer = 0;  // global index of this thread's first player (pairs never split)
    int players = 0;
    double callsPerSecond = 15.0;
  };

  explicit LoadThread(Options options);
  ~LoadThread();
  void Start();
  // Players connected and (Rooms) in their room with their partner.
  int ready() const { return ready_; }
  // Starts or stops counting arrivals.
  void SetMeasuring(bool on) { measuring_ = on; }
  // Starts or stops sending calls.
  void SetSending(bool on) { sending_ = on; }
  void Stop();

  // Counted while measuring.
  uint64_t delivered() const { return delivered_; }
  uint64_t sent() const { return sent_; }
  // Latencies in microseconds of the calls counted.
  const std::vector<uint32_t>& latencies() const { return latencies_; }

 private:
  struct Player {
    ENetPeer* peer = nullptr;
    int index = 0;
    int stage = 0;  // 0 connecting, 1 hello sent, 2 welcomed, 3 asked for the room, 4 in room
    bool paired = false;
    double nextSend = 0.0;
    double retryAt = 0.0;
    uint32_t sequence = 0;
  };
  void Run();
  void Connect(Player& player);
  void OnReceive(Player& player, const uint8_t* data, size_t size);
  void Advance(Player& player, double now);
  void SendCall(Player& player, double now);
  void Send(Player& player, const std::vector<uint8_t>& bytes);

  Options options_;
  std::vector<ENetHost*> hosts_;
  std::vector<Player> players_;
  std::atomic<bool> running_{false};
  std::atomic<bool> measuring_{false};
  std::atomic<bool> sending_{false};
  std::atomic<int> ready_{0};
  std::atomic<uint64_t> delivered_{0};
  std::atomic<uint64_t> sent_{0};
  std::vector<uint32_t> latencies_;
  std::thread thread_;
};

// Microseconds on the steady clock, as sent inside a call (wraps after about 35 minutes).
int32_t LoadClockMicros();
