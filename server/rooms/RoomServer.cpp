/*
 * Runs the network side of the room service, one turn for each call of Poll: wait for traffic,
 * take finished token checks, let ENet hand over its events listener by listener, then flush what
 * was queued. A connection becomes a Session, whose id is kept in peer->data and leads back to it
 * through Find. Its phase goes from AwaitHello through Verifying to Ready, and Close ends it in
 * Dropped. Rooms live in registry_ and name their members by session id. Welcome raises the player
 * counts and Forget lowers them, so every way out of a session has to pass through Forget once.
 * Start must succeed before Poll does useful work.
 */
#include "server/rooms/RoomServer.h"

#include <enet/enet.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "common/Log.h"
#include "protocol/WireLimits.h"

using namespace RoomMessages;

namespace {
constexpr size_t kMaxPeersPerListener = 4000;     // ENet allows at most 4095 per host
constexpr size_t kReceiveLimitBytes = 64 * 1024;  // larger messages are cut off by ENet itself
// A peer that leaves reliable data unacknowledged for 15 s is given up; from 5 s on, ENet may do
// so once its resends have backed off far enough.
constexpr enet_uint32 kTimeoutMinMs = 5000;
constexpr enet_uint32 kTimeoutMaxMs = 15000;
// Upper bound on service calls for one listener in one turn, so a busy listener cannot keep the
// others waiting for long.
constexpr int kServiceRounds = 16;
constexpr int kSocketBufferBytes = 4 * 1024 * 1024;  // the kernel caps it at its maximum

// ENet's user pointer carries the id itself, not an address. An event for a session already erased
// then finds nothing in sessions_ instead of following a dangling pointer. 0 means no session,
// since ids start at 1.
uint64_t SessionOf(ENetPeer* peer) {
  return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(peer->data));
}

// ENet's start-up, done once by the service. A game that runs the service in its own process
// starts ENet for its room client as well; ENet allows starting it more than once.
bool StartEnet() {
  // The static runs the start-up on the first call only and keeps its result, so a failed start-up
  // stays failed for the life of the process.
  static const bool ready = enet_initialize() == 0;
  return ready;
}

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

RoomServer::RoomServer(RoomServerConfig config, std::shared_ptr<TokenVerifier> verifier,
                       Clock clock)
    : config_(std::move(config)),
      verifier_(std::move(verifier)),
      clock_(clock ? std::move(clock) : Clock(SteadySeconds)) {}

// The worker goes before the pipe is closed, because its callback calls Wake, which writes to that
// pipe.
RoomServer::~RoomServer() {
  Shutdown();
  tokens_.reset();
  for (int fd : wakeFds_) {
    if (fd >= 0) close(fd);
  }
}

double RoomServer::Now() const {
  return clock_();
}

