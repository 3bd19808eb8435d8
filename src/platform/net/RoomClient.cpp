/*
 * Runs a client's connection to a room service as a state machine driven by Service(), which
 * delivers pending failures, handles transport events and then checks deadlines. With several
 * endpoints it pings them all and keeps the fastest link; with one it connects directly. Either
 * way a hello follows, and the welcome that answers it opens the way to room requests. Requests
 * only move to a waiting state, and the service's replies complete them, update the local copy of
 * the room and notify listeners. Lost or failed connections end in Finish(), which resets the
 * state.
 */
#include "platform/net/RoomClient.h"

#include <algorithm>
#include <chrono>

#include "common/Log.h"
#include "common/Utf8.h"
#include "platform/engine/World.h"
#include "protocol/WireLimits.h"

using namespace RoomMessages;

namespace {

// The default clock is monotonic, so changes to the system time cannot trigger or delay timeouts.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

DisconnectCause CauseOfDrop(uint32_t code) {
  switch (static_cast<DropCode>(code)) {
    case DropCode::VersionMismatch:
      return DisconnectCause::VersionMismatch;
    case DropCode::ServerFull:
      return DisconnectCause::ServerFull;
    case DropCode::AuthenticationFailed:
      return DisconnectCause::AuthenticationFailed;
    default:
      // A drop code without a cause of its own still counts as a drop by the server.
      return DisconnectCause::DroppedByServer;
  }
}

}  // namespace

RoomClient::RoomClient(std::unique_ptr<RoomTransport> transport, RoomClientConfig config,
                       Clock clock)
    : transport_(std::move(transport)),
      config_(std::move(config)),
      clock_(clock ? std::move(clock) : Clock(SteadySeconds)) {}

RoomClient::~RoomClient() {
  // Closes links without notifying listeners; the flush gives the final close a chance to go out
  // before the transport is destroyed.
  for (const Probe& probe : probes_) transport_->Close(probe.link, false);
  if (link_) transport_->Close(link_, true);
  transport_->Flush();
}

void RoomClient::SetNickname(const std::string& nickname) {
  // The service drops a peer that sends text it cannot show (control characters, bytes that are
  // not UTF-8, half a character cut at the limit): the name is cleaned first.
  nickname_ = utf8::Clean(nickname, WireLimits::kMaxNameBytes);
  // A name set before SendHello() runs is carried by the hello instead.
  if (welcomed_) SendMessage(RoomMessages::SetNickname{nickname_});
}

bool RoomClient::ConnectToBestRegion(const std::string& gameVersion) {
  return StartConnect(config_.regions, gameVersion);
}

bool RoomClient::ConnectToRegion(const std::string& region, const std::string& gameVersion) {
  // A region may have several listeners: spread the players over them.
  std::vector<const RegionEndpoint*> matching;
  for (const RegionEndpoint& endpoint : config_.regions) {
    if (endpoint.region == region) matching.push_back(&endpoint);
  }
  if (!matching.empty()) {
    // The clock in microseconds serves as a cheap random pick: at 2.5 s with three listeners,
    // 2500000 % 3 picks index 1.
    size_t pick = static_cast<size_t>(clock_() * 1e6) % matching.size();
    return StartConnect({*matching[pick]}, gameVersion);
  }
  Log::Warning("Room service has no region " + region);
  // Held for the next Service() call, so the caller gets its false before any listener hears
  // OnDisconnected().
  pendingCause_ = DisconnectCause::ExceptionOnConnect;
  return false;
}

