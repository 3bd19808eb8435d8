// The room protocol's encoding: every message survives a round trip, and every kind of bad
// input is refused with a reason.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "protocol/RoomMessages.h"
#include "protocol/WireLimits.h"

using namespace RoomMessages;

namespace {

RoomState SampleRoom() {
  RoomState room;
  room.name = "KQWD";
  room.maxPlayers = 2;
  room.open = false;
  room.visible = false;
  room.customProperties = {{"level", NetValue{std::string("mmn213")}},
                           {"hall", NetValue{int32_t{3}}}};
  room.propertiesForMatchmaking = {"level"};
  room.masterActor = 1;
  room.players = {{1, "Ann", "user-1"}, {2, "Bo", "user-2"}};
  return room;
}

// Takes ints so that message kinds, value tags, characters and plain numbers can be mixed in one
// list. Each is cut to one byte, so keep them within 0 to 255.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

}  // namespace

TEST(WireCodec, EveryMessageSurvivesARoundTrip) {
  // Mixes floats, bytes, text, both booleans, a point and a negative integer, 14 arguments in all
  // and so within the limit of 16. The "é" takes two bytes in UTF-8, so the text's byte and
  // character counts differ.
  NetArgs hit = {1.25f,
                 -6.0f,
                 0.5f,
                 2.75f,
                 -100.0f,
                 -100.0f,
                 -14.5f,
                 uint8_t{16},
                 uint8_t{4},
                 std::string("é ok"),
                 true,
                 false,
                 Vec2(1.0f, -2.0f),
                 int32_t{-7}};
  std::vector<ClientMessage> client = {
      Hello{1, "26", "Ann", "token"},
      Ping{0xDEADBEEF},
      SetNickname{"Bo"},
      JoinRandom{{{"level", NetValue{std::string("mmn213")}}}, 2},
      CreateRoom{"",
                 RoomOptions{2, true, true, {{"level", NetValue{std::string("mmt")}}}, {"level"}}},
      CreateRoom{"KQWD", RoomOptions{2, false, true, {}, {}}},
      JoinRoom{"KQWD"},
      LeaveRoom{},
      SetRoomFlags{true, false, true, false},
      RemoteCall{"ShareHits", hit},
      RequestStats{}};
  for (const ClientMessage& message : client) {
    auto bytes = Encode(message);
    ASSERT_TRUE(bytes) << message.index();
    std::string error;
    auto decoded = DecodeClient(bytes->data(), bytes->size(), &error);
    ASSERT_TRUE(decoded) << message.index() << ": " << error;
    EXPECT_EQ(*Encode(*decoded), *bytes) << message.index();
  }
  std::vector<ServerMessage> server = {
      Welcome{"user-1", "eu", 10, 42},
      Pong{7},
      JoinedRoom{SampleRoom(), 2},
      JoinFailed{JoinRequest::ByName, JoinFailure::RoomFull, "Game full"},
      PlayerEntered{{2, "Bo", "user-2"}},
      PlayerLeft{1, 2},
      LeftRoom{},
      RoomFlags{false, true},
      RemoteCallFrom{2, "Score", {std::string("Master")}},
      Stats{3, 4},
      PlayerChanged{{2, "Bob", "user-2"}}};
  for (const ServerMessage& message : server) {
    auto bytes = Encode(message);
    ASSERT_TRUE(bytes) << message.index();
    std::string error;
    auto decoded = DecodeServer(bytes->data(), bytes->size(), &error);
    ASSERT_TRUE(decoded) << message.index() << ": " << error;
    EXPECT_EQ(*Encode(*decoded), *bytes) << message.index();
  }
  // The values themselves come back exactly, signs and the no-curve marker included.
  auto bytes = *Encode(ClientMessage{RemoteCall{"ShareHits", hit}});
  // The byte comparison above would miss a loss that Encode() makes both times, such as a dropped
  // sign, so the arguments themselves are compared here.
  auto call = std::get<RemoteCall>(*DecodeClient(bytes.data(), bytes.size(), nullptr));
  EXPECT_EQ(call.args, hit);
}

