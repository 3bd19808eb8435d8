#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The datagram link under the room client: reliable ordered messages to one or more service
// addresses. The ENet backend implements it; the client owns all protocol logic above it.
class RoomTransport {
 public:
  struct Event {
    enum class Type { Connected, Received, Disconnected };
    Type type = Type::Received;
    int link = 0;
    std::vector<uint8_t> data;  // Received: the message
    uint32_t code = 0;          // Disconnected: the value the service sent (0: timed out)
    bool failed = false;        // Disconnected: the network failed (socket error)
  };
  virtual ~RoomTransport() = default;
  // Starts connecting to an address; returns a link id, or 0 when the address is unusable.
  virtual int Connect(const std::string& host, uint16_t port) = 0;
  // Queues one reliable message on a connected link; false when it cannot be queued.
  virtual bool Send(int link, const std::vector<uint8_t>& message) = 0;
  // Closes a link: gracefully (a Disconnected event follows) or at once (no event).
  virtual void Close(int link, bool graceful) = 0;
  // Sends everything queued now.
  virtual void Flush() = 0;
  // Sends and receives without blocking; returns what happened since the last call.
  virtual void Poll(std::vector<Event>& events) = 0;
};
