#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

// A UDP relay between game clients and a room service listener that drops and delays
// datagrams (each direction on its own), for tests of delivery over a bad network. Clients
// connect to port(); every datagram goes on to the target after a random delay, unless dropped.
class LossyUdpRelay {
 public:
  struct Faults {
    double dropShare = 0.0;  // share of datagrams lost, 0 to 1
    double minDelaySeconds = 0.0;
    double maxDelaySeconds = 0.0;
  };
  LossyUdpRelay(const std::string& targetHost, uint16_t targetPort, Faults faults,
                uint32_t seed = 7);
  ~LossyUdpRelay();
  uint16_t port() const { return port_; }
  // Stops forwarding anything (the service seems gone) or starts again.
  void SetBlackhole(bool on) { blackhole_ = on; }
  // Datagrams dropped so far.
  uint64_t dropped() const { return dropped_; }

 private:
  void Run();

  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::string targetHost_;
  uint16_t targetPort_;
  Faults faults_;
  uint32_t seed_;
  std::atomic<bool> running_{true};
  std::atomic<bool> blackhole_{false};
  std::atomic<uint64_t> dropped_{0};
  std::thread thread_;
};
