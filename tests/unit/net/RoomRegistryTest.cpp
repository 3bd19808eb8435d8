// The rooms' bookkeeping: matchmaking by properties, joins by name, the master handover.
#include <gtest/gtest.h>

#include "server/rooms/RoomRegistry.h"

namespace {

// Puts the level among the properties and also offers it to matchmaking; without the second, a
// join that expects a level finds no match. The size stays at its default, which the joins that
// ask for 2 players fit.
RoomOptions Public(const std::string& level) {
  RoomOptions options;
  options.customProperties = {{"level", NetValue{level}}};
  options.propertiesForMatchmaking = {"level"};
  return options;
}

// Actor 0 is a placeholder: the registry gives out the real number when the player enters a room.
RoomPlayer Player(const std::string& name) {
  return {0, name, "user-" + name};
}

NetProps Level(const std::string& level) {
  return {{"level", NetValue{level}}};
}

}  // namespace

TEST(RoomRegistry, RandomJoinTakesTheOldestMatchingRoomOnly) {
  RoomRegistry rooms;
  ASSERT_TRUE(rooms.Create("eu", "", Public("mmn213"), 1, Player("a")).room);
  ASSERT_TRUE(rooms.Create("eu", "", Public("mmn213"), 2, Player("b")).room);
  RoomOptions unlisted = Public("mmn100");
  unlisted.propertiesForMatchmaking.clear();  // "level" not offered to matchmaking
  ASSERT_TRUE(rooms.Create("eu", "", unlisted, 3, Player("c")).room);
  RoomOptions big = Public("mmn100");
  big.maxPlayers = 4;
  ASSERT_TRUE(rooms.Create("eu", "", big, 4, Player("d")).room);

  // Each case is meant to fail for one reason, with the rest fitting an open room. None of them
  // may take a place, as the joins after the loop count on one free place in each of the first two
  // rooms.
  struct Case {
    const char* what;
    std::string region;
    NetProps expected;
    int size;
    uint64_t session;
    JoinFailure failure;
  };
  for (const Case& c : {
           Case{"other level", "eu", Level("mmn999"), 2, 10, JoinFailure::NoMatchFound},
           Case{"other region", "us", Level("mmn213"), 2, 11, JoinFailure::NoMatchFound},
           Case{"property not for matchmaking", "eu", Level("mmn100"), 2, 12,
                JoinFailure::NoMatchFound},
           Case{"other size", "eu", Level("mmn213"), 3, 13, JoinFailure::NoMatchFound},
           Case{"wrong type",
                "eu",
                {{"level", NetValue{int32_t{213}}}},
                2,
                14,
                JoinFailure::NoMatchFound},
       }) {
    EXPECT_EQ(rooms.JoinRandom(c.region, c.expected, c.size, c.session, Player("x")).failure,
              c.failure)
        << c.what;
  }
  // The first room opened is the first filled; then the next; then none is left.
  EXPECT_EQ(rooms.JoinRandom("eu", Level("mmn213"), 2, 20, Player("e")).room, rooms.RoomOf(1));
  EXPECT_EQ(rooms.JoinRandom("eu", Level("mmn213"), 2, 21, Player("f")).room, rooms.RoomOf(2));
  EXPECT_EQ(rooms.JoinRandom("eu", Level("mmn213"), 2, 22, Player("g")).failure,
            JoinFailure::NoMatchFound);
  // No expected properties: any visible open room of the size.
  EXPECT_EQ(rooms.JoinRandom("eu", {}, 4, 23, Player("h")).room, rooms.RoomOf(4));

  // Closed or hidden rooms are not offered.
  rooms.Create("eu", "", Public("mmn5"), 30, Player("i"));
  // The arguments are the session, open and visible; an empty optional leaves that flag as it is.
  // Session 30 may set them because it created the room and is its master.
  rooms.SetFlags(30, false, std::nullopt);
  rooms.Create("eu", "", Public("mmn6"), 31, Player("j"));
  rooms.SetFlags(31, std::nullopt, false);
  EXPECT_FALSE(rooms.JoinRandom("eu", Level("mmn5"), 2, 32, Player("k")).room);
  EXPECT_FALSE(rooms.JoinRandom("eu", Level("mmn6"), 2, 33, Player("l")).room);
}

