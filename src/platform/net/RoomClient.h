#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/RoomListener.h"
#include "platform/net/RoomTransport.h"
#include "protocol/NetValue.h"
#include "protocol/RoomMessages.h"
#include "protocol/RoomTypes.h"

class World;

// Where the room service listens and how patient the client is.
struct RoomClientConfig {
  std::vector<RegionEndpoint> regions;  // one listener per region
  double connectSeconds = 6.0;          // to reach a listener
  double handshakeSeconds = 10.0;       // from reaching it to being welcomed (token check)
  double regionProbeSeconds = 1.5;      // to measure the regions' round trips
  int regionPings = 3;                  // round trips measured per region
  double disconnectSeconds = 2.0;       // to close the connection gracefully
};

// The game's client of the room service: connection to the best or a fixed region, matchmaking,
// the current room and its players, and remote calls. Everything runs on the main thread:
// Service() is pumped once per frame (AttachTo registers it with the world) and delivers the
// service's events to the listeners and the remote call handlers between frames. Requests never
// block; each returns false (logged as one line) when it cannot be made in the current state.
class RoomClient {
 public:
  // A remote call arrived from a player of the room (or from this client, for calls to all).
  using RemoteCallHandler = std::function<void(const RoomPlayer& sender, const NetArgs& args)>;
  // Seconds on a steady clock.
  using Clock = std::function<double()>;

  RoomClient(std::unique_ptr<RoomTransport> transport, RoomClientConfig config, Clock clock = {});
  ~RoomClient();
  RoomClient(const RoomClient&) = delete;
  RoomClient& operator=(const RoomClient&) = delete;

  // The account token presented to the service when connecting.
  void SetAuthToken(std::string token) { token_ = std::move(token); }
  // The name other players see, cleaned to text the service takes (no control characters, only
  // whole UTF-8 characters within its length); sent at once when connected.
  void SetNickname(const std::string& nickname);
  const std::string& nickname() const { return nickname_; }

  // Measures every configured region's round trip and connects to the fastest.
  bool ConnectToBestRegion(const std::string& gameVersion);
  // Connects to one region by its code.
  bool ConnectToRegion(const std::string& region, const std::string& gameVersion);
  // Closes the connection; OnDisconnected(ClientDisconnect) follows.
  void Disconnect();

  // Joins a random open, visible room of that size whose matchmaking properties equal these.
  bool JoinRandomRoom(const NetProps& expected, int maxPlayers);
  // Creates a room; an empty name lets the service choose one.
  bool CreateRoom(const std::string& name, const RoomOptions& options);
  // Joins a room by name (visible or not).
  bool JoinRoom(const std::string& name);
  // Leaves the current room and stays connected.
  bool LeaveRoom();
  // Opens or closes the current room for joining (master client only).
  bool SetRoomOpen(bool open);
  // Shows or hides the current room from random joins (master client only).
  bool SetRoomVisible(bool visible);
  // Asks the service for fresh player counts.
  bool RequestStats();

  // Sends a remote call to the room; a call to all also runs here at once. Calls arrive in order.
  bool SendRemoteCall(RpcTarget target, const std::string& name, NetArgs args = {});
  // Sets the handler of a remote call name (an empty handler removes it).
  void SetRemoteCallHandler(const std::string& name, RemoteCallHandler handler);
  // Sends every queued outgoing message now rather than at the next pump.
  void Flush();

  // Sends and receives, checks time-outs and delivers events. Once per frame, main thread.
  void Service();
  // Pumps this client at the start of every frame of the world; returns the poller id.
  int AttachTo(World& world);

  // Adds a listener of the service's events (not owned).
  void AddListener(RoomListener* listener);
  void RemoveListener(RoomListener* listener);

  ClientState state() const { return state_; }
  // Connected to the service (in a room or not).
  bool IsConnected() const;
  // In a room (also while leaving it, and during OnDisconnected).
  bool InRoom() const { return room_.has_value(); }
  // This client is the master client of its room.
  bool IsMasterClient() const;
  // The current room, or nullptr.
  const RoomState* room() const { return room_ ? &*room_ : nullptr; }
  // This client as a player of the current room, or nullptr.
  const RoomPlayer* localPlayer() const;
  // The connected region's code (empty when not connected).
  const std::string& region() const { return region_; }
  // The account id the service authenticated.
  const std::string& userId() const { return userId_; }
  // Players on the connected region, and on the whole service, as last reported.
  int regionPlayerCount() const { return regionPlayers_; }
  int servicePlayerCount() const { return servicePlayers_; }
  // Measured round trips (seconds) of the last best-region connect, by region.
  const std::map<std::string, double>& regionRoundTrips() const { return roundTrips_; }
  const std::vector<RegionEndpoint>& regions() const { return config_.regions; }

 private:
  struct Probe {
    RegionEndpoint endpoint;
    int link = 0;
    bool connected = false;
    bool failed = false;
    int pongs = 0;
    uint32_t nonce = 0;
    double sentAt = 0.0;
    double best = 1e9;
  };

  bool StartConnect(std::vector<RegionEndpoint> endpoints, const std::string& gameVersion);
  bool SendMessage(const RoomMessages::ClientMessage& message);
  bool RequireState(ClientState wanted, const char* what) const;
  void HandleTransport(RoomTransport::Event& event);
  void HandleProbeEvent(Probe& probe, RoomTransport::Event& event);
  void ChooseRegion();
  void SendHello();
  void HandleMessage(const std::vector<uint8_t>& bytes);
  void HandleRemoteCall(const RoomMessages::RemoteCallFrom& call);
  void CheckTimeouts();
  void Finish(DisconnectCause cause);
  template <typename F>
  void Notify(F&& call);

  std::unique_ptr<RoomTransport> transport_;
  RoomClientConfig config_;
  Clock clock_;
  std::string token_;
  std::string nickname_;
  std::string gameVersion_;

  ClientState state_ = ClientState::Disconnected;
  std::vector<Probe> probes_;
  bool probing_ = false;
  double probeStarted_ = 0.0;
  int link_ = 0;
  bool linkConnected_ = false;
  double phaseStarted_ = 0.0;
  bool helloSent_ = false;
  bool welcomed_ = false;
  DisconnectCause pendingCause_ = DisconnectCause::None;  // delivered at the next Service
  uint32_t nextNonce_ = 1;

  std::string region_;
  std::string userId_;
  int regionPlayers_ = 0;
  int servicePlayers_ = 0;
  std::map<std::string, double> roundTrips_;
  std::optional<RoomState> room_;
  int localActor_ = 0;

  std::vector<RoomListener*> listeners_;
  std::map<std::string, RemoteCallHandler> handlers_;
  std::vector<RoomTransport::Event> events_;
};
