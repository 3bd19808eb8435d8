#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/rooms/RoomServer.h"

// Runs a room server's network loop on a thread of its own until stopped. Used by the server
// program, the game's in-process default and the tests.
class RoomServiceThread {
 public:
  // The clock (a steady clock unless given) is read on the loop's thread.
  RoomServiceThread(RoomServerConfig config, std::shared_ptr<TokenVerifier> verifier,
                    RoomServer::Clock clock = {});
  ~RoomServiceThread();
  RoomServiceThread(const RoomServiceThread&) = delete;
  RoomServiceThread& operator=(const RoomServiceThread&) = delete;

  // Opens the listeners and starts the loop; false (logged) when a listener cannot open.
  bool Start();
  // Stops the loop, disconnecting every player.
  void Stop();

  // The listeners' addresses, ready once Start succeeded.
  const std::vector<RegionEndpoint>& endpoints() const { return server_.endpoints(); }
  // The service's counters in the Prometheus text format (any thread).
  std::string MetricsText() const { return server_.MetricsText(); }
  const RoomMetrics& metrics() const { return server_.metrics(); }
  // CPU seconds the loop's thread has used so far.
  double CpuSeconds() const;

 private:
  RoomServer server_;
  std::atomic<bool> running_{false};
  std::thread thread_;
  int pollMilliseconds_;
};
