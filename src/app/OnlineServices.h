#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/MatchEndAnalytics.h"
#include "app/ScoreHandlerCourt.h"
#include "game/ManagerPorts.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/phone/StandInAdNetwork.h"

class AuthService;
class CloudStack;
struct EmbeddedRooms;
class CloudManager;
class RoomClient;
class World;

// Where the game finds its backend.
struct OnlineOptions {
  std::string serverUrl;             // empty: run the embedded server in the game
  std::filesystem::path dataFolder;  // the player's data folder
  std::string rooms;  // the server's room regions ("eu:5055,us:5056"); empty: TABLETIDE_ROOMS
};

// The game's online side as the start-up builds it: the cloud (the embedded server when no
// address is given), the managers that hold the player's data, made in the start-up order, and
// the automatic sign-in that loads the player's document. It must be made before the game world
// and outlive it: the world's last save goes to its client.
class OnlineServices {
 public:
  // Starts the cloud; nullptr after logging why (the game then plays without saving).
  static std::unique_ptr<OnlineServices> Start(const OnlineOptions& options);
  ~OnlineServices();
  OnlineServices(const OnlineServices&) = delete;
  OnlineServices& operator=(const OnlineServices&) = delete;

  // Makes the player-data managers in the world, hands them the cloud and signs in.
  void Attach(World& world);
  // Sends unsaved changes and lets go of the world; call before the world is destroyed.
  void Detach();
  // True once the player's document has been fetched and applied.
  bool loaded() const;
  // The address of the backend in use.
  const std::string& serverUrl() const;
  // The authentication service (its AccessToken is what the room service checks).
  AuthService& auth();
  // The in-process room service (embedded default only), or nullptr.
  const EmbeddedRooms* rooms() const { return rooms_.get(); }
  // The game's room client: the embedded rooms, or with a server the rooms named by
  // TABLETIDE_ROOMS ("eu:5055,us:5056" on the server's host, or "eu:HOST:PORT"; default eu:5055).
  RoomClient* roomClient() const { return roomClient_.get(); }

 private:
  OnlineServices() = default;
  MainThreadQueue answers_;  // outlives the client that posts to it
  // What the managers ask of the flow controller, the court, the ads and analytics; they live
  // with the world, these outlive it.
  ScoreHandlerCourt court_;
  MatchEndAnalytics analytics_;
  StandInAdNetwork ads_;
  ManagerPorts ports_;
  std::unique_ptr<CloudStack> stack_;
  std::unique_ptr<EmbeddedRooms> rooms_;
  std::unique_ptr<RoomClient> roomClient_;
  int roomPoller_ = 0;
  World* world_ = nullptr;
  CloudManager* cloud_ = nullptr;
  int poller_ = 0;
};
