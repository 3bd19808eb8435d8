#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

// Guards one ENet listener against floods, at the level of its datagrams.
// - ENet reads datagrams into a buffer of 4,096 bytes and its receive fails on a larger one,
//   which would cost the listener the rest of its turn. A socket filter has the kernel cut every
//   such datagram to a single byte (and drop real one-byte datagrams, which ENet never sends);
//   the guard's intercept counts the cut ones and discards them before ENet reads them.
// - The intercept sees each connection request before ENet looks for a free slot for it: when
//   none is left it asks the service to make room, and it notes the order in which requests took
//   their slots, so that the service can close the oldest connection that has not said who it is.
class ListenerGuard {
 public:
  // Asked to free one slot of the listener; false when nothing can be closed.
  using MakeRoom = std::function<bool()>;

  ListenerGuard(ENetHost* host, std::atomic<uint64_t>& oversized, MakeRoom makeRoom);
  ~ListenerGuard();
  ListenerGuard(const ListenerGuard&) = delete;
  ListenerGuard& operator=(const ListenerGuard&) = delete;

  // Attaches the socket filter; false (nothing changed) when the kernel refuses it.
  bool InstallFilter();
  // One enet_host_service call with this guard's intercept answering.
  int Service(ENetEvent* event);
  // When the peer's connection request took its slot, as an order (larger is newer).
  uint64_t ArrivalOf(const ENetPeer* peer) const;

 private:
  static int Intercept(ENetHost* host, ENetEvent* event);
  bool IsConnectRequest() const;
  ENetPeer* FirstFreePeer() const;

  ENetHost* host_;
  bool filtered_ = false;  // the kernel cuts datagrams too large for ENet
  std::atomic<uint64_t>& oversized_;
  MakeRoom makeRoom_;
  std::vector<uint64_t> arrivals_;  // by peer index
  uint64_t nextArrival_ = 1;
};