// On failure the listeners opened so far stay in listeners_; Shutdown, also run by the destructor,
// closes them. With no listener configured the result is false as well.
bool RoomServer::Start() {
  if (!StartEnet()) {
    Log::Error("Rooms: ENet could not start");
    return false;
  }
  if (!verifier_) {
    Log::Error("Rooms: no token verifier");
    return false;
  }
  // Both ends are non-blocking: Poll can read until the pipe is empty without getting stuck, and
  // Wake never waits on a full pipe.
  if (pipe2(wakeFds_, O_NONBLOCK | O_CLOEXEC) != 0) {
    Log::Error("Rooms: no wake pipe");
    return false;
  }
  tokens_ = std::make_unique<TokenCheckWorker>(verifier_, [this] { Wake(); });
  // The 64 extra slots leave space for connections not welcomed yet. A limit of 500 players gives
  // 564 slots per listener, a limit of 5000 gives 4000.
  size_t peers = std::min(kMaxPeersPerListener, static_cast<size_t>(config_.maxPlayers) + 64);
  for (const RoomRegionListen& region : config_.regions) {
    for (int i = 0; i < region.listeners; ++i) {
      ENetAddress address;
      if (enet_address_set_host(&address, config_.bindHost.c_str()) != 0) {
        Log::Error("Rooms: bad bind address " + config_.bindHost);
        return false;
      }
      // A region at port 7000 with 3 listeners takes 7000, 7001 and 7002. With port 0 the system
      // picks a port for each listener.
      int port = region.port == 0 ? 0 : region.port + i;
      if (port > 65535) {
        Log::Error("Rooms: port out of range for region " + region.region);
        return false;
      }
      address.port = static_cast<enet_uint16>(port);
      // One channel, which is why SendPacket uses channel 0; the two zeros mean no bandwidth limit
      // in either direction.
      ENetHost* host = enet_host_create(&address, peers, 1, 0, 0);
      if (!host) {
        Log::Error("Rooms: cannot listen on port " + std::to_string(port) + " for region " +
                   region.region);
        return false;
      }
      // Room for bursts: thousands of players' messages arrive between two turns of the loop.
      enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
      enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
      host->maximumPacketSize = kReceiveLimitBytes;
      // One address cannot take every connection slot of a listener.
      host->duplicatePeers = static_cast<size_t>(std::max(1, config_.peersPerAddress));
      // Bounds the received data ENet holds for one peer until it is delivered: 4 * 64 KiB = 256
      // KiB.
      host->maximumWaitingData = 4 * kReceiveLimitBytes;
      size_t index = listeners_.size();
      listeners_.push_back({region.region, host});
      // The callback captures the index, not a reference, because listeners_ may move its elements
      // when the next listener is added.
      listeners_.back().guard = std::make_unique<ListenerGuard>(
          host, metrics_.oversizedDatagrams, [this, index] { return MakeRoom(index); });
      if (!listeners_.back().guard->InstallFilter()) {
        Log::Warning("Rooms: no datagram filter on port " + std::to_string(host->address.port) +
                     ": every datagram too large for ENet costs a failed receive");
      }
      // The wildcard address is for binding, not for connecting to, so the endpoint shows loopback
      // in its place.
      std::string shown = config_.bindHost == "0.0.0.0" ? "127.0.0.1" : config_.bindHost;
      endpoints_.push_back({region.region, shown, host->address.port});
      Log::Info("Rooms: region " + region.region + " listening on port " +
                std::to_string(host->address.port));
    }
  }
  // One flag per listener under the same index; SendPacket and Close write to it without checking
  // the size.
  dirty_.assign(listeners_.size(), 0);
  return !listeners_.empty();
}

void RoomServer::Wake() {
  if (wakeFds_[1] >= 0) {
    char byte = 1;
    // A failed write can be ignored when the pipe is full: the unread bytes already make the next
    // poll return at once.
    [[maybe_unused]] ssize_t written = write(wakeFds_[1], &byte, 1);
  }
}