TEST(WireCodec, RelayedCallCarriesTheSenderAndTheSameArguments) {
  NetArgs args = {Vec2(0.5f, 2.8f), int32_t{0}};
  auto bytes = *Encode(ClientMessage{RemoteCall{"ShareMovement", args}});
  // Works on the encoded call, not on a decoded one. 513 is 0x0201, so a sender number cut to one
  // byte would come back as 1, and one with its bytes swapped as 258.
  std::vector<uint8_t> relay = RelayRemoteCall(bytes.data(), bytes.size(), 513);
  auto decoded = DecodeServer(relay.data(), relay.size(), nullptr);
  ASSERT_TRUE(decoded);
  const auto& call = std::get<RemoteCallFrom>(*decoded);
  EXPECT_EQ(call.senderActor, 513);
  EXPECT_EQ(call.name, "ShareMovement");
  EXPECT_EQ(call.args, args);
}

TEST(WireCodec, BadInputIsRefusedWithAReason) {
  // A well-formed call to mutate: kind, name "Go", one argument.
  auto call = [](std::initializer_list<int> argument) {
    // The name's length takes two bytes, low byte first (2, 0), then come the letters and the
    // argument count of 1. The caller adds the argument as a tag and its value bytes.
    std::vector<uint8_t> out = Bytes({kRemoteCall, 2, 0, 'G', 'o', 1});
    for (int v : argument) out.push_back(static_cast<uint8_t>(v));
    return out;
  };
  std::vector<uint8_t> tooManyArgs = Bytes({kRemoteCall, 2, 0, 'G', 'o', 17});
  for (int i = 0; i < 17; ++i) tooManyArgs.push_back(1);
  // All 33 announced bytes are really there, so the refusal must come from the length and not from
  // a message that ends early.
  std::vector<uint8_t> longText = Bytes({kSetNickname, 33, 0});
  longText.resize(longText.size() + 33, 'a');
  // One byte past the limit but with a valid kind, so the total size must be judged before the
  // content.
  std::vector<uint8_t> huge(WireLimits::kMaxMessageBytes + 1, 0);
  huge[0] = kPing;

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // Numbers are low byte first: 0, 0, 0xC0, 0x7F is 0x7FC00000, a quiet NaN, and 0, 0, 0x80, 0x7F
  // is positive infinity. The point has x = 0 and a NaN as y. In the texts, 0x28 can't continue
  // the sequence that 0xC3 begins, 0xC0 0xAF is '/' in two bytes instead of one, and 0xED 0xA0
  // 0x80 would be U+D800. The repeated property gives "a" as true, then as false, and the 2 after
  // it is the room size.
  std::vector<Case> cases = {
      {"empty", {}, "empty message"},
      {"over the size limit", huge, "message too long"},
      {"unknown kind", Bytes({200}), "unknown message kind"},
      {"service kind sent by a client", Bytes({kPong, 0, 0, 0, 0}), "unknown message kind"},
      {"truncated", Bytes({kPing, 1, 2}), "message ends early"},
      {"trailing bytes", Bytes({kLeaveRoom, 0}), "trailing bytes"},
      {"not a number", call({WireTag::kFloat, 0, 0, 0xC0, 0x7F}), "number is not finite"},
      {"infinity", call({WireTag::kFloat, 0, 0, 0x80, 0x7F}), "number is not finite"},
      {"point with NaN", call({WireTag::kPoint, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF}),
       "number is not finite"},
      {"unknown value type", call({42}), "unknown value type"},
      {"boolean of 2", Bytes({kSetRoomFlags, 16}), "unknown room flags"},
      {"control character", call({WireTag::kText, 2, 0, 'a', '\n'}), "not clean UTF-8"},
      {"broken UTF-8", call({WireTag::kText, 2, 0, 0xC3, 0x28}), "not clean UTF-8"},
      {"overlong UTF-8", call({WireTag::kText, 2, 0, 0xC0, 0xAF}), "not clean UTF-8"},
      {"surrogate", call({WireTag::kText, 3, 0, 0xED, 0xA0, 0x80}), "not clean UTF-8"},
      {"text past its limit", longText, "text too long"},
      {"text past the message", call({WireTag::kText, 50, 0, 'a'}), "message ends early"},
      {"too many arguments", tooManyArgs, "too many arguments"},
      {"call without a name", Bytes({kRemoteCall, 0, 0, 0}), "remote call without a name"},
      {"room size 0", Bytes({kJoinRandom, 0, 0}), "room size out of range"},
      {"room size 17", Bytes({kJoinRandom, 0, 17}), "room size out of range"},
      {"empty room name", Bytes({kJoinRoom, 0, 0}), "bad room name"},
      {"property twice",
       Bytes({kJoinRandom, 2, 1, 0, 'a', WireTag::kTrue, 1, 0, 'a', WireTag::kFalse, 2}),
       "property given twice"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeClient(c.bytes.data(), c.bytes.size(), &error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": got '" << error << "'";
  }

  // A service message that names a room without its master or the local player.
  RoomState room = SampleRoom();
  // The two messages differ only in the master: 9 is no player's number. Encode() accepts both, so
  // this rule is DecodeServer()'s to keep.
  auto good = *Encode(ServerMessage{JoinedRoom{room, 2}});
  room.masterActor = 9;
  auto bad = *Encode(ServerMessage{JoinedRoom{room, 2}});
  EXPECT_TRUE(DecodeServer(good.data(), good.size(), nullptr));
  std::string error;
  EXPECT_FALSE(DecodeServer(bad.data(), bad.size(), &error));
  EXPECT_EQ(error, "room without the local player or its master");
}

// Encode() returns an empty optional when a message breaks a limit. Text is tried on both sides of
// its limit: 257 bytes fail and 256 pass. The sixteen texts keep to the limits on length and
// count, but 16 x 250 is already 4000 bytes.
TEST(WireCodec, NothingBeyondTheLimitsIsEncoded) {
  float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(Encode(ClientMessage{RemoteCall{"Shot", {nan}}}));
  EXPECT_FALSE(Encode(ClientMessage{RemoteCall{"Shot", {Vec2(1.0f, INFINITY)}}}));
  EXPECT_FALSE(Encode(ClientMessage{RemoteCall{"Say", {std::string(257, 'a')}}}));
  EXPECT_FALSE(Encode(ClientMessage{RemoteCall{"Many", NetArgs(17, NetValue{true})}}));
  EXPECT_FALSE(Encode(ClientMessage{RemoteCall{"", {}}}));
  EXPECT_FALSE(Encode(ClientMessage{SetNickname{std::string(33, 'n')}}));
  EXPECT_FALSE(Encode(ClientMessage{JoinRoom{""}}));
  EXPECT_FALSE(Encode(ClientMessage{JoinRandom{{}, 0}}));
  // Sixteen texts of 250 bytes are each fine but too much for one message.
  EXPECT_FALSE(
      Encode(ClientMessage{RemoteCall{"Big", NetArgs(16, NetValue{std::string(250, 'x')})}}));
  EXPECT_TRUE(Encode(ClientMessage{RemoteCall{"Say", {std::string(256, 'a')}}}));
}

// The type list must match the arguments in number and type: an int32_t isn't read as a float, and
// neither a shorter nor a longer list will do.
TEST(WireCodec, ArgumentsAreReadByShape) {
  NetArgs movement = {Vec2(1.0f, 2.0f), int32_t{1}};
  auto read = UnpackArgs<Vec2, int32_t>(movement);
  ASSERT_TRUE(read);
  EXPECT_EQ(std::get<0>(*read), Vec2(1.0f, 2.0f));
  // The inner parentheses keep the macro from taking the comma between the template arguments as
  // the end of its own argument.
  EXPECT_FALSE((UnpackArgs<Vec2, float>(movement)));
  EXPECT_FALSE((UnpackArgs<Vec2>(movement)));
  EXPECT_FALSE((UnpackArgs<Vec2, int32_t, int32_t>(movement)));
  EXPECT_TRUE(UnpackArgs<>(NetArgs{}));
}