bool RoomClient::StartConnect(std::vector<RegionEndpoint> endpoints,
                              const std::string& gameVersion) {
  // Refused without a pending cause: the attempt or connection already under way goes on
  // undisturbed and no listener is told of a disconnect.
  if (state_ != ClientState::Disconnected) {
    Log::Warning(std::string("Room client cannot connect while ") + ClientStateName(state_));
    return false;
  }
  if (endpoints.empty()) {
    Log::Warning("Room service has no regions configured");
    pendingCause_ = DisconnectCause::ExceptionOnConnect;
    return false;
  }
  gameVersion_ = gameVersion;
  state_ = ClientState::Connecting;
  phaseStarted_ = clock_();
  helloSent_ = welcomed_ = linkConnected_ = false;
  region_.clear();
  userId_.clear();
  // With a single endpoint there is nothing to compare, so no pings are sent and the hello goes
  // out as soon as the link connects.
  if (endpoints.size() == 1) {
    region_ = endpoints[0].region;
    link_ = transport_->Connect(endpoints[0].host, endpoints[0].port);
    if (!link_) {
      Log::Warning("Room service address unusable: " + endpoints[0].host);
      state_ = ClientState::Disconnected;
      pendingCause_ = DisconnectCause::ExceptionOnConnect;
      return false;
    }
    return true;
  }
  probing_ = true;
  // Probing has its own start time, because phaseStarted_ is set again when a region is chosen and
  // when the hello goes out.
  probeStarted_ = phaseStarted_;
  roundTrips_.clear();
  for (RegionEndpoint& endpoint : endpoints) {
    Probe probe;
    probe.endpoint = std::move(endpoint);
    probe.link = transport_->Connect(probe.endpoint.host, probe.endpoint.port);
    // A link of 0 means the connection could not be started. If that happens for every endpoint,
    // the probing deadline in CheckTimeouts() ends the attempt.
    probe.failed = probe.link == 0;
    probes_.push_back(std::move(probe));
  }
  return true;
}

void RoomClient::Disconnect() {
  switch (state_) {
    case ClientState::Disconnected:
    case ClientState::Disconnecting:
      return;
    default:
      break;
  }
  for (const Probe& probe : probes_) transport_->Close(probe.link, false);
  probes_.clear();
  probing_ = false;
  // An established link is closed in order: the client stays in Disconnecting until the transport
  // reports the end or disconnectSeconds pass, and Finish() then tells the listeners.
  if (link_ && linkConnected_) {
    state_ = ClientState::Disconnecting;
    phaseStarted_ = clock_();
    transport_->Close(link_, true);
    transport_->Flush();
    return;
  }
  // Without an established link there is nothing to wait for; the state changes now and the next
  // Service() call reports it.
  if (link_) transport_->Close(link_, false);
  link_ = 0;
  state_ = ClientState::Disconnected;
  pendingCause_ = DisconnectCause::ClientDisconnect;
}

bool RoomClient::RequireState(ClientState wanted, const char* what) const {
  if (state_ == wanted) return true;
  Log::Warning(std::string("Room client cannot ") + what + " while " + ClientStateName(state_));
  return false;
}

bool RoomClient::JoinRandomRoom(const NetProps& expected, int maxPlayers) {
  if (!RequireState(ClientState::ConnectedToMaster, "join a random room")) return false;
  // Checked before the narrowing to uint8_t, which would turn 257 into 1.
  if (maxPlayers < 1 || maxPlayers > static_cast<int>(WireLimits::kMaxRoomPlayers)) return false;
  if (!SendMessage(JoinRandom{expected, static_cast<uint8_t>(maxPlayers)})) return false;
  // Set only after the message was accepted for sending, so a failed call can be retried. While
  // Joining, RequireState() refuses further room requests.
  state_ = ClientState::Joining;
  return true;
}

bool RoomClient::CreateRoom(const std::string& name, const RoomOptions& options) {
  if (!RequireState(ClientState::ConnectedToMaster, "create a room")) return false;
  if (!SendMessage(RoomMessages::CreateRoom{name, options})) return false;
  state_ = ClientState::Joining;
  return true;
}

bool RoomClient::JoinRoom(const std::string& name) {
  if (!RequireState(ClientState::ConnectedToMaster, "join a room")) return false;
  if (!SendMessage(RoomMessages::JoinRoom{name})) return false;
  state_ = ClientState::Joining;
  return true;
}

bool RoomClient::LeaveRoom() {
  if (!RequireState(ClientState::Joined, "leave a room")) return false;
  if (!SendMessage(RoomMessages::LeaveRoom{})) return false;
  // The room is kept until the service answers with LeftRoom; meanwhile the state no longer allows
  // remote calls to be sent or handled.
  state_ = ClientState::Leaving;
  return true;
}

bool RoomClient::SetRoomOpen(bool open) {
  // Only the room's master may change its flags. The local room is not touched here: it changes
  // when the service sends RoomFlags back.
  if (!RequireState(ClientState::Joined, "change the room") || !IsMasterClient()) return false;
  SetRoomFlags flags;
  // Marks which flag the message changes, so the other one is left out of the request.
  flags.setOpen = true;
  flags.open = open;
  return SendMessage(flags);
}