void RoomServer::Poll(int timeoutMs) {
  if (listeners_.empty()) return;
  std::vector<pollfd> fds;
  fds.reserve(listeners_.size() + 1);
  for (const Listener& listener : listeners_) fds.push_back({listener.host->socket, POLLIN, 0});
  // The wake pipe has to stay last, because the check after the wait looks at fds.back().
  fds.push_back({wakeFds_[0], POLLIN, 0});
  // The result is not looked at: after a timeout the turn still runs, since ENet needs regular
  // service calls for its resends and timeouts.
  poll(fds.data(), fds.size(), timeoutMs);
  // Pace the turns: every turn walks all of ENet's peers a few times, so under load it pays to
  // let a short while's messages gather and handle them together.
  double since = Now() - lastTurn_;
  double pace = config_.turnMicroseconds * 1e-6;
  // With turnMicroseconds at 2000 and the last turn begun 0.5 ms ago, this sleeps another 1.5 ms.
  // lastTurn_ is taken after the sleep, so the pace runs from the start of one turn to the start
  // of the next.
  if (since < pace) std::this_thread::sleep_for(std::chrono::duration<double>(pace - since));
  lastTurn_ = Now();
  if (fds.back().revents & POLLIN) {
    char buffer[64];
    // Many wakes collapse into one turn. The pipe is emptied before the answers are taken, so an
    // answer that arrives later leaves a fresh byte and the next Poll does not wait.
    while (read(wakeFds_[0], buffer, sizeof buffer) > 0) {
    }
  }
  HandleAnswers();
  for (size_t i = 0; i < listeners_.size(); ++i) Service(i);
  double now = Now();
  // Deadlines are checked about four times a second instead of every turn, as the check walks all
  // sessions; one can therefore run over by a quarter second or more.
  if (now - lastHandshakeCheck_ >= 0.25) {
    lastHandshakeCheck_ = now;
    CheckHandshakes();
    LogLeftOut();
  }
  for (size_t i = 0; i < listeners_.size(); ++i) {
    // Handlers only queue packets in ENet. Flushing once here sends the turn's messages together
    // and skips listeners that have nothing new.
    if (dirty_[i]) enet_host_flush(listeners_[i].host);
    dirty_[i] = 0;
  }
}

void RoomServer::Service(size_t listener) {
  ENetHost* host = listeners_[listener].host;
  ENetEvent event;
  for (int round = 0; round < kServiceRounds; ++round) {
    // One service call reads a batch of datagrams; every call walks all of the host's peers,
    // so call again only while the socket still holds data.
    if (round > 0) {
      // A zero timeout makes this a mere question whether data is waiting; if not, the turn is
      // over for this listener.
      pollfd more{host->socket, POLLIN, 0};
      if (poll(&more, 1, 0) <= 0) return;
    }
    int result = listeners_[listener].guard->Service(&event);
    if (result < 0) {
      // ENet could not read a datagram (one too large, where the filter is missing): the
      // datagram is gone, the rest of the turn goes on.
      ++metrics_.receiveErrors;
      LogPeer(true,
              "Rooms: a datagram ENet could not read on region " + listeners_[listener].region);
      // A failed read uses up a round too, so a stream of unreadable datagrams cannot keep the
      // loop going past its limit.
      continue;
    }
    if (result == 0) continue;
    // The service call returns one event; enet_host_check_events below hands out the others it
    // already queued, without reading the socket again.
    do {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
          OnConnect(listener, event.peer);
          break;
        case ENET_EVENT_TYPE_RECEIVE: {
          Session* session = Find(SessionOf(event.peer));
          if (session) OnReceive(*session, event.packet);
          // A received packet belongs to this code and is freed even when no session was found.
          // Handlers must not keep its data pointer beyond OnReceive.
          enet_packet_destroy(event.packet);
          break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
          OnDisconnect(event.peer);
          break;
        case ENET_EVENT_TYPE_NONE:
          break;
      }
    } while (enet_host_check_events(host, &event) > 0);
  }
}

RoomServer::Session* RoomServer::Find(uint64_t id) {
  auto it = sessions_.find(id);
  return it == sessions_.end() ? nullptr : it->second.get();
}

void RoomServer::OnConnect(size_t listener, ENetPeer* peer) {
  auto session = std::make_unique<Session>();
  // Ids only count up and are not reused, so a late token answer or a stale room entry cannot
  // reach a newer connection.
  session->id = nextSession_++;
  session->peer = peer;
  session->listener = listener;
  session->connectedAt = Now();
  session->flood = FloodGuard(config_.flood, session->connectedAt);
  peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(session->id));
  enet_peer_timeout(peer, ENET_PEER_TIMEOUT_LIMIT, kTimeoutMinMs, kTimeoutMaxMs);
  sessions_.emplace(session->id, std::move(session));
  ++livePeers_;
}

