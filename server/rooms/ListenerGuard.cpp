#include "server/rooms/ListenerGuard.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <linux/filter.h>
#include <sys/socket.h>

#include <cstring>

namespace {
// The guard whose host is being serviced on this thread.
thread_local ListenerGuard* current = nullptr;

constexpr uint32_t kUdpHeaderBytes = 8;  // the filter sees the UDP header before the payload
constexpr uint32_t kCutBytes = 1;        // what is left of a datagram too large for ENet
}  // namespace

ListenerGuard::ListenerGuard(ENetHost* host, std::atomic<uint64_t>& oversized, MakeRoom makeRoom)
    : host_(host),
      oversized_(oversized),
      makeRoom_(std::move(makeRoom)),
      arrivals_(host->peerCount, 0) {
  host_->intercept = &ListenerGuard::Intercept;
}

ListenerGuard::~ListenerGuard() {
  host_->intercept = nullptr;
}

bool ListenerGuard::InstallFilter() {
  // Keeps datagrams that fit ENet's buffer whole, cuts larger ones to one byte, and drops real
  // one-byte datagrams so that a single byte always means a cut datagram.
  sock_filter code[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_LEN, 0),
      BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, kUdpHeaderBytes + ENET_PROTOCOL_MAXIMUM_MTU, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kUdpHeaderBytes + kCutBytes, 2, 0),
      BPF_STMT(BPF_RET | BPF_K, 0xFFFFFFFFu),
      BPF_STMT(BPF_RET | BPF_K, kUdpHeaderBytes + kCutBytes),
      BPF_STMT(BPF_RET | BPF_K, 0),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
  filtered_ =
      setsockopt(host_->socket, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program) == 0;
  return filtered_;
}

int ListenerGuard::Service(ENetEvent* event) {
  ListenerGuard* outer = current;
  current = this;
  int result = enet_host_service(host_, event, 0);
  current = outer;
  return result;
}

uint64_t ListenerGuard::ArrivalOf(const ENetPeer* peer) const {
  size_t index = static_cast<size_t>(peer - host_->peers);
  return index < arrivals_.size() ? arrivals_[index] : 0;
}

int ListenerGuard::Intercept(ENetHost* host, ENetEvent*) {
  ListenerGuard* guard = current;
  if (!guard || guard->host_ != host) return 0;
  if (guard->filtered_ && host->receivedDataLength == kCutBytes) {
    ++guard->oversized_;
    return 1;  // taken: ENet never reads it
  }
  if (!guard->IsConnectRequest()) return 0;
  ENetPeer* free = guard->FirstFreePeer();
  if (!free && guard->makeRoom_()) free = guard->FirstFreePeer();
  // ENet gives the request the first free slot (unless it turns it down as a duplicate).
  if (free) guard->arrivals_[static_cast<size_t>(free - host->peers)] = guard->nextArrival_++;
  return 0;
}

bool ListenerGuard::IsConnectRequest() const {
  const uint8_t* data = host_->receivedData;
  size_t length = host_->receivedDataLength;
  if (length < sizeof(enet_uint16)) return false;
  enet_uint16 word;
  std::memcpy(&word, data, sizeof word);
  enet_uint16 peerId = ntohs(word);
  enet_uint16 flags = peerId & ENET_PROTOCOL_HEADER_FLAG_MASK;
  peerId &= static_cast<enet_uint16>(
      ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK));
  // A connection request comes from a peer without an id yet, uncompressed.
  if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID || (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED))
    return false;
  size_t header = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader)
                                                                : sizeof(enet_uint16);
  return length > header &&
         (data[header] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT;
}

ENetPeer* ListenerGuard::FirstFreePeer() const {
  for (ENetPeer* peer = host_->peers; peer < host_->peers + host_->peerCount; ++peer) {
    if (peer->state == ENET_PEER_STATE_DISCONNECTED) return peer;
  }
  return nullptr;
}