bool RoomClient::SetRoomVisible(bool visible) {
  if (!RequireState(ClientState::Joined, "change the room") || !IsMasterClient()) return false;
  SetRoomFlags flags;
  flags.setVisible = true;
  flags.visible = visible;
  return SendMessage(flags);
}

bool RoomClient::RequestStats() {
  if (!welcomed_) return false;
  // The answer arrives as Stats and updates the player counts without notifying listeners.
  return SendMessage(RoomMessages::RequestStats{});
}

bool RoomClient::SendRemoteCall(RpcTarget target, const std::string& name, NetArgs args) {
  if (!RequireState(ClientState::Joined, ("send " + name).c_str())) return false;
  RemoteCall call{name, std::move(args)};
  // Sent before any local handling, so a call that cannot be sent does not run here either.
  // SendMessage() works on a copy, which leaves the arguments free to be moved below.
  if (!SendMessage(call)) {
    Log::Warning("Remote call " + name + " exceeds the message limits");
    return false;
  }
  // For All, the local handler runs inside this call, before it returns, with this client as the
  // sender.
  if (target == RpcTarget::All) {
    RemoteCallFrom local{localActor_, call.name, std::move(call.args)};
    HandleRemoteCall(local);
  }
  return true;
}

void RoomClient::SetRemoteCallHandler(const std::string& name, RemoteCallHandler handler) {
  // Passing an empty handler removes the one registered under the name.
  if (handler) {
    handlers_[name] = std::move(handler);
  } else {
    handlers_.erase(name);
  }
}

void RoomClient::Flush() {
  transport_->Flush();
}

int RoomClient::AttachTo(World& world) {
  // The poller captures `this`, so it must not run after the client is destroyed.
  return world.AddPoller([this] { Service(); });
}

void RoomClient::AddListener(RoomListener* listener) {
  // Adding a listener twice has no effect, so it is notified once per event. The pointer is not
  // owned: a listener must be removed before it is destroyed.
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
    listeners_.push_back(listener);
  }
}

void RoomClient::RemoveListener(RoomListener* listener) {
  std::erase(listeners_, listener);
}

template <typename F>
void RoomClient::Notify(F&& call) {
  // A handler may add or remove listeners; those removed meanwhile are skipped.
  std::vector<RoomListener*> current = listeners_;
  // A listener added during the round is not in the copy and hears from the next event on.
  for (RoomListener* listener : current) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) {
      call(*listener);
    }
  }
}

bool RoomClient::IsConnected() const {
  // Covers the states after the welcome; connecting and disconnecting count as not connected.
  return state_ == ClientState::ConnectedToMaster || state_ == ClientState::Joining ||
         state_ == ClientState::Joined || state_ == ClientState::Leaving;
}

bool RoomClient::IsMasterClient() const {
  // Actor 0 means no place in a room, so it must not match a master that is also 0.
  return room_ && localActor_ != 0 && room_->masterActor == localActor_;
}

const RoomPlayer* RoomClient::localPlayer() const {
  return room_ ? room_->Find(localActor_) : nullptr;
}

bool RoomClient::SendMessage(const ClientMessage& message) {
  std::optional<std::vector<uint8_t>> bytes = Encode(message);
  // Encoding fails for a message it cannot represent, and callers then see the same false as for a
  // missing link.
  if (!bytes) return false;
  return link_ && transport_->Send(link_, *bytes);
}

void RoomClient::Service() {
  if (pendingCause_ != DisconnectCause::None) {
    DisconnectCause cause = pendingCause_;
    // Cleared before notifying: a listener may try to connect again at once, and a new failure it
    // causes must survive until the next call.
    pendingCause_ = DisconnectCause::None;
    Log::Info(std::string("Room service disconnected: ") + DisconnectCauseName(cause));
    Notify([&](RoomListener& l) { l.OnDisconnected(cause); });
  }
  events_.clear();
  transport_->Poll(events_);
  for (RoomTransport::Event& event : events_) HandleTransport(event);
  // Checked after the events, so a reply that arrived in this poll counts before its deadline is
  // tested.
  CheckTimeouts();
}