// Runs when ENet reports the end of a connection. A Dropped session has already left its room and
// the counts in Close, so only its entry remains to be erased.
void RoomServer::OnDisconnect(ENetPeer* peer) {
  Session* session = Find(SessionOf(peer));
  // ENet reuses the slot for later connections, which must not start out with the old id.
  peer->data = nullptr;
  if (!session) return;
  if (session->phase != Phase::Dropped) {
    LeaveRoom(*session);
    Forget(*session);
  }
  sessions_.erase(session->id);
  --livePeers_;
}

// Cheap checks come first: the flood limit is charged with the raw length before any decoding.
// Once a session is Dropped, what still arrives from it is ignored and not counted.
void RoomServer::OnReceive(Session& session, ENetPacket* packet) {
  if (session.phase == Phase::Dropped) return;
  ++metrics_.messagesIn;
  if (!session.flood.Allow(Now(), packet->dataLength)) {
    Drop(session, DropCode::Flooding, "flooding");
    return;
  }
  if (!(packet->flags & ENET_PACKET_FLAG_RELIABLE)) {
    Drop(session, DropCode::BadMessage, "unreliable message");
    return;
  }
  std::string error;
  std::optional<ClientMessage> message = DecodeClient(packet->data, packet->dataLength, &error);
  if (!message) {
    Drop(session, DropCode::BadMessage, error);
    return;
  }
  switch (session.phase) {
    case Phase::AwaitHello:
      if (auto* hello = std::get_if<Hello>(&*message)) {
        HandleHello(session, *hello);
        return;
      }
      // Before the welcome, anything but the first hello is treated alike in both phases: a ping
      // is answered, everything else ends the connection, including a second hello during the
      // token check.
      [[fallthrough]];
    case Phase::Verifying:
      if (auto* ping = std::get_if<Ping>(&*message)) {
        Send(session, Pong{ping->nonce});
        return;
      }
      Drop(session, DropCode::BadMessage, "request before being welcomed");
      return;
    case Phase::Ready:
      if (std::holds_alternative<Hello>(*message)) {
        Drop(session, DropCode::BadMessage, "second hello");
        return;
      }
      // The raw bytes go along with the decoded message because a RemoteCall is relayed from them.
      HandleRequest(session, *message, packet->data, packet->dataLength);
      return;
    case Phase::Dropped:
      return;
  }
}

// Nothing is stored and no token check is started until version, player limit and token presence
// have passed. The outcome comes back by session id in HandleAnswers.
void RoomServer::HandleHello(Session& session, const Hello& hello) {
  if (hello.protocol != WireLimits::kProtocolVersion || hello.gameVersion != config_.gameVersion) {
    Refuse(session, DropCode::VersionMismatch,
           "game version " + hello.gameVersion + ", the service runs " + config_.gameVersion);
    return;
  }
  // Only welcomed players count towards the limit: hellos whose tokens are still being checked
  // take no place of a player (the limit is checked again at the welcome).
  if (readyPlayers_ >= config_.maxPlayers) {
    Refuse(session, DropCode::ServerFull, "service full");
    return;
  }
  if (hello.token.empty()) {
    Refuse(session, DropCode::AuthenticationFailed, "no account token");
    return;
  }
  session.nickname = hello.nickname;
  session.phase = Phase::Verifying;
  // The time limit for the token check runs from here, not from the connect.
  session.helloAt = Now();
  tokens_->Submit(session.id, session.peer->address.host, hello.token);
}

void RoomServer::HandleAnswers() {
  answers_.clear();
  if (tokens_) tokens_->TakeAnswers(answers_);
  for (TokenCheckWorker::Answer& answer : answers_) {
    Session* session = Find(answer.session);
    // While the check ran, the session may have disconnected or been dropped; its answer is then
    // discarded.
    if (!session || session->phase != Phase::Verifying) continue;
    // Leaving Verifying first keeps Forget, reached through Refuse and Close, from cancelling a
    // check that has already been answered.
    session->phase = Phase::AwaitHello;
    if (!answer.userId) {
      Refuse(*session, DropCode::AuthenticationFailed, "account token refused");
    } else if (readyPlayers_ >= config_.maxPlayers) {
      Refuse(*session, DropCode::ServerFull, "service full");
    } else {
      Welcome(*session, std::move(*answer.userId));
    }
  }
}

