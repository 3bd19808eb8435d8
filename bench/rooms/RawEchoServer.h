#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "protocol/RoomTypes.h"

typedef struct _ENetHost ENetHost;

// The yardstick: raw ENet on one thread that sends every reliable packet straight back to its
// sender, with the same listeners as the room service.
class RawEchoServer {
 public:
  explicit RawEchoServer(int listeners);
  ~RawEchoServer();
  bool Start();
  void Stop();
  const std::vector<RegionEndpoint>& endpoints() const { return endpoints_; }
  // CPU seconds of the echo thread so far.
  double CpuSeconds() const;

 private:
  void Run();
  int listenerCount_;
  std::vector<ENetHost*> hosts_;
  std::vector<RegionEndpoint> endpoints_;
  std::atomic<bool> running_{false};
  std::thread thread_;
};
