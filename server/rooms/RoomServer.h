#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/RoomMessages.h"
#include "protocol/RoomTypes.h"
#include "server/rooms/FloodGuard.h"
#include "server/rooms/ListenerGuard.h"
#include "server/rooms/LogThrottle.h"
#include "server/rooms/RoomMetrics.h"
#include "server/rooms/RoomRegistry.h"
#include "server/rooms/RoomServerConfig.h"
#include "server/rooms/SearchDesk.h"
#include "server/rooms/TokenCheckWorker.h"
#include "server/rooms/TokenVerifier.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetPacket ENetPacket;

// The room service: ENet listeners per region, the players' sessions (hello, token check,
// requests) and the rooms. Single-threaded: Poll runs one turn of the network loop; token checks
// run on their own worker. Every incoming message is decoded and checked before use; a peer that
// sends anything malformed, oversized or too much is dropped alone. Datagrams too large for ENet
// are dropped and counted before ENet reads them. A connection holds a slot before it has been
// welcomed (no hello yet, or its token still being checked), so those connections are closed
// when their deadlines pass, and whenever a connection request finds a listener without a free
// slot, the network address holding the most of them gives up its oldest: a flood of
// connections that never say hello, or say it with made-up tokens, cannot lock players out. Only
// welcomed players count towards the service's limit of players. A random join that finds no
// room while another player with the same wishes is about to open one waits for that room (see
// SearchDesk), so two searchers a moment apart meet. Lines about bad peers are
// limited in the log, and so are the lines telling the operator what happens in the rooms
// (players welcomed and leaving with their cause, rooms created and closed, matches started,
// that is rooms filled to their size). Every deadline and rate reads the time from the injected
// clock (a steady clock unless one is given), called on the thread that polls.
class RoomServer {
 public:
  // Seconds on a steady clock.
  using Clock = std::function<double()>;

  RoomServer(RoomServerConfig config, std::shared_ptr<TokenVerifier> verifier, Clock clock = {});
  ~RoomServer();
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // Opens every listener; false (logged) when one cannot be opened.
  bool Start();
  // One turn: waits up to timeoutMs for traffic, handles it, sends the answers.
  void Poll(int timeoutMs);
  // Wakes a Poll that is waiting (safe from any thread).
  void Wake();
  // Disconnects every player (service shutting down) and closes the listeners.
  void Shutdown();

  // Where each listener ended up (ports chosen when the configuration said 0).
  const std::vector<RegionEndpoint>& endpoints() const { return endpoints_; }
  const RoomMetrics& metrics() const { return metrics_; }
  // The service's counters for the metrics page, in the Prometheus text format.
  std::string MetricsText() const { return metrics_.PrometheusText(); }

 private:
  enum class Phase { AwaitHello, Verifying, Ready, Dropped };
  struct Session {
    uint64_t id = 0;
    ENetPeer* peer = nullptr;
    size_t listener = 0;
    Phase phase = Phase::AwaitHello;
    RoomMessages::DropCode closeCode = RoomMessages::DropCode::HandshakeTimeout;  // once Dropped
    double connectedAt = 0.0;
    double helloAt = 0.0;  // once Verifying
    uint32_t heardAt = 0;  // ENet's time the peer was last heard from, as last looked at
    std::string nickname;
    std::string userId;
    FloodGuard flood;
  };
  struct Listener {
    std::string region;
    ENetHost* host = nullptr;
    std::unique_ptr<ListenerGuard> guard;
  };

  double Now() const;
  void Service(size_t listener);
  void OnConnect(size_t listener, ENetPeer* peer);
  void OnReceive(Session& session, ENetPacket* packet);
  void OnDisconnect(ENetPeer* peer);
  void HandleHello(Session& session, const RoomMessages::Hello& hello);
  void HandleRequest(Session& session, RoomMessages::ClientMessage& message, const uint8_t* bytes,
                     size_t size);
  void HandleAnswers();
  void Welcome(Session& session, std::string userId);
  void AnswerJoin(Session& session, JoinRequest request, const RoomRegistry::JoinResult& result);
  void LeaveRoom(Session& session);
  void JoinRandom(Session& session, const RoomMessages::JoinRandom& random);
  void SeatHeldSearches(const std::string& region);
  void AnswerExpiredSearches();
  bool Searching(uint64_t session);
  void CheckHandshakes();
  bool MakeRoom(size_t listener);
  void Evict(ENetPeer* peer, const std::string& why);
  void LogPeer(bool warning, const std::string& line);
  void LogEvent(const std::string& line);
  void LogLeftOut(bool all = false);
  std::string Who(const Session& session) const;
  void Drop(Session& session, RoomMessages::DropCode code, const std::string& why);
  void Refuse(Session& session, RoomMessages::DropCode code, const std::string& why);
  void Close(Session& session, RoomMessages::DropCode code);
  void Forget(Session& session);
  void Send(Session& session, const RoomMessages::ServerMessage& message);
  void SendToRoom(const RoomRegistry::Room& room, const RoomMessages::ServerMessage& message,
                  uint64_t except);
  void SendPacket(Session& session, ENetPacket* packet);
  int RegionPlayers(const std::string& region) const;
  std::string FullCause();  // empty while new players are let in
  void MeasureBusy(double turnStart);
  Session* Find(uint64_t id);

  RoomServerConfig config_;
  std::shared_ptr<TokenVerifier> verifier_;
  Clock clock_;
  std::unique_ptr<TokenCheckWorker> tokens_;
  std::vector<Listener> listeners_;
  std::vector<RegionEndpoint> endpoints_;
  std::unordered_map<uint64_t, std::unique_ptr<Session>> sessions_;
  std::unordered_map<std::string, int> regionPlayers_;
  int readyPlayers_ = 0;
  int livePeers_ = 0;
  RoomRegistry registry_;
  // Searches a moment apart at one level end in one room: a searcher's room opens within a
  // round trip of its failed join, so two seconds cover it; a held join waits at most 1.5 s.
  SearchDesk searches_{2.0, 1.5};
  RoomMetrics metrics_;
  uint64_t nextSession_ = 1;
  double lastHandshakeCheck_ = 0.0;
  double lastTurn_ = 0.0;
  // The network thread's busy time, on the steady clock whatever clock was injected.
  double busyWindowStart_ = 0.0;
  double busySeconds_ = 0.0;
  double busyShare_ = 0.0;  // of the last whole second
  int wakeFds_[2] = {-1, -1};
  std::vector<TokenCheckWorker::Answer> answers_;
  std::vector<uint8_t> dirty_;      // listeners with something to send this turn
  LogThrottle peerLog_{20, 10.0};   // lines about single peers: at most 20 in 10 s
  LogThrottle eventLog_{60, 10.0};  // players arriving and leaving, rooms, matches
};