void RoomServer::Welcome(Session& session, std::string userId) {
  const std::string& region = listeners_[session.listener].region;
  session.phase = Phase::Ready;
  session.userId = std::move(userId);
  // Counted before the message is built, so the numbers the player receives include that player.
  ++readyPlayers_;
  ++regionPlayers_[region];
  metrics_.players = readyPlayers_;
  Send(session,
       RoomMessages::Welcome{session.userId, region, RegionPlayers(region), readyPlayers_});
}

int RoomServer::RegionPlayers(const std::string& region) const {
  auto it = regionPlayers_.find(region);
  return it == regionPlayers_.end() ? 0 : it->second;
}

void RoomServer::HandleRequest(Session& session, ClientMessage& message, const uint8_t* bytes,
                               size_t size) {
  const std::string& region = listeners_[session.listener].region;
  // Actor 0 is a placeholder: the number exists only once the registry has put the session in a
  // room.
  RoomPlayer self{0, session.nickname, session.userId};
  if (std::holds_alternative<RemoteCall>(message)) {
    // The hot path: relay the checked bytes to the other players as they came.
    const RoomRegistry::Room* room = registry_.RoomOf(session.id);
    if (!room) return;  // a call racing the sender's own leave
    // The actor number is looked up by session id in the registry, so it does not depend on what
    // the sender wrote.
    std::vector<uint8_t> relay = RelayRemoteCall(bytes, size, registry_.ActorOf(session.id));
    ENetPacket* packet = enet_packet_create(relay.data(), relay.size(), ENET_PACKET_FLAG_RELIABLE);
    for (uint64_t other : room->sessions) {
      if (other == session.id) continue;
      if (Session* target = Find(other)) SendPacket(*target, packet);
    }
    // All recipients share one packet, and ENet counts a reference for each send it accepts. If
    // none did, as when the sender is alone in the room, nobody else will free it.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
  } else if (auto* ping = std::get_if<Ping>(&message)) {
    Send(session, Pong{ping->nonce});
  } else if (auto* rename = std::get_if<SetNickname>(&message)) {
    session.nickname = rename->nickname;
    // Without a room, the new name is only kept in the session and used at the next join.
    if (RoomRegistry::Room* room = registry_.Rename(session.id, session.nickname)) {
      self.actor = registry_.ActorOf(session.id);
      // No session has id 0, so excluding 0 sends to everyone in the room, the sender included.
      SendToRoom(*room, PlayerChanged{self}, 0);
    }
  } else if (auto* random = std::get_if<JoinRandom>(&message)) {
    AnswerJoin(
        session, JoinRequest::Random,
        registry_.JoinRandom(region, random->expected, random->maxPlayers, session.id, self));
  } else if (auto* create = std::get_if<CreateRoom>(&message)) {
    AnswerJoin(session, JoinRequest::Create,
               registry_.Create(region, create->name, create->options, session.id, self));
  } else if (auto* join = std::get_if<JoinRoom>(&message)) {
    AnswerJoin(session, JoinRequest::ByName,
               registry_.JoinByName(region, join->name, session.id, self));
  } else if (std::holds_alternative<RoomMessages::LeaveRoom>(message)) {
    LeaveRoom(session);
    Send(session, LeftRoom{});
  } else if (auto* flags = std::get_if<SetRoomFlags>(&message)) {
    // An empty optional leaves that flag as it is. With setOpen true, open false and setVisible
    // false, the room is closed and its visibility stays unchanged.
    std::optional<bool> open, visible;
    if (flags->setOpen) open = flags->open;
    if (flags->setVisible) visible = flags->visible;
    if (RoomRegistry::Room* room = registry_.SetFlags(session.id, open, visible)) {
      SendToRoom(*room, RoomFlags{room->state.open, room->state.visible}, 0);
    }
  } else if (std::holds_alternative<RequestStats>(message)) {
    Send(session, Stats{RegionPlayers(region), readyPlayers_});
  }
}