void RoomClient::HandleTransport(RoomTransport::Event& event) {
  for (Probe& probe : probes_) {
    if (probe.link == event.link) {
      // This may end the probing and empty probes_, so neither the loop nor the reference may be
      // used afterwards.
      HandleProbeEvent(probe, event);
      return;
    }
  }
  // Ignores late events from links already given up, such as those of regions that were not
  // chosen.
  if (event.link != link_ || link_ == 0) return;
  switch (event.type) {
    case RoomTransport::Event::Type::Connected:
      linkConnected_ = true;
      SendHello();
      break;
    case RoomTransport::Event::Type::Received:
      HandleMessage(event.data);
      break;
    case RoomTransport::Event::Type::Disconnected: {
      // Cleared first, so that Finish() does not close a link the transport has already ended.
      link_ = 0;
      DisconnectCause cause;
      // The order matters: an end the client asked for comes first, then failures, split by
      // whether the link had ever connected. On a connected link, code 0 is taken as a timeout and
      // other codes go through CauseOfDrop().
      if (state_ == ClientState::Disconnecting) {
        cause = DisconnectCause::ClientDisconnect;
      } else if (event.failed) {
        cause = linkConnected_ ? DisconnectCause::Exception : DisconnectCause::ExceptionOnConnect;
      } else if (!linkConnected_) {
        cause = DisconnectCause::ExceptionOnConnect;
      } else if (event.code == 0) {
        cause = DisconnectCause::ServerTimeout;
      } else {
        cause = CauseOfDrop(event.code);
      }
      Finish(cause);
      break;
    }
  }
}

void RoomClient::HandleProbeEvent(Probe& probe, RoomTransport::Event& event) {
  double now = clock_();
  switch (event.type) {
    case RoomTransport::Event::Type::Connected:
      probe.connected = true;
      // A new nonce for each ping, so a late answer to an earlier ping cannot be timed against the
      // current one.
      probe.nonce = nextNonce_++;
      probe.sentAt = now;
      transport_->Send(probe.link, *Encode(Ping{probe.nonce}));
      transport_->Flush();
      break;
    case RoomTransport::Event::Type::Received: {
      std::optional<ServerMessage> message =
          DecodeServer(event.data.data(), event.data.size(), nullptr);
      const Pong* pong = message ? std::get_if<Pong>(&*message) : nullptr;
      // Unreadable or unexpected messages are ignored while measuring, whereas HandleMessage()
      // ends the connection on an unreadable one.
      if (!pong || pong->nonce != probe.nonce) break;
      // The smallest round trip counts, so one slow answer does not spoil a region: 48, 41 and 55
      // ms give 41.
      probe.best = std::min(probe.best, now - probe.sentAt);
      // Pings go one at a time, the next only after the previous answer, until regionPings have
      // been answered.
      if (++probe.pongs < config_.regionPings) {
        probe.nonce = nextNonce_++;
        probe.sentAt = now;
        transport_->Send(probe.link, *Encode(Ping{probe.nonce}));
        transport_->Flush();
      }
      break;
    }
    case RoomTransport::Event::Type::Disconnected:
      probe.failed = true;
      probe.link = 0;
      break;
  }
  // A failed probe counts as finished, so an unreachable region does not hold up the choice once
  // the others have their answers.
  bool allDone = std::all_of(probes_.begin(), probes_.end(), [&](const Probe& p) {
    return p.failed || p.pongs >= config_.regionPings;
  });
  if (allDone) ChooseRegion();
}

void RoomClient::ChooseRegion() {
  probing_ = false;
  const Probe* best = nullptr;
  for (const Probe& probe : probes_) {
    // One answer is enough to compete, which matters when the deadline cuts the measuring short.
    // On equal times the endpoint listed first wins.
    if (probe.pongs > 0) {
      roundTrips_[probe.endpoint.region] = probe.best;
      if (!best || probe.best < best->best) best = &probe;
    }
  }
  // No region answered, so the whole attempt fails.
  if (!best) {
    for (const Probe& probe : probes_) transport_->Close(probe.link, false);
    probes_.clear();
    Finish(DisconnectCause::ExceptionOnConnect);
    return;
  }
  Log::Info("Room service best region " + best->endpoint.region + " (" +
            std::to_string(static_cast<int>(best->best * 1e6)) + " us)");
  // The winning link is reused, not reopened, so it is already connected and the hello can go at
  // once. Link and region are copied here because `best` points into probes_, which is cleared
  // below.
  link_ = best->link;
  linkConnected_ = true;
  region_ = best->endpoint.region;
  for (const Probe& probe : probes_) {
    if (probe.link != link_) transport_->Close(probe.link, false);
  }
  probes_.clear();
  phaseStarted_ = clock_();
  SendHello();
}

