/*
 * Carries the client's messages over one ENet host, with one ENet peer per link. The link id is
 * kept both in the peer's data pointer and as the key of peers_, so calls find the peer by id and
 * events find the id by peer. Poll services the host through the datagram guard and turns ENet's
 * events into transport events. Without a host, calls do nothing or report failure.
 */
#include "platform/net/enet/EnetRoomTransport.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "common/Log.h"
#include "platform/net/enet/EnetLibrary.h"
#include "protocol/WireLimits.h"

namespace {
constexpr size_t kMaxLinks = 16;
constexpr enet_uint32 kTimeoutMinMs = 5000;
constexpr enet_uint32 kTimeoutMaxMs = 15000;
// Service calls one poll may make: each reads a batch of datagrams, so a flood of datagrams
// cannot keep a poll (and the frame) going.
constexpr int kMaxServiceCalls = 256;

int LinkOf(ENetPeer* peer) {
  return static_cast<int>(reinterpret_cast<intptr_t>(peer->data));
}
}  // namespace

EnetRoomTransport::EnetRoomTransport() {
  if (!EnetLibrary::Ensure()) {
    Log::Error("ENet could not start");
    return;
  }
  // No address makes this a client-only host: 16 peers, one channel, and 0 for no bandwidth limit
  // either way.
  host_ = enet_host_create(nullptr, kMaxLinks, 1, 0, 0);
  if (!host_) {
    Log::Error("ENet could not open a client socket");
    return;
  }
  // ENet refuses larger packets in both directions, so Send returns false for one.
  host_->maximumPacketSize = WireLimits::kMaxMessageBytes;
  guard_ = std::make_unique<EnetDatagramGuard>(host_);
  if (!guard_->InstallFilter())
    Log::Warning("ENet: no datagram filter: a datagram too large for ENet costs a failed receive");
}

EnetRoomTransport::~EnetRoomTransport() {
  if (!host_) return;
  for (auto& [link, peer] : peers_) enet_peer_disconnect_now(peer, 0);
  enet_host_flush(host_);
  // The guard's destructor writes to the host, so it must run before the host is destroyed.
  guard_.reset();
  enet_host_destroy(host_);
}

uint16_t EnetRoomTransport::LocalPort() const {
  if (!host_) return 0;
  sockaddr_in address{};
  socklen_t size = sizeof address;
  if (getsockname(host_->socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
  return ntohs(address.sin_port);
}

int EnetRoomTransport::Connect(const std::string& host, uint16_t port) {
  if (!host_) return 0;
  ENetAddress address;
  // A host name is resolved here, and that lookup can block the caller.
  if (enet_address_set_host(&address, host.c_str()) != 0) return 0;
  address.port = port;
  ENetPeer* peer = enet_host_connect(host_, &address, 1, 0);
  // ENet returns null when all 16 peers are taken.
  if (!peer) return 0;
  // ENet gives up on a peer when a reliable packet stays unacknowledged for 15 s, or after 5 s if
  // its retries have also reached the limit.
  enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, kTimeoutMinMs, kTimeoutMaxMs);
  int link = nextLink_++;
  peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(link));
  peers_[link] = peer;
  return link;
}

bool EnetRoomTransport::Send(int link, const std::vector<uint8_t>& message) {
  auto it = peers_.find(link);
  // Refuses links still connecting and links already closing gracefully.
  if (it == peers_.end() || it->second->state != ENET_PEER_STATE_CONNECTED) return false;
  ENetPacket* packet =
      enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE);
  if (!packet) return false;
  if (enet_peer_send(it->second, 0, packet) != 0) {
    // ENet takes over the packet only when the send succeeds, so a refused one is freed here.
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

void EnetRoomTransport::Close(int link, bool graceful) {
  auto it = peers_.find(link);
  if (it == peers_.end()) return;
  if (graceful) {
    // A connected peer stays in peers_ until Poll sees its disconnect event.
    enet_peer_disconnect(it->second, 0);
  } else {
    // A reset tells the other side nothing and raises no event, so the entry is erased here.
    enet_peer_reset(it->second);
    peers_.erase(it);
  }
}

void EnetRoomTransport::Flush() {
  if (host_) enet_host_flush(host_);
}

void EnetRoomTransport::Poll(std::vector<Event>& events) {
  if (!host_) return;
  ENetEvent event;
  for (int call = 0; call < kMaxServiceCalls; ++call) {
    int result = guard_->Service(&event);
    if (result < 0) {
      // ENet could not read a datagram (one too large where the filter is missing): that
      // datagram is gone, the poll goes on. A socket that stays broken shows as the links' own
      // time-outs.
      if (guard_->CountReceiveError())
        Log::Warning("ENet: " + std::to_string(guard_->receiveErrors()) +
                     " datagrams could not be read so far");
      // A failed call still uses up one of the 256, so repeated errors cannot hold the frame.
      continue;
    }
    if (result == 0) return;
    Event out;
    out.link = LinkOf(event.peer);
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        out.type = Event::Type::Connected;
        events.push_back(std::move(out));
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        out.type = Event::Type::Received;
        // The bytes are copied because the packet is destroyed next.
        out.data.assign(event.packet->data, event.packet->data + event.packet->dataLength);
        enet_packet_destroy(event.packet);
        events.push_back(std::move(out));
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        Log::Info("ENet link " + std::to_string(out.link) + " closed (value " +
                  std::to_string(event.data) + ", round trip " +
                  std::to_string(event.peer->roundTripTime) + " ms, " +
                  std::to_string(event.peer->packetsLost) + " of " +
                  std::to_string(event.peer->packetsSent) + " datagrams lost)");
        out.type = Event::Type::Disconnected;
        out.code = event.data;
        peers_.erase(out.link);
        events.push_back(std::move(out));
        break;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
}

std::unique_ptr<RoomClient> MakeEnetRoomClient(RoomClientConfig config) {
  return std::make_unique<RoomClient>(std::make_unique<EnetRoomTransport>(), std::move(config));
}