void RoomServer::AnswerJoin(Session& session, JoinRequest request,
                            const RoomRegistry::JoinResult& result) {
  if (!result.room) {
    Send(session, JoinFailed{request, result.failure, result.message});
    return;
  }
  metrics_.rooms = static_cast<int64_t>(registry_.RoomCount());
  const RoomState& state = result.room->state;
  // The newcomer gets the full room state before the others hear of the arrival and before the
  // counts go out to all. result.actor must already be in that state, since Find's result is
  // dereferenced.
  Send(session, JoinedRoom{state, result.actor});
  SendToRoom(*result.room, PlayerEntered{*state.Find(result.actor)}, session.id);
  // Fresh player counts for everyone in the room (the game reports them once a match is made).
  const std::string& region = listeners_[session.listener].region;
  SendToRoom(*result.room, Stats{RegionPlayers(region), readyPlayers_}, 0);
}

// Does nothing for a session without a room, so closing paths call it without asking first. The
// session is out of the registry before PlayerLeft is sent, so the leaver does not get it; the
// message also tells the rest who is master now.
void RoomServer::LeaveRoom(Session& session) {
  RoomRegistry::LeaveResult left = registry_.Leave(session.id);
  if (!left.wasInRoom) return;
  metrics_.rooms = static_cast<int64_t>(registry_.RoomCount());
  if (left.room) SendToRoom(*left.room, PlayerLeft{left.actor, left.room->state.masterActor}, 0);
}

void RoomServer::CheckHandshakes() {
  double now = Now();
  // Collected first and closed afterwards, because Evict erases from sessions_, which would
  // invalidate the iterator of the running loop.
  std::vector<ENetPeer*> late;
  std::vector<uint64_t> slowChecks;
  for (auto& [id, session] : sessions_) {
    if (session->phase == Phase::AwaitHello &&
        now - session->connectedAt > config_.handshakeSeconds) {
      late.push_back(session->peer);
    } else if (session->phase == Phase::Verifying &&
               now - session->helloAt > config_.tokenCheckSeconds) {
      slowChecks.push_back(id);
    }
  }
  for (ENetPeer* peer : late) Evict(peer, "no hello in time");
  for (uint64_t id : slowChecks) {
    if (Session* session = Find(id))
      Refuse(*session, DropCode::AuthenticationFailed, "the token check took too long");
  }
}

