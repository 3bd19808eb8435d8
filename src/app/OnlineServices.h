#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/MainThreadQueue.h"

class Analytics;
class AnalyticsSender;
class AuthService;
class GameCloud;
struct EmbeddedRooms;
class CloudManager;
class RoomClient;
class Node;
class LoginFlow;
class PlatformGameServices;
class World;

// Where the game finds its backend.
struct OnlineOptions {
  std::string serverUrl;             // empty: run the embedded server in the game
  std::filesystem::path dataFolder;  // the player's data folder
  std::string rooms;  // the server's room regions ("eu:5055,us:5056"); empty: TABLETIDE_ROOMS
  std::chrono::milliseconds requestTime{10000};  // the longest one request to the backend takes
  // A first start signs in as a guest by itself, without the method panel (the headless runs
  // and the tests; the window asks).
  bool guestByItself = true;
};

// The game's online side: the cloud (the embedded server when no address is given), the room
// client, and the automatic sign-in that loads the player's document into the world's managers.
// It must be made before the game world and outlive it: the world's last save goes to its client.
class OnlineServices {
 public:
  // Starts the cloud; nullptr after logging why (the game then plays without saving).
  static std::unique_ptr<OnlineServices> Start(const OnlineOptions& options);
  ~OnlineServices();
  OnlineServices(const OnlineServices&) = delete;
  OnlineServices& operator=(const OnlineServices&) = delete;

  // Hands the world's cloud manager its database and sign-in, starts the login flow (under the
  // managers' node) and gives the game controller its room client.
  void Attach(World& world, CloudManager& cloud, Node* managers);
  // Sends unsaved changes and lets go of the world; call before the world is destroyed.
  void Detach();
  // True once the player's document has been fetched and applied.
  bool loaded() const;
  // The address of the backend in use.
  const std::string& serverUrl() const;
  // The authentication service (its AccessToken is what the room service checks).
  AuthService& auth();
  // The login flow, once attached: the automatic sign-in, the methods, the nickname, signing
  // out.
  LoginFlow* login() const { return login_; }
  // The platform's sign-in (the stand-in: platform accounts on the backend).
  PlatformGameServices& platform() { return *platform_; }
  // What the start-up of the backend found that the player must hear of (the embedded server's
  // data was damaged and put aside), shown once the game is built.
  const std::vector<std::string>& notices() const { return notices_; }
  // The in-process room service (embedded default only), or nullptr.
  const EmbeddedRooms* rooms() const { return rooms_.get(); }
  // The game's room client: the embedded rooms, or with a server the rooms named by
  // TABLETIDE_ROOMS ("eu:5055,us:5056" on the server's host, or "eu:HOST:PORT"; default eu:5055).
  RoomClient* roomClient() const { return roomClient_.get(); }
  // Where the game's analytics go: batches to the backend, kept on disk while it is away.
  Analytics* analytics() const;

 private:
  OnlineServices() = default;
  MainThreadQueue answers_;  // outlives the client that posts to it
  std::unique_ptr<GameCloud> stack_;
  std::unique_ptr<PlatformGameServices> platform_;
  bool guestByItself_ = true;
  std::unique_ptr<EmbeddedRooms> rooms_;
  std::unique_ptr<RoomClient> roomClient_;
  std::unique_ptr<AnalyticsSender> analytics_;
  int roomPoller_ = 0;
  World* world_ = nullptr;
  CloudManager* cloud_ = nullptr;
  LoginFlow* login_ = nullptr;
  int poller_ = 0;
  std::vector<std::string> notices_;
};
