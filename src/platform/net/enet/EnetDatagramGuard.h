#pragma once

#include <cstdint>

typedef struct _ENetHost ENetHost;
typedef struct _ENetEvent ENetEvent;

// Keeps datagrams too large for ENet from failing one of its receives. ENet reads datagrams into
// a buffer of 4,096 bytes and its receive fails on a larger one. A socket filter has the kernel
// cut every such datagram to a single byte (and drop real one-byte datagrams, which ENet never
// sends); the guard's intercept counts the cut ones and discards them before ENet reads them.
// Where the kernel refuses the filter, a failed receive is counted in the same way and the
// service goes on: the datagram is gone either way, the links stay.
class EnetDatagramGuard {
 public:
  explicit EnetDatagramGuard(ENetHost* host);
  ~EnetDatagramGuard();
  EnetDatagramGuard(const EnetDatagramGuard&) = delete;
  EnetDatagramGuard& operator=(const EnetDatagramGuard&) = delete;

  // Attaches the socket filter; false (nothing changed) when the kernel refuses it.
  bool InstallFilter();
  // One enet_host_service call (no wait) with this guard's intercept answering.
  int Service(ENetEvent* event);

  // Datagrams too large for ENet dropped so far (cut by the filter, or failing a receive).
  uint64_t oversized() const { return oversized_; }
  // Receives that failed (without the filter, a datagram too large is one).
  uint64_t receiveErrors() const { return receiveErrors_; }
  // Counts a failed receive; true when it is worth a line in the log (the 1st, 2nd, 4th, ...).
  bool CountReceiveError();

 private:
  static int Intercept(ENetHost* host, ENetEvent* event);

  ENetHost* host_;
  bool filtered_ = false;
  uint64_t oversized_ = 0;
  uint64_t receiveErrors_ = 0;
};
