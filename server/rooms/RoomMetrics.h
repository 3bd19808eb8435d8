#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// Counters of the room service, readable from any thread (the metrics page reads them while the
// network thread writes).
struct RoomMetrics {
  std::atomic<int64_t> players{0};               // authenticated players connected
  std::atomic<int64_t> rooms{0};                 // rooms open
  std::atomic<uint64_t> messagesIn{0};           // messages received from players
  std::atomic<uint64_t> messagesOut{0};          // messages sent to players
  std::atomic<uint64_t> drops{0};                // peers dropped for bad messages or flooding
  std::atomic<uint64_t> refusals{0};             // connections refused (version, full, token)
  std::atomic<uint64_t> unidentifiedAgedOut{0};  // connections closed before their welcome
  std::atomic<uint64_t> oversizedDatagrams{0};   // datagrams too large for ENet, dropped
  std::atomic<uint64_t> receiveErrors{0};        // datagrams ENet failed to read

  // The counters as lines of the Prometheus text format.
  std::string PrometheusText() const;
};