void RoomClient::SendHello() {
  Hello hello{WireLimits::kProtocolVersion, gameVersion_, nickname_, token_};
  // The hello is built from caller-supplied text; if it cannot be sent, the attempt ends here
  // instead of waiting for a timeout.
  if (!SendMessage(hello)) {
    Log::Warning("Room service hello exceeds the limits (game version, nickname or token)");
    Finish(DisconnectCause::ExceptionOnConnect);
    return;
  }
  helloSent_ = true;
  // Restarts the clock, so handshakeSeconds runs from the hello and not from the start of the
  // connection.
  phaseStarted_ = clock_();
  transport_->Flush();
}

void RoomClient::CheckTimeouts() {
  double now = clock_();
  if (probing_) {
    // Goes ahead with the answers received so far. The return below keeps the connect and
    // handshake deadlines out of the probing phase.
    if (now - probeStarted_ >= config_.regionProbeSeconds) ChooseRegion();
    return;
  }
  switch (state_) {
    case ClientState::Connecting:
      // Two deadlines apply in turn: connectSeconds until the link is up, then handshakeSeconds
      // from the hello to the welcome.
      if (!linkConnected_ && now - phaseStarted_ >= config_.connectSeconds) {
        Finish(DisconnectCause::ExceptionOnConnect);
      } else if (helloSent_ && now - phaseStarted_ >= config_.handshakeSeconds) {
        Finish(DisconnectCause::ExceptionOnConnect);
      }
      break;
    case ClientState::Disconnecting:
      // Completes the disconnect even if the transport does not report the end of the link.
      if (now - phaseStarted_ >= config_.disconnectSeconds) {
        Finish(DisconnectCause::ClientDisconnect);
      }
      break;
    default:
      break;
  }
}

void RoomClient::Finish(DisconnectCause cause) {
  if (link_) transport_->Close(link_, false);
  link_ = 0;
  for (const Probe& probe : probes_) transport_->Close(probe.link, false);
  probes_.clear();
  probing_ = false;
  linkConnected_ = helloSent_ = welcomed_ = false;
  // Set before the listeners are told, so one of them may start a new connection from
  // OnDisconnected().
  state_ = ClientState::Disconnected;
  Log::Info(std::string("Room service disconnected: ") + DisconnectCauseName(cause));
  Notify([&](RoomListener& l) { l.OnDisconnected(cause); });
  // Cleared after the notification, so listeners can still read the room they have lost. These
  // last lines touch only room data and leave a connection started by a listener intact.
  room_.reset();
  localActor_ = 0;
}

