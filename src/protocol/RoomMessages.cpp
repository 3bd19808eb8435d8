/*
 * Turns room messages into bytes and back. Encode visits the variant with a writer that puts the
 * kind byte first and then the fields; decoding switches on that byte and reads the fields in the
 * same order, so a writer and its reader must change together. A broken limit marks the WireWriter
 * or WireReader as failed while the code carries on, and EncodeWith or DecodeWith gives the
 * verdict at the end. RelayRemoteCall works on the encoded bytes directly, so it also depends on
 * this layout.
 */
#include "protocol/RoomMessages.h"

#include "protocol/WireLimits.h"
#include "protocol/WireReader.h"
#include "protocol/WireWriter.h"

namespace RoomMessages {
namespace {

using namespace WireLimits;

// An actor number is 32 bits in memory but two bytes on the wire. Without the range check 65537
// would be cut to 1 and name another player.
void WriteActor(WireWriter& w, int32_t actor) {
  if (actor < 0 || actor > 0xFFFF) w.Fail();
  w.U16(static_cast<uint16_t>(actor));
}
// Every 16-bit value fits, so there is no range check here; whether 0 is acceptable is left to the
// caller.
int32_t ReadActor(WireReader& r) {
  return r.U16();
}

// Takes an int so that the check sees the full number: 300 would otherwise be cut to 44 in the
// single byte.
void WriteMaxPlayers(WireWriter& w, int maxPlayers) {
  if (maxPlayers < 1 || maxPlayers > static_cast<int>(kMaxRoomPlayers)) w.Fail();
  w.U8(static_cast<uint8_t>(maxPlayers));
}
uint8_t ReadMaxPlayers(WireReader& r) {
  uint8_t value = r.U8();
  // The bad value is still returned; the failed reader is what makes DecodeWith drop the message.
  if (value < 1 || value > kMaxRoomPlayers) r.Fail("room size out of range");
  return value;
}

void WriteKeys(WireWriter& w, const std::vector<std::string>& keys) {
  // The count is one byte, so a list of 256 keys would announce 0 and its keys would be read as
  // the following fields.
  if (keys.size() > kMaxProps) w.Fail();
  w.U8(static_cast<uint8_t>(keys.size()));
  for (const std::string& key : keys) w.Text(key, kMaxNameBytes);
}
std::vector<std::string> ReadKeys(WireReader& r) {
  uint8_t count = r.U8();
  if (count > kMaxProps) r.Fail("too many matchmaking properties");
  std::vector<std::string> keys;
  // Testing r.ok() on each turn ends the loop at the first failure, so a false count does not fill
  // the list with empty keys.
  for (uint8_t i = 0; i < count && r.ok(); ++i) keys.push_back(r.Text(kMaxNameBytes));
  return keys;
}

void WritePlayer(WireWriter& w, const RoomPlayer& p) {
  WriteActor(w, p.actor);
  w.Text(p.nickname, kMaxNameBytes);
  w.Text(p.userId, kMaxUserIdBytes);
}
RoomPlayer ReadPlayer(WireReader& r) {
  RoomPlayer p;
  p.actor = ReadActor(r);
  p.nickname = r.Text(kMaxNameBytes);
  p.userId = r.Text(kMaxUserIdBytes);
  // Zero fits the two bytes but is refused for a player record. PlayerLeft reads its numbers with
  // ReadActor alone, so this rule does not apply there.
  if (p.actor == 0) r.Fail("player without actor number");
  return p;
}

// Looks at the name only while reading has gone well, so a text that could not be read is reported
// for its own reason and not as a bad name.
void RequireName(WireReader& r, const std::string& name) {
  if (r.ok() && !IsValidRoomName(name)) r.Fail("bad room name");
}

// --- writers ---
struct ClientWriter {
  WireWriter& w;
  void operator()(const Hello& m) const {
    w.U8(kHello);
    w.U8(m.protocol);
    w.Text(m.gameVersion, kMaxNameBytes);
    w.Text(m.nickname, kMaxNameBytes);
    w.Text(m.token, kMaxTokenBytes);
  }
  void operator()(const Ping& m) const {
    w.U8(kPing);
    w.U32(m.nonce);
  }
  void operator()(const SetNickname& m) const {
    w.U8(kSetNickname);
    w.Text(m.nickname, kMaxNameBytes);
  }
  void operator()(const JoinRandom& m) const {
    w.U8(kJoinRandom);
    w.Props(m.expected);
    WriteMaxPlayers(w, m.maxPlayers);
  }
  void operator()(const CreateRoom& m) const {
    w.U8(kCreateRoom);
    // An empty name is let through because it asks the service to choose one. IsValidRoomName
    // refuses empty names, so that case is tested first; JoinRoom has no such exception.
    if (!m.name.empty() && !IsValidRoomName(m.name)) w.Fail();
    w.Text(m.name, kMaxNameBytes);
    WriteMaxPlayers(w, m.options.maxPlayers);
    w.Bool(m.options.visible);
    w.Bool(m.options.open);
    w.Props(m.options.customProperties);
    WriteKeys(w, m.options.propertiesForMatchmaking);
  }
  void operator()(const JoinRoom& m) const {
    w.U8(kJoinRoom);
    if (!IsValidRoomName(m.name)) w.Fail();
    w.Text(m.name, kMaxNameBytes);
  }
  void operator()(const LeaveRoom&) const { w.U8(kLeaveRoom); }
  void operator()(const SetRoomFlags& m) const {
    w.U8(kSetRoomFlags);
    // Packs four flags into one byte. Closing a room with the other fields at their defaults gives
    // setOpen 1 plus visible 8, so 9; visible has no set bit beside it and is only carried along.
    w.U8(static_cast<uint8_t>((m.setOpen ? 1 : 0) | (m.open ? 2 : 0) | (m.setVisible ? 4 : 0) |
                              (m.visible ? 8 : 0)));
  }
  void operator()(const RemoteCall& m) const {
    w.U8(kRemoteCall);
    if (m.name.empty()) w.Fail();
    w.Text(m.name, kMaxCallNameBytes);
    w.Args(m.args);
  }
  void operator()(const RequestStats&) const { w.U8(kRequestStats); }
};

struct ServerWriter {
  WireWriter& w;
  void operator()(const Welcome& m) const {
    w.U8(kWelcome);
    w.Text(m.userId, kMaxUserIdBytes);
    w.Text(m.region, kMaxNameBytes);
    w.I32(m.regionPlayers);
    w.I32(m.servicePlayers);
  }
  void operator()(const Pong& m) const {
    w.U8(kPong);
    w.U32(m.nonce);
  }
  void operator()(const JoinedRoom& m) const {
    w.U8(kJoinedRoom);
    const RoomState& room = m.room;
    w.Text(room.name, kMaxNameBytes);
    WriteMaxPlayers(w, room.maxPlayers);
    w.Bool(room.open);
    w.Bool(room.visible);
    w.Props(room.customProperties);
    WriteKeys(w, room.propertiesForMatchmaking);
    WriteActor(w, room.masterActor);
    // The player count is checked before it is cut to a byte, as the reader uses it to know where
    // the list ends and localActor begins.
    if (room.players.size() > kMaxRoomPlayers) w.Fail();
    w.U8(static_cast<uint8_t>(room.players.size()));
    for (const RoomPlayer& p : room.players) WritePlayer(w, p);
    WriteActor(w, m.localActor);
  }
  void operator()(const JoinFailed& m) const {
    w.U8(kJoinFailed);
    w.U8(static_cast<uint8_t>(m.request));
    w.U8(static_cast<uint8_t>(m.failure));
    w.Text(m.message, kMaxTextBytes);
  }
  void operator()(const PlayerEntered& m) const {
    w.U8(kPlayerEntered);
    WritePlayer(w, m.player);
  }
  void operator()(const PlayerLeft& m) const {
    w.U8(kPlayerLeft);
    WriteActor(w, m.actor);
    WriteActor(w, m.masterActor);
  }
  void operator()(const LeftRoom&) const { w.U8(kLeftRoom); }
  void operator()(const RoomFlags& m) const {
    w.U8(kRoomFlags);
    w.Bool(m.open);
    w.Bool(m.visible);
  }
  void operator()(const RemoteCallFrom& m) const {
    w.U8(kRemoteCallFrom);
    WriteActor(w, m.senderActor);
    if (m.name.empty()) w.Fail();
    w.Text(m.name, kMaxCallNameBytes);
    w.Args(m.args);
  }
  void operator()(const Stats& m) const {
    w.U8(kStats);
    w.I32(m.regionPlayers);
    w.I32(m.servicePlayers);
  }
  void operator()(const PlayerChanged& m) const {
    w.U8(kPlayerChanged);
    WritePlayer(w, m.player);
  }
};

// Runs the writer over one WireWriter. A failed check does not stop the visit, so the test of
// w.ok() afterwards is what keeps bytes with a cut value from being returned.
template <typename Message, typename Writer>
std::optional<std::vector<uint8_t>> EncodeWith(const Message& message) {
  WireWriter w;
  std::visit(Writer{w}, message);
  if (!w.ok()) return std::nullopt;
  return w.Take();
}

// --- readers ---
std::optional<ClientMessage> ReadClient(WireReader& r) {
  switch (r.U8()) {
    case kHello: {
      Hello m;
      m.protocol = r.U8();
      m.gameVersion = r.Text(kMaxNameBytes);
      m.nickname = r.Text(kMaxNameBytes);
      m.token = r.Text(kMaxTokenBytes);
      return m;
    }
    case kPing:
      return Ping{r.U32()};
    case kSetNickname:
      return SetNickname{r.Text(kMaxNameBytes)};
    case kJoinRandom: {
      JoinRandom m;
      m.expected = r.Props();
      m.maxPlayers = ReadMaxPlayers(r);
      return m;
    }
    case kCreateRoom: {
      CreateRoom m;
      m.name = r.Text(kMaxNameBytes);
      if (!m.name.empty()) RequireName(r, m.name);
      m.options.maxPlayers = ReadMaxPlayers(r);
      m.options.visible = r.Bool();
      m.options.open = r.Bool();
      m.options.customProperties = r.Props();
      m.options.propertiesForMatchmaking = ReadKeys(r);
      return m;
    }
    case kJoinRoom: {
      JoinRoom m{r.Text(kMaxNameBytes)};
      RequireName(r, m.name);
      return m;
    }
    case kLeaveRoom:
      return LeaveRoom{};
    case kSetRoomFlags: {
      uint8_t bits = r.U8();
      // Only the low four bits have a meaning, so 16 and above are refused rather than ignored.
      // The value 9 reads back as setOpen true, open false, setVisible false and visible true.
      if (bits > 15) r.Fail("unknown room flags");
      return SetRoomFlags{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
    }
    case kRemoteCall: {
      RemoteCall m;
      m.name = r.Text(kMaxCallNameBytes);
      // A failed read is left with its own reason; the empty name is reported only when the text
      // itself was read well.
      if (r.ok() && m.name.empty()) r.Fail("remote call without a name");
      m.args = r.Args();
      return m;
    }
    case kRequestStats:
      return RequestStats{};
    default:
      r.Fail("unknown message kind");
      return std::nullopt;
  }
}

std::optional<ServerMessage> ReadServer(WireReader& r) {
  switch (r.U8()) {
    case kWelcome: {
      Welcome m;
      m.userId = r.Text(kMaxUserIdBytes);
      m.region = r.Text(kMaxNameBytes);
      m.regionPlayers = r.I32();
      m.servicePlayers = r.I32();
      // The counts travel as signed numbers, so a negative one can arrive and has to be refused
      // here.
      if (m.regionPlayers < 0 || m.servicePlayers < 0) r.Fail("negative player count");
      return m;
    }
    case kPong:
      return Pong{r.U32()};
    case kJoinedRoom: {
      JoinedRoom m;
      RoomState& room = m.room;
      room.name = r.Text(kMaxNameBytes);
      RequireName(r, room.name);
      room.maxPlayers = ReadMaxPlayers(r);
      room.open = r.Bool();
      room.visible = r.Bool();
      room.customProperties = r.Props();
      room.propertiesForMatchmaking = ReadKeys(r);
      room.masterActor = ReadActor(r);
      uint8_t count = r.U8();
      if (count > kMaxRoomPlayers) r.Fail("too many players");
      for (uint8_t i = 0; i < count && r.ok(); ++i) room.players.push_back(ReadPlayer(r));
      m.localActor = ReadActor(r);
      // Waits until the whole list is read, because both actor numbers are looked up in it.
      // Receivers can then count on finding the local player and the master among the players.
      if (r.ok() && (!room.Find(m.localActor) || !room.Find(room.masterActor))) {
        r.Fail("room without the local player or its master");
      }
      return m;
    }
    case kJoinFailed: {
      JoinFailed m;
      uint8_t request = r.U8();
      uint8_t failure = r.U8();
      // The ranges are tested on the raw bytes. A number outside them is still cast below, but the
      // message never reaches the caller because the reader has failed. A new request or failure
      // value needs these bounds widened too.
      if (request < 1 || request > 3) r.Fail("unknown request");
      if (failure < 1 || failure > 6) r.Fail("unknown failure");
      m.request = static_cast<JoinRequest>(request);
      m.failure = static_cast<JoinFailure>(failure);
      m.message = r.Text(kMaxTextBytes);
      return m;
    }
    case kPlayerEntered:
      return PlayerEntered{ReadPlayer(r)};
    case kPlayerLeft: {
      PlayerLeft m;
      m.actor = ReadActor(r);
      m.masterActor = ReadActor(r);
      return m;
    }
    case kLeftRoom:
      return LeftRoom{};
    case kRoomFlags: {
      RoomFlags m;
      m.open = r.Bool();
      m.visible = r.Bool();
      return m;
    }
    case kRemoteCallFrom: {
      RemoteCallFrom m;
      m.senderActor = ReadActor(r);
      m.name = r.Text(kMaxCallNameBytes);
      if (r.ok() && m.name.empty()) r.Fail("remote call without a name");
      m.args = r.Args();
      return m;
    }
    case kStats: {
      Stats m;
      m.regionPlayers = r.I32();
      m.servicePlayers = r.I32();
      if (m.regionPlayers < 0 || m.servicePlayers < 0) r.Fail("negative player count");
      return m;
    }
    case kPlayerChanged:
      return PlayerChanged{ReadPlayer(r)};
    default:
      r.Fail("unknown message kind");
      return std::nullopt;
  }
}

// Shared frame of both decoders: bounds the size before any byte is read, runs the given reader
// and then judges the result. The error pointer may be null, and its text is written only on
// failure, so callers should go by the returned optional.
template <typename Message, typename Reader>
std::optional<Message> DecodeWith(const uint8_t* data, size_t size, std::string* error,
                                  Reader read) {
  if (size == 0 || size > kMaxMessageBytes) {
    if (error) *error = size == 0 ? "empty message" : "message too long";
    return std::nullopt;
  }
  WireReader r(data, size);
  std::optional<Message> message = read(r);
  // The readers hand back a message even after a failed check, so a filled optional alone proves
  // nothing; Finished() must agree before the fields are passed on.
  if (!message || !r.Finished()) {
    if (error) *error = r.error();
    return std::nullopt;
  }
  return message;
}

}  // namespace

std::optional<std::vector<uint8_t>> Encode(const ClientMessage& message) {
  return EncodeWith<ClientMessage, ClientWriter>(message);
}

std::optional<std::vector<uint8_t>> Encode(const ServerMessage& message) {
  return EncodeWith<ServerMessage, ServerWriter>(message);
}

std::optional<ClientMessage> DecodeClient(const uint8_t* data, size_t size, std::string* error) {
  return DecodeWith<ClientMessage>(data, size, error, ReadClient);
}

std::optional<ServerMessage> DecodeServer(const uint8_t* data, size_t size, std::string* error) {
  return DecodeWith<ServerMessage>(data, size, error, ReadServer);
}

// Rewrites the head of an encoded RemoteCall without decoding it. This works because
// RemoteCallFrom holds the same name and arguments after its actor number, so both writers must
// keep that tail alike. Nothing is checked here: the caller passes bytes already accepted as a
// RemoteCall and a sender number that fits 16 bits.
std::vector<uint8_t> RelayRemoteCall(const uint8_t* data, size_t size, int32_t senderActor) {
  std::vector<uint8_t> out;
  // One kind byte is replaced and two actor bytes are added, hence two more than the input.
  out.reserve(size + 2);
  out.push_back(kRemoteCallFrom);
  // The low byte goes first: sender 258 gives the bytes 2 and 1 after the kind.
  out.push_back(static_cast<uint8_t>(senderActor & 0xFF));
  out.push_back(static_cast<uint8_t>((senderActor >> 8) & 0xFF));
  if (size > 1) out.insert(out.end(), data + 1, data + size);
  return out;
}

// The length counts bytes, not characters, so a letter that takes two bytes in UTF-8 uses up two
// of the limit.
bool IsValidRoomName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameBytes) return false;
  // Reading the bytes as unsigned lets those from 0x80 up pass; only control characters and 0x7F
  // are refused.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace RoomMessages
