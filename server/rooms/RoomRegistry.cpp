/*
 * Keeps the rooms and three views of them in step: rooms_ owns each room under its region and
 * name, bySession_ finds the room a session is in, and joinable_ lists those open to random joins.
 * Create and both joins check the request, then hand over to Enter, which seats the player; Leave
 * undoes that and destroys a room with its last player. Whatever changes a room's flags or player
 * count must end in Reindex, or random joins would see stale rooms. There is no locking here, so
 * callers must not overlap.
 */
#include "server/rooms/RoomRegistry.h"

#include <algorithm>

#include "protocol/WireLimits.h"

std::string RoomRegistry::Key(const std::string& region, const std::string& name) {
  return region + "/" + name;
}

RoomRegistry::JoinResult RoomRegistry::Create(const std::string& region, const std::string& name,
                                              const RoomOptions& options, uint64_t session,
                                              RoomPlayer player) {
  JoinResult result;
  // A session sits in one room at most, since bySession_ holds a single room for it; it has to
  // Leave before entering another.
  if (bySession_.count(session)) {
    result.failure = JoinFailure::InvalidRequest;
    result.message = "Already in a room";
    return result;
  }
  if (options.maxPlayers < 1 ||
      options.maxPlayers > static_cast<int>(WireLimits::kMaxRoomPlayers)) {
    result.failure = JoinFailure::InvalidRequest;
    result.message = "Room size out of range";
    return result;
  }
  // Taken before the name check, so a refused name still uses up a serial. Gaps do no harm,
  // because serials only need to be unique and rising.
  uint64_t serial = nextSerial_++;
  std::string roomName = name;
  if (roomName.empty()) {
    // The empty name forces a first pass, then the number climbs until the name is free in this
    // region: with serial 7 and "room-7" taken, the room becomes "room-8" but keeps serial 7.
    for (uint64_t n = serial; roomName.empty() || rooms_.count(Key(region, roomName)); ++n) {
      roomName = "room-" + std::to_string(n);
    }
  } else if (rooms_.count(Key(region, roomName))) {
    result.failure = JoinFailure::NameTaken;
    result.message = "A room named " + roomName + " already exists";
    return result;
  }
  auto room = std::make_unique<Room>();
  room->serial = serial;
  room->region = region;
  room->state.name = roomName;
  room->state.maxPlayers = options.maxPlayers;
  room->state.open = options.open;
  room->state.visible = options.visible;
  room->state.customProperties = options.customProperties;
  room->state.propertiesForMatchmaking = options.propertiesForMatchmaking;
  // The room lives on the heap, so this reference and the pointers Enter stores stay valid when
  // the map takes ownership or rehashes.
  Room& ref = *room;
  rooms_.emplace(Key(region, roomName), std::move(room));
  return Enter(ref, session, std::move(player));
}

RoomRegistry::JoinResult RoomRegistry::JoinByName(const std::string& region,
                                                  const std::string& name, uint64_t session,
                                                  RoomPlayer player) {
  JoinResult result;
  if (bySession_.count(session)) {
    result.failure = JoinFailure::InvalidRequest;
    result.message = "Already in a room";
    return result;
  }
  auto it = rooms_.find(Key(region, name));
  if (it == rooms_.end()) {
    result.failure = JoinFailure::RoomNotFound;
    result.message = "Game does not exist";
    return result;
  }
  Room& room = *it->second;
  if (!room.state.open) {
    result.failure = JoinFailure::RoomClosed;
    result.message = "Game closed";
    return result;
  }
  // Actor numbers are not reused within a room, so once 65535 has been given out the room counts
  // as full even with seats free.
  if (room.state.playerCount() >= room.state.maxPlayers || room.nextActor > 0xFFFF) {
    result.failure = JoinFailure::RoomFull;
    result.message = "Game full";
    return result;
  }
  return Enter(room, session, std::move(player));
}

RoomRegistry::JoinResult RoomRegistry::JoinRandom(const std::string& region,
                                                  const NetProps& expected, int maxPlayers,
                                                  uint64_t session, RoomPlayer player) {
  JoinResult result;
  if (bySession_.count(session)) {
    result.failure = JoinFailure::InvalidRequest;
    result.message = "Already in a room";
    return result;
  }
  auto regionRooms = joinable_.find(region);
  if (regionRooms != joinable_.end()) {
    // The map is ordered by serial, so the oldest matching room wins.
    for (auto& [serial, room] : regionRooms->second) {
      const RoomState& state = room->state;
      if (state.maxPlayers != maxPlayers) continue;
      // A wanted property must be listed for matchmaking and also have an equal value; one that is
      // set but not listed fails the match. With nothing expected, any room of the right size
      // matches.
      bool matches = std::all_of(expected.begin(), expected.end(), [&](const auto& want) {
        const auto& keys = state.propertiesForMatchmaking;
        if (std::find(keys.begin(), keys.end(), want.first) == keys.end()) return false;
        auto have = state.customProperties.find(want.first);
        return have != state.customProperties.end() && have->second == want.second;
      });
      // Must return at once: Enter may fill the room and erase its entry from the map this loop is
      // walking.
      if (matches) return Enter(*room, session, std::move(player));
    }
  }
  result.failure = JoinFailure::NoMatchFound;
  result.message = "No match found";
  return result;
}