TEST(RoomRegistry, JoinByNameTellsNotFoundClosedAndFullApart) {
  RoomRegistry rooms;
  RoomOptions hidden;
  hidden.visible = false;
  ASSERT_TRUE(rooms.Create("eu", "KQWD", hidden, 1, Player("a")).room);
  // The refusal leaves session 2 without a room, which is why it can create one in the other
  // region next.
  EXPECT_EQ(rooms.Create("eu", "KQWD", hidden, 2, Player("b")).failure, JoinFailure::NameTaken);
  EXPECT_TRUE(rooms.Create("us", "KQWD", hidden, 2, Player("b")).room) << "names are per region";
  EXPECT_EQ(rooms.JoinByName("eu", "NOPE", 3, Player("c")).failure, JoinFailure::RoomNotFound);
  EXPECT_TRUE(rooms.JoinByName("eu", "KQWD", 3, Player("c")).room) << "hidden rooms join by name";
  EXPECT_EQ(rooms.JoinByName("eu", "KQWD", 4, Player("d")).failure, JoinFailure::RoomFull);
  // The room is also full at this point, so InvalidRequest shows that the session's own state is
  // looked at before the room's.
  EXPECT_EQ(rooms.JoinByName("eu", "KQWD", 3, Player("c")).failure, JoinFailure::InvalidRequest)
      << "already in a room";
  // Frees a place, so that the next failed join comes from the closed flag and not from a full
  // room.
  rooms.Leave(3);
  EXPECT_EQ(rooms.SetFlags(1, false, std::nullopt), rooms.RoomOf(1));
  EXPECT_EQ(rooms.JoinByName("eu", "KQWD", 4, Player("d")).failure, JoinFailure::RoomClosed);

  // The last player out closes the room and frees its name.
  rooms.Leave(1);
  EXPECT_EQ(rooms.JoinByName("eu", "KQWD", 4, Player("d")).failure, JoinFailure::RoomNotFound);
  EXPECT_TRUE(rooms.Create("eu", "KQWD", hidden, 5, Player("e")).room);

  // A service-assigned name never takes one a player chose.
  ASSERT_TRUE(rooms.Create("eu", "room-7", hidden, 6, Player("f")).room);
  for (uint64_t s = 7; s < 12; ++s) {
    auto made = rooms.Create("eu", "", Public("x"), s, Player("g"));
    ASSERT_TRUE(made.room);
    EXPECT_NE(made.room, rooms.RoomOf(6));
  }
}

TEST(RoomRegistry, MasterPassesToTheLowestActorLeft) {
  RoomRegistry rooms;
  RoomOptions four;
  four.maxPlayers = 4;
  auto made = rooms.Create("eu", "TEAM", four, 1, Player("a"));
  // Actor numbers follow the order of joining, so session s becomes actor s here and the checks
  // below can use either number.
  for (uint64_t s = 2; s <= 4; ++s) rooms.JoinByName("eu", "TEAM", s, Player("p"));
  // Read again after later joins and leaves, so the registry must keep a room at the same address
  // while it has players.
  RoomRegistry::Room* room = made.room;
  EXPECT_EQ(room->state.masterActor, 1);
  EXPECT_EQ(rooms.SetFlags(2, false, false), nullptr) << "only the master changes flags";

  auto left = rooms.Leave(3);  // not the master
  EXPECT_FALSE(left.masterChanged);
  EXPECT_EQ(left.actor, 3);
  // Actor 3 has gone and actor 1 goes now, leaving 2 and 4, so the lowest is 2.
  left = rooms.Leave(1);
  EXPECT_TRUE(left.masterChanged);
  EXPECT_EQ(room->state.masterActor, 2);
  EXPECT_EQ(rooms.ActorOf(2), 2);
  // Actor numbers are never reused in a room.
  EXPECT_EQ(rooms.JoinByName("eu", "TEAM", 5, Player("e")).actor, 5);
  EXPECT_FALSE(rooms.Leave(99).wasInRoom);
}
