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
// welcomed players count towards the service's limit of players. Lines about bad peers are
// limited in the log. Every deadline and rate reads the time from the injected clock (a steady
// clock unless one is given), called on the thread that polls.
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
  void CheckHandshakes();
  bool MakeRoom(size_t listener);
  void Evict(ENetPeer* peer, const std::string& why);
  void LogPeer(bool warning, const std::string& line);
  void LogLeftOut(bool all = false);
  void Drop(Session& session, RoomMessages::DropCode code, const std::string& why);
  void Refuse(Session& session, RoomMessages::DropCode code, const std::string& why);
  void Close(Session& session, RoomMessages::DropCode code);
  void Forget(Session& session);
  void Send(Session& session, const RoomMessages::ServerMessage& message);
  void SendToRoom(const RoomRegistry::Room& room, const RoomMessages::ServerMessage& message,
                  uint64_t except);
  void SendPacket(Session& session, ENetPacket* packet);
  int RegionPlayers(const std::string& region) const;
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
  RoomMetrics metrics_;
  uint64_t nextSession_ = 1;
  double lastHandshakeCheck_ = 0.0;
  double lastTurn_ = 0.0;
  int wakeFds_[2] = {-1, -1};
  std::vector<TokenCheckWorker::Answer> answers_;
  std::vector<uint8_t> dirty_;     // listeners with something to send this turn
  LogThrottle peerLog_{20, 10.0};  // lines about single peers: at most 20 in 10 s
};
