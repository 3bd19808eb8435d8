#pragma once

#include <cstddef>
#include <cstdint>

// Hard limits of the room protocol. Both sides refuse anything beyond them: a writer will not
// encode it and a reader drops the message (and the server the peer that sent it).
namespace WireLimits {
constexpr uint8_t kProtocolVersion = 1;
constexpr size_t kMaxMessageBytes = 2048;  // one whole message
constexpr size_t kMaxTextBytes = 256;      // a text argument or property value
constexpr size_t kMaxNameBytes = 32;       // nickname, room name, property key, region
constexpr size_t kMaxCallNameBytes = 48;   // remote call name
constexpr size_t kMaxTokenBytes = 1024;    // account token
constexpr size_t kMaxUserIdBytes = 128;    // authenticated account id
constexpr size_t kMaxArgs = 16;            // arguments of one remote call
constexpr size_t kMaxProps = 8;            // custom properties of a room or a search
constexpr size_t kMaxRoomPlayers = 16;     // players of one room
}  // namespace WireLimits

// Type tags of values on the wire.
namespace WireTag {
constexpr uint8_t kFalse = 1;
constexpr uint8_t kTrue = 2;
constexpr uint8_t kByte = 3;
constexpr uint8_t kInt = 4;
constexpr uint8_t kFloat = 5;
constexpr uint8_t kText = 6;
constexpr uint8_t kPoint = 7;
}  // namespace WireTag