void RoomClient::HandleMessage(const std::vector<uint8_t>& bytes) {
  std::string error;
  std::optional<ServerMessage> decoded = DecodeServer(bytes.data(), bytes.size(), &error);
  if (!decoded) {
    Log::Warning("Room service sent an unreadable message: " + error);
    // On the service link an unreadable message ends the connection, as the local copy of the room
    // could no longer be relied on.
    Finish(DisconnectCause::Exception);
    return;
  }
  ServerMessage& message = *decoded;
  if (!welcomed_) {
    Welcome* welcome = std::get_if<Welcome>(&message);
    if (!welcome) return;  // a late answer to a region measurement
    welcomed_ = true;
    userId_ = welcome->userId;
    // The service's own name for the region replaces the configured one, unless it sends none.
    if (!welcome->region.empty()) region_ = welcome->region;
    regionPlayers_ = welcome->regionPlayers;
    servicePlayers_ = welcome->servicePlayers;
    state_ = ClientState::ConnectedToMaster;
    Log::Info("Room service connected to region " + region_);
    Notify([&](RoomListener& l) { l.OnConnectedToMaster(); });
    return;
  }
  if (auto* joined = std::get_if<JoinedRoom>(&message)) {
    room_ = std::move(joined->room);
    localActor_ = joined->localActor;
    // Room, actor and state are in place before the notification, so a listener can send a remote
    // call from OnJoinedRoom().
    state_ = ClientState::Joined;
    Notify([&](RoomListener& l) { l.OnJoinedRoom(); });
  } else if (auto* failed = std::get_if<JoinFailed>(&message)) {
    // Only a pending join falls back to ConnectedToMaster; a failure arriving in another state
    // leaves that state alone.
    if (state_ == ClientState::Joining) state_ = ClientState::ConnectedToMaster;
    Log::Info(std::string("Room request failed: ") + JoinFailureName(failed->failure) + " " +
              failed->message);
    JoinFailure failure = failed->failure;
    const std::string& text = failed->message;
    switch (failed->request) {
      case JoinRequest::Random:
        Notify([&](RoomListener& l) { l.OnJoinRandomFailed(failure, text); });
        break;
      case JoinRequest::Create:
        Notify([&](RoomListener& l) { l.OnCreateRoomFailed(failure, text); });
        break;
      case JoinRequest::ByName:
        Notify([&](RoomListener& l) { l.OnJoinRoomFailed(failure, text); });
        break;
    }
  } else if (auto* entered = std::get_if<PlayerEntered>(&message)) {
    // A player already listed is ignored, which prevents duplicate entries and a second
    // notification.
    if (!room_ || room_->Find(entered->player.actor)) return;
    room_->players.push_back(entered->player);
    RoomPlayer player = entered->player;
    Notify([&](RoomListener& l) { l.OnPlayerEnteredRoom(player); });
  } else if (auto* left = std::get_if<PlayerLeft>(&message)) {
    if (!room_) return;
    auto it = std::find_if(room_->players.begin(), room_->players.end(),
                           [&](const RoomPlayer& p) { return p.actor == left->actor; });
    if (it == room_->players.end()) return;
    // Copied before the erase, which invalidates `it`; the listeners still need the player's data.
    RoomPlayer player = *it;
    room_->players.erase(it);
    // Compared before the new master is stored. If actors 1, 2 and 3 are present and master 1
    // leaves with 2 named as successor, listeners hear that 1 left and then that 2 is master.
    bool masterChanged = room_->masterActor != left->masterActor;
    room_->masterActor = left->masterActor;
    Notify([&](RoomListener& l) { l.OnPlayerLeftRoom(player); });
    // Checked again because the listeners just called may have caused the room to be dropped.
    if (masterChanged && room_) {
      if (const RoomPlayer* master = room_->Find(room_->masterActor)) {
        RoomPlayer copy = *master;
        Notify([&](RoomListener& l) { l.OnMasterClientSwitched(copy); });
      }
    }
  } else if (std::holds_alternative<LeftRoom>(message)) {
    room_.reset();
    localActor_ = 0;
    // Restricted to the two in-room states, so a late LeftRoom cannot pull a client out of
    // Disconnecting.
    if (state_ == ClientState::Leaving || state_ == ClientState::Joined) {
      state_ = ClientState::ConnectedToMaster;
    }
    Notify([&](RoomListener& l) { l.OnLeftRoom(); });
  } else if (auto* flags = std::get_if<RoomFlags>(&message)) {
    if (!room_) return;
    // Takes over the service's values for both flags, without a notification.
    room_->open = flags->open;
    room_->visible = flags->visible;
  } else if (auto* call = std::get_if<RemoteCallFrom>(&message)) {
    // Calls that arrive after LeaveRoom() was sent are dropped, since the state is then Leaving.
    if (state_ == ClientState::Joined) HandleRemoteCall(*call);
  } else if (auto* stats = std::get_if<Stats>(&message)) {
    regionPlayers_ = stats->regionPlayers;
    servicePlayers_ = stats->servicePlayers;
  } else if (auto* changed = std::get_if<PlayerChanged>(&message)) {
    if (!room_) return;
    for (RoomPlayer& p : room_->players) {
      // Replaces the whole entry of the matching actor; an unknown actor changes nothing.
      if (p.actor == changed->player.actor) p = changed->player;
    }
  }
}

void RoomClient::HandleRemoteCall(const RemoteCallFrom& call) {
  auto handler = handlers_.find(call.name);
  if (handler == handlers_.end()) {
    Log::Warning("No handler for remote call " + call.name);
    return;
  }
  // If the sender is not in the room's list, the handler still runs, with a player that carries
  // just the actor number.
  RoomPlayer sender;
  sender.actor = call.senderActor;
  if (room_) {
    if (const RoomPlayer* known = room_->Find(call.senderActor)) sender = *known;
  }
  // Copy the handler: it may replace itself while it runs.
  RemoteCallHandler run = handler->second;
  run(sender, call.args);
}