// Seats a player without checking anything; callers have already made sure that the session is
// free and the room has space.
RoomRegistry::JoinResult RoomRegistry::Enter(Room& room, uint64_t session, RoomPlayer player) {
  player.actor = room.nextActor++;
  // Whoever enters an empty room, in practice its creator, becomes master.
  if (room.state.players.empty()) room.state.masterActor = player.actor;
  // The player and its session are appended together, because the same index must mean the same
  // player in both vectors.
  room.state.players.push_back(std::move(player));
  room.sessions.push_back(session);
  bySession_[session] = &room;
  Reindex(room);
  JoinResult result;
  result.room = &room;
  result.actor = room.state.players.back().actor;
  return result;
}

RoomRegistry::LeaveResult RoomRegistry::Leave(uint64_t session) {
  LeaveResult result;
  auto found = bySession_.find(session);
  if (found == bySession_.end()) return result;
  Room* room = found->second;
  bySession_.erase(found);
  result.wasInRoom = true;
  // The index and actor are read before either vector changes; both erases then use the same
  // position to keep them parallel.
  auto position = std::find(room->sessions.begin(), room->sessions.end(), session);
  size_t index = static_cast<size_t>(position - room->sessions.begin());
  result.actor = room->state.players[index].actor;
  room->sessions.erase(position);
  room->state.players.erase(room->state.players.begin() + static_cast<std::ptrdiff_t>(index));
  // The joinable_ entry goes first, since erasing from rooms_ destroys the room and would leave
  // that pointer dangling. The result's room stays null.
  if (room->state.players.empty()) {
    joinable_[room->region].erase(room->serial);
    rooms_.erase(Key(room->region, room->state.name));
    return result;
  }
  // If actors 1, 2 and 3 are in the room and master 1 leaves, 2 takes over; when 3 leaves instead,
  // the master stays.
  if (room->state.masterActor == result.actor) {
    int lowest = room->state.players.front().actor;
    for (const RoomPlayer& p : room->state.players) lowest = std::min(lowest, p.actor);
    room->state.masterActor = lowest;
    result.masterChanged = true;
  }
  // A full room that lost a player may be open to random joins again.
  Reindex(*room);
  result.room = room;
  return result;
}

RoomRegistry::Room* RoomRegistry::SetFlags(uint64_t session, std::optional<bool> open,
                                           std::optional<bool> visible) {
  Room* room = RoomOf(session);
  if (!room || room->state.masterActor != ActorOf(session)) return nullptr;
  // A flag without a value keeps its current setting.
  if (open) room->state.open = *open;
  if (visible) room->state.visible = *visible;
  Reindex(*room);
  return room;
}

RoomRegistry::Room* RoomRegistry::Rename(uint64_t session, const std::string& nickname) {
  Room* room = RoomOf(session);
  if (!room) return nullptr;
  for (size_t i = 0; i < room->sessions.size(); ++i) {
    if (room->sessions[i] == session) room->state.players[i].nickname = nickname;
  }
  return room;
}

RoomRegistry::Room* RoomRegistry::RoomOf(uint64_t session) const {
  auto it = bySession_.find(session);
  return it == bySession_.end() ? nullptr : it->second;
}

int RoomRegistry::ActorOf(uint64_t session) const {
  Room* room = RoomOf(session);
  if (!room) return 0;
  for (size_t i = 0; i < room->sessions.size(); ++i) {
    if (room->sessions[i] == session) return room->state.players[i].actor;
  }
  return 0;
}

// Puts the room into its region's random-join list or takes it out, judged from its present state.
// Repeating it is harmless. Hidden rooms are left out here, yet JoinByName still reaches them.
void RoomRegistry::Reindex(Room& room) {
  const RoomState& s = room.state;
  bool joinable = s.open && s.visible && s.playerCount() < s.maxPlayers && room.nextActor <= 0xFFFF;
  auto& index = joinable_[room.region];
  if (joinable) {
    index[room.serial] = &room;
  } else {
    index.erase(room.serial);
  }
}