// Picks in two passes: count the candidates and find the oldest for each address, then choose the
// address with the highest count. If one address holds 3 and another 1, the first loses its
// oldest; on equal counts the earlier arrival goes. True means a slot was freed.
bool RoomServer::MakeRoom(size_t index) {
  // The slots that may be given up: connections not welcomed (no hello yet, the token being
  // checked, or being closed) and ENet handshakes not finished yet. The network address holding
  // the most of them gives up its oldest, so a crowd from a few addresses makes room from its
  // own connections while a player from elsewhere waits for the welcome.
  struct Holder {
    int count = 0;
    ENetPeer* oldest = nullptr;
  };
  Listener& listener = listeners_[index];
  ENetHost* host = listener.host;
  std::unordered_map<enet_uint32, Holder> holders;
  for (ENetPeer* peer = host->peers; peer < host->peers + host->peerCount; ++peer) {
    bool candidate = false;
    switch (peer->state) {
      // ENet is still in its handshake here or has yet to report the connect, so there is no
      // session to look at.
      case ENET_PEER_STATE_ACKNOWLEDGING_CONNECT:
      case ENET_PEER_STATE_CONNECTION_PENDING:
      case ENET_PEER_STATE_CONNECTION_SUCCEEDED:
        candidate = true;
        break;
      case ENET_PEER_STATE_CONNECTED:
      case ENET_PEER_STATE_DISCONNECT_LATER:
      case ENET_PEER_STATE_DISCONNECTING:
      case ENET_PEER_STATE_ACKNOWLEDGING_DISCONNECT: {
        const Session* session = Find(SessionOf(peer));
        // A closing connection counts as well: its session is Dropped or already gone, yet it
        // still holds the slot.
        candidate = !session || session->phase != Phase::Ready;
        break;
      }
      default:
        break;
    }
    if (!candidate) continue;
    Holder& holder = holders[peer->address.host];
    ++holder.count;
    if (!holder.oldest ||
        listener.guard->ArrivalOf(peer) < listener.guard->ArrivalOf(holder.oldest))
      holder.oldest = peer;
  }
  const Holder* chosen = nullptr;
  for (const auto& [address, holder] : holders) {
    if (!chosen || holder.count > chosen->count ||
        (holder.count == chosen->count &&
         listener.guard->ArrivalOf(holder.oldest) < listener.guard->ArrivalOf(chosen->oldest)))
      chosen = &holder;
  }
  if (!chosen) return false;  // every slot holds a player: the listener is full
  Evict(chosen->oldest, "the oldest not welcomed of its address, to make room");
  return true;
}

// Frees a slot immediately. Everything needed later (id, code, unidentified) is read before the
// erase, after which the session pointer is dead.
void RoomServer::Evict(ENetPeer* peer, const std::string& why) {
  Session* session = Find(SessionOf(peer));
  bool unidentified =
      !session || session->phase == Phase::AwaitHello || session->phase == Phase::Verifying;
  uint64_t id = session ? session->id : 0;
  // A connection being closed keeps the cause it was closed for.
  DropCode code =
      session && session->phase == Phase::Dropped ? session->closeCode : DropCode::HandshakeTimeout;
  if (session) {
    if (session->phase != Phase::Dropped) {
      LeaveRoom(*session);
      Forget(*session);
    }
    sessions_.erase(id);
    --livePeers_;
  }
  peer->data = nullptr;
  // At once rather than gracefully: the slot is free again now, whether or not the other side
  // answers.
  enet_peer_disconnect_now(peer, static_cast<enet_uint32>(code));
  // Sessions already Dropped were counted and logged by Drop or Refuse when they were closed.
  if (!unidentified) return;
  ++metrics_.unidentifiedAgedOut;
  LogPeer(false, "Rooms: closed " +
                     (id ? "peer " + std::to_string(id) : std::string("a handshake")) + ": " + why);
}

// For peers that break the rules, while Refuse is for those turned away at the door; each has its
// own counter and log level. The phase check makes a connection count once.
void RoomServer::Drop(Session& session, DropCode code, const std::string& why) {
  if (session.phase == Phase::Dropped) return;
  ++metrics_.drops;
  LogPeer(true, "Rooms: dropped peer " + std::to_string(session.id) + ": " + why);
  Close(session, code);
}

void RoomServer::Refuse(Session& session, DropCode code, const std::string& why) {
  if (session.phase == Phase::Dropped) return;
  ++metrics_.refusals;
  LogPeer(false, "Rooms: refused peer " + std::to_string(session.id) + ": " + why);
  Close(session, code);
}

void RoomServer::Close(Session& session, DropCode code) {
  // LeaveRoom and Forget must come before the phase changes: Forget reads it to know which counts
  // to undo, and a Ready player marked Dropped too early would stay counted.
  LeaveRoom(session);
  Forget(session);
  session.phase = Phase::Dropped;
  session.closeCode = code;
  // A graceful disconnect: the code goes to the client as the disconnect data, and the session
  // stays in sessions_ until OnDisconnect or Evict removes it.
  enet_peer_disconnect(session.peer, static_cast<enet_uint32>(code));
  // Until the other side answers, the slot may go to a newcomer.
  dirty_[session.listener] = 1;
}

