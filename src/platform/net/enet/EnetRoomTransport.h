#pragma once

#include <map>
#include <memory>

#include "platform/net/RoomClient.h"
#include "platform/net/RoomTransport.h"
#include "platform/net/enet/EnetDatagramGuard.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

// The room client's link over ENet: one client host, one reliable ordered channel, a peer per
// service address being reached (several while the regions are measured). Datagrams too large
// for ENet are dropped and counted; they never end a poll or cost a link.
class EnetRoomTransport : public RoomTransport {
 public:
  EnetRoomTransport();
  ~EnetRoomTransport() override;

  int Connect(const std::string& host, uint16_t port) override;
  bool Send(int link, const std::vector<uint8_t>& message) override;
  void Close(int link, bool graceful) override;
  void Flush() override;
  void Poll(std::vector<Event>& events) override;

  // Datagrams too large for ENet that reached this client and were dropped.
  uint64_t oversizedDatagrams() const { return guard_ ? guard_->oversized() : 0; }
  // The local UDP port the client sends from (0 before its first datagram or without a socket).
  uint16_t LocalPort() const;

 private:
  ENetHost* host_ = nullptr;
  std::unique_ptr<EnetDatagramGuard> guard_;
  std::map<int, ENetPeer*> peers_;
  int nextLink_ = 1;
};

// A room client talking ENet to the configured regions.
std::unique_ptr<RoomClient> MakeEnetRoomClient(RoomClientConfig config);
