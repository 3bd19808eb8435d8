#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ManagerPorts.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/World.h"
#include "platform/net/RoomClient.h"
#include "platform/ports/AuthService.h"
#include "tests/unit/services/SignedInAuth.h"

class CloudManager;
class CollectionManager;
class GameManager;
class Movement;
class ScoreHandler;

// The managers' class-wide instances and the court's shared switches of one device. Two game
// worlds live in one test process, so each device's set is put in place before it runs (and
// before its world is torn down), and kept aside while the other device runs.
class DeviceStatics {
 public:
  // Takes the values in place now as this device's.
  void Capture();
  // Keeps the values in place as this device's (it stops running).
  void Save() const;
  // Puts this device's values in place.
  void Activate() const;

 private:
  struct Slot {
    std::function<void()> save;
    std::function<void()> restore;
  };
  template <typename T>
  void Keep(T& variable);
  std::vector<Slot> slots_;
};

// The account of a device: signed in as "user-NAME" with the token "token-NAME", which the rooms
// test kit's token check accepts.
class DeviceAuth : public SignedInAuth {
 public:
  explicit DeviceAuth(const std::string& name) : SignedInAuth("user-" + name), name_(name) {}
  std::string AccessToken() const override { return "token-" + name_; }

 private:
  std::string name_;
};

// One phone of an online match, headless: the match scene with its flow controller, the
// managers of the player's data signed in as "user-NAME", and the game's room client (ENet, token
// "token-NAME") pumped once per frame and handed to the match calls. With flowSearches the flow
// controller owns the room client as the game does (its searches, private rooms and room
// events); otherwise the test drives the client and the device only answers a full room.
class OnlineDevice {
 public:
  OnlineDevice(const std::string& name, const RoomClientConfig& rooms, uint64_t seed,
               bool flowSearches = false);
  ~OnlineDevice();

  // Puts this device's managers in place (the other device's are kept aside); every call into a
  // device's game from a test goes after this.
  void Use();
  // Runs frames of this device with its managers in place.
  void Frames(int n);
  // Pumps only the room client (while the world waits).
  void Service();

  std::string name;
  DeviceAuth account;
  ManagerPorts ports;  // outlives the managers; the flow controller is the world's
  std::unique_ptr<World> world;
  std::unique_ptr<HeadlessBackend> backend;
  std::unique_ptr<RoomClient> client;
  DeviceStatics statics;
  GameManager* game = nullptr;
  ScoreHandler* score = nullptr;
  Movement* you = nullptr;
  Movement* opponent = nullptr;
  CloudManager* cloud = nullptr;
  CollectionManager* collection = nullptr;
  // Events of the room service, as short lines ("joined", "entered user-b").
  std::vector<std::string> events;

 private:
  class Listener;
  std::unique_ptr<Listener> listener_;
  bool flowSearches_ = false;
};

// Runs every device one frame at a time (with a short real pause for the network) until done()
// holds or the game seconds pass; true when it held.
bool RunDevices(const std::vector<OnlineDevice*>& devices, const std::function<bool()>& done,
                double gameSeconds);