void RoomServer::LogPeer(bool warning, const std::string& line) {
  LogLeftOut();
  // Lines over the limit are tallied by peerLog_, and LogLeftOut reports them later as one summary
  // line.
  if (!peerLog_.Allow(Now())) return;
  if (warning)
    Log::Warning(line);
  else
    Log::Info(line);
}

void RoomServer::LogLeftOut(bool all) {
  uint64_t leftOut = all ? peerLog_.TakeAllLeftOut() : peerLog_.TakeLeftOut(Now());
  if (leftOut > 0) {
    Log::Warning("Rooms: " + std::to_string(leftOut) +
                 " more lines about single peers left out of the log (the counters have them)");
  }
}

// Undoes what the current phase holds: a player's place in the counts or a pending token check. It
// leaves the phase alone, so the caller must change it or erase the session, or a second call
// would count down twice.
void RoomServer::Forget(Session& session) {
  if (session.phase == Phase::Ready) {
    --readyPlayers_;
    --regionPlayers_[listeners_[session.listener].region];
    metrics_.players = readyPlayers_;
  } else if (session.phase == Phase::Verifying) {
    if (tokens_) tokens_->Cancel(session.id);
  }
}

void RoomServer::Send(Session& session, const ServerMessage& message) {
  std::optional<std::vector<uint8_t>> bytes = Encode(message);
  // A message that cannot be encoded is logged and skipped; the connection stays open.
  if (!bytes) {
    Log::Error("Rooms: a service message exceeds the protocol limits");
    return;
  }
  ENetPacket* packet = enet_packet_create(bytes->data(), bytes->size(), ENET_PACKET_FLAG_RELIABLE);
  SendPacket(session, packet);
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void RoomServer::SendToRoom(const RoomRegistry::Room& room, const ServerMessage& message,
                            uint64_t except) {
  std::optional<std::vector<uint8_t>> bytes = Encode(message);
  if (!bytes) {
    Log::Error("Rooms: a service message exceeds the protocol limits");
    return;
  }
  ENetPacket* packet = enet_packet_create(bytes->data(), bytes->size(), ENET_PACKET_FLAG_RELIABLE);
  for (uint64_t id : room.sessions) {
    if (id == except) continue;
    if (Session* target = Find(id)) SendPacket(*target, packet);
  }
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void RoomServer::SendPacket(Session& session, ENetPacket* packet) {
  if (session.phase == Phase::Dropped) return;
  // On failure ENet takes no reference, and the packet stays with the caller, which checks
  // referenceCount after its sends.
  if (enet_peer_send(session.peer, 0, packet) == 0) {
    ++metrics_.messagesOut;
    dirty_[session.listener] = 1;
  }
}

void RoomServer::Shutdown() {
  // Makes a second call harmless, as when the destructor follows an explicit Shutdown.
  if (listeners_.empty()) return;
  for (auto& [id, session] : sessions_) {
    if (session->phase != Phase::Dropped)
      enet_peer_disconnect(session->peer, static_cast<enet_uint32>(DropCode::Shutdown));
  }
  // The hosts are destroyed right after, so this is the one chance for the disconnect notices to
  // leave; no answer is awaited.
  for (Listener& listener : listeners_) enet_host_flush(listener.host);
  for (Listener& listener : listeners_) {
    // The guard was built on this host, so it goes first.
    listener.guard.reset();
    enet_host_destroy(listener.host);
  }
  listeners_.clear();
  sessions_.clear();
  LogLeftOut(true);
  readyPlayers_ = 0;
  metrics_.players = 0;
  metrics_.rooms = 0;
}
