#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/RoomTypes.h"

// The rooms of one service, kept apart by region: creation with a name or a service-assigned
// one, joins by name and by matchmaking properties, leaving and the master client handover.
// Pure bookkeeping with no network: the server turns its answers into messages.
class RoomRegistry {
 public:
  struct Room {
    uint64_t serial = 0;
    std::string region;
    RoomState state;
    std::vector<uint64_t> sessions;  // parallel to state.players
    int nextActor = 1;
  };
  struct JoinResult {
    Room* room = nullptr;  // set on success
    int actor = 0;
    JoinFailure failure = JoinFailure::None;
    std::string message;
  };
  struct LeaveResult {
    Room* room = nullptr;  // the room left (nullptr when it closed with its last player)
    int actor = 0;
    bool masterChanged = false;
    bool wasInRoom = false;
  };

  // Creates a room and puts its creator in it; an empty name gets a service-assigned one.
  JoinResult Create(const std::string& region, const std::string& name, const RoomOptions& options,
                    uint64_t session, RoomPlayer player);
  // Joins a room of the region by name, whether visible or not.
  JoinResult JoinByName(const std::string& region, const std::string& name, uint64_t session,
                        RoomPlayer player);
  // Joins the oldest open, visible, not full room of the region with that size whose
  // matchmaking properties equal every expected one.
  JoinResult JoinRandom(const std::string& region, const NetProps& expected, int maxPlayers,
                        uint64_t session, RoomPlayer player);
  // Takes a session out of its room; the player of the lowest actor left becomes master.
  LeaveResult Leave(uint64_t session);
  // Changes a room's flags; only its master may. Returns the room when changed.
  Room* SetFlags(uint64_t session, std::optional<bool> open, std::optional<bool> visible);
  // Renames a player wherever it is; returns its room, if any.
  Room* Rename(uint64_t session, const std::string& nickname);

  // The session's room, or nullptr.
  Room* RoomOf(uint64_t session) const;
  // The session's actor number in its room (0 when in none).
  int ActorOf(uint64_t session) const;
  size_t RoomCount() const { return rooms_.size(); }

 private:
  static std::string Key(const std::string& region, const std::string& name);
  JoinResult Enter(Room& room, uint64_t session, RoomPlayer player);
  void Reindex(Room& room);

  std::unordered_map<std::string, std::unique_ptr<Room>> rooms_;
  std::unordered_map<uint64_t, Room*> bySession_;
  // Rooms a random join may take, by region and age.
  std::unordered_map<std::string, std::map<uint64_t, Room*>> joinable_;
  uint64_t nextSerial_ = 1;
};
