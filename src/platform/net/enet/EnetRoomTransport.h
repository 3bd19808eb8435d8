#pragma once

#include <map>
#include <memory>

#include "platform/net/RoomClient.h"
#include "platform/net/RoomTransport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

// The room client's link over ENet: one client host, one reliable ordered channel, a peer per
// service address being reached (several while the regions are measured).
class EnetRoomTransport : public RoomTransport {
 public:
  EnetRoomTransport();
  ~EnetRoomTransport() override;

  int Connect(const std::string& host, uint16_t port) override;
  bool Send(int link, const std::vector<uint8_t>& message) override;
  void Close(int link, bool graceful) override;
  void Flush() override;
  void Poll(std::vector<Event>& events) override;

 private:
  ENetHost* host_ = nullptr;
  std::map<int, ENetPeer*> peers_;
  int nextLink_ = 1;
};

// A room client talking ENet to the configured regions.
std::unique_ptr<RoomClient> MakeEnetRoomClient(RoomClientConfig config);
