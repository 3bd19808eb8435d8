/*
 * Simulates many ENet players on one thread and records how long their calls take to arrive. The
 * constructor prepares hosts and players, and Start launches a loop that opens connections in
 * waves, sends the calls that are due and passes arriving packets to OnReceive. Replies move a
 * player from stage to stage until its pair is complete, and only then does it send; an echo
 * player sends once connected. The owner steers the loop through atomic flags, but the latency
 * list is a plain vector, so read it after Stop.
 */
#include "LoadThread.h"

#include <enet/enet.h>

#include <chrono>
#include <cstring>

#include "protocol/RoomMessages.h"

using namespace RoomMessages;

namespace {
// ENet allows at most 4095 peers on a host, so larger groups are split over several hosts.
constexpr size_t kPeersPerHost = 4000;

double Seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Players 6 and 7 both get "L3". Partners share a name only as an even index and the odd one after
// it.
std::string RoomName(int index) {
  return "L" + std::to_string(index / 2);
}
}  // namespace

int32_t LoadClockMicros() {
  using namespace std::chrono;
  auto micros = duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
  // Keeps the low 31 bits, so the stamp is never negative and differences can be taken with the
  // same mask.
  return static_cast<int32_t>(micros & 0x7FFFFFFF);
}

LoadThread::LoadThread(Options options) : options_(std::move(options)) {
  // Rounds up: 4001 players need two hosts.
  int hosts =
      static_cast<int>((static_cast<size_t>(options_.players) + kPeersPerHost - 1) / kPeersPerHost);
  for (int h = 0; h < hosts; ++h) {
    ENetHost* host = enet_host_create(nullptr, kPeersPerHost, 1, 0, 0);
    if (!host) continue;
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 4 * 1024 * 1024);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, 4 * 1024 * 1024);
    hosts_.push_back(host);
  }
  // Sized once and left so, because each peer keeps a pointer to its element.
  players_.resize(static_cast<size_t>(options_.players));
  for (int i = 0; i < options_.players; ++i)
    players_[static_cast<size_t>(i)].index = options_.firstPlayer + i;
}

// The loop uses the hosts, so it must have ended before they are destroyed.
LoadThread::~LoadThread() {
  Stop();
  for (ENetHost* host : hosts_) enet_host_destroy(host);
}

void LoadThread::Start() {
  running_ = true;
  thread_ = std::thread([this] { Run(); });
}

// Does nothing when the loop is not running, so the destructor may call it again after an explicit
// Stop.
void LoadThread::Stop() {
  if (!running_) return;
  running_ = false;
  thread_.join();
}

// The host follows from the position within this thread, the listener from the global index. With
// two listeners the partners 6 and 7 therefore connect to different ones. The listener list must
// not be empty.
void LoadThread::Connect(Player& player) {
  size_t slot = static_cast<size_t>(player.index - options_.firstPlayer);
  ENetHost* host = hosts_[slot / kPeersPerHost];
  const RegionEndpoint& target =
      options_.listeners[static_cast<size_t>(player.index) % options_.listeners.size()];
  ENetAddress address;
  enet_address_set_host(&address, target.host.c_str());
  address.port = target.port;
  // This only begins the handshake; the connect event in Run reports its completion.
  player.peer = enet_host_connect(host, &address, 1, 0);
  if (player.peer) player.peer->data = &player;
}

void LoadThread::Send(Player& player, const std::vector<uint8_t>& bytes) {
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
  // ENet takes over the packet only when the send succeeds; otherwise it is still ours to free.
  if (enet_peer_send(player.peer, 0, packet) != 0) enet_packet_destroy(packet);
}

void LoadThread::SendCall(Player& player, double now) {
  // Counts from the planned time and not from `now`, so small delays in the loop do not lower the
  // average rate.
  player.nextSend += 1.0 / options_.callsPerSecond;
  if (player.nextSend < now - 1.0) player.nextSend = now;  // fell behind: no catch-up burst
  int32_t stamp = LoadClockMicros();
  if (options_.mode == Mode::Echo) {
    uint8_t bytes[12];
    std::memcpy(bytes, &stamp, 4);
    std::memcpy(bytes + 4, &player.sequence, 4);
    std::memset(bytes + 8, 0, 4);
    Send(player, std::vector<uint8_t>(bytes, bytes + sizeof bytes));
  } else {
    // The size of a "ShareMovement": a point and an integer, here the send time.
    Send(player, *Encode(ClientMessage{RemoteCall{
                     "ShareMovement", {Vec2(0.5f, static_cast<float>(player.sequence)), stamp}}}));
  }
  ++player.sequence;
  if (measuring_) ++sent_;
}

// Sends the room request once per attempt: the even player creates, the odd one joins. Stage 3
// then blocks repeats until an answer arrives.
void LoadThread::Advance(Player& player, double now) {
  if (options_.mode == Mode::Echo || player.stage != 2 || now < player.retryAt) return;
  if (player.index % 2 == 0) {
    RoomOptions options;
    options.visible = false;
    Send(player, *Encode(ClientMessage{CreateRoom{RoomName(player.index), options}}));
  } else {
    Send(player, *Encode(ClientMessage{JoinRoom{RoomName(player.index)}}));
  }
  player.stage = 3;
}

void LoadThread::OnReceive(Player& player, const uint8_t* data, size_t size) {
  double now = Seconds();
  if (options_.mode == Mode::Echo) {
    if (size < 4 || !measuring_) return;
    int32_t stamp;
    std::memcpy(&stamp, data, 4);
    // The mask keeps the difference right across the wrap: sent at 2147483640 and received at 5
    // gives 13 microseconds.
    latencies_.push_back(static_cast<uint32_t>((LoadClockMicros() - stamp) & 0x7FFFFFFF));
    ++delivered_;
    return;
  }
  std::optional<ServerMessage> message = DecodeServer(data, size, nullptr);
  if (!message) return;
  if (std::holds_alternative<Welcome>(*message)) {
    player.stage = 2;
    Advance(player, now);
  } else if (auto* joined = std::get_if<JoinedRoom>(&*message)) {
    player.stage = 4;
    // A count of two means the partner is already there. Otherwise this player waits for
    // PlayerEntered; `paired` keeps either path from counting it twice in `ready_`.
    if (joined->room.playerCount() == 2) {
      player.paired = true;
      ++ready_;
    }
  } else if (std::holds_alternative<PlayerEntered>(*message)) {
    if (!player.paired) {
      player.paired = true;
      ++ready_;
    }
  } else if (auto* failed = std::get_if<JoinFailed>(&*message)) {
    // The partner has not made the room yet: ask again shortly.
    (void)failed;
    player.stage = 2;
    // Run calls Advance on every pass, and the request goes out again once these 50 ms are over.
    player.retryAt = now + 0.05;
  } else if (auto* call = std::get_if<RemoteCallFrom>(&*message)) {
    if (!measuring_ || call->args.size() != 2) return;
    if (const int32_t* stamp = std::get_if<int32_t>(&call->args[1])) {
      latencies_.push_back(static_cast<uint32_t>((LoadClockMicros() - *stamp) & 0x7FFFFFFF));
      ++delivered_;
    }
  }
}

void LoadThread::Run() {
  // Connect in waves so the handshakes do not overflow the sockets.
  size_t connected = 0;
  double start = Seconds();
  for (size_t i = 0; i < players_.size(); ++i) {
    // Spreads the first sends over one interval: at 15 calls a second, player 48 starts about 33
    // ms in.
    players_[i].nextSend = start + static_cast<double>(i % 97) / 97.0 / options_.callsPerSecond;
  }
  ENetEvent event;
  while (running_) {
    double now = Seconds();
    for (int wave = 0; wave < 100 && connected < players_.size(); ++wave)
      Connect(players_[connected++]);
    bool sending = sending_;
    for (Player& player : players_) {
      if (!player.peer) continue;
      if (player.stage == 2) Advance(player, now);
      bool live = options_.mode == Mode::Echo ? player.stage >= 1 : player.paired;
      if (sending && live && now >= player.nextSend) SendCall(player, now);
    }
    for (ENetHost* host : hosts_) {
      // A timeout of 0 makes this return at once when nothing is waiting, so one host cannot hold
      // up the others.
      while (enet_host_service(host, &event, 0) > 0) {
        Player* player = static_cast<Player*>(event.peer->data);
        switch (event.type) {
          case ENET_EVENT_TYPE_CONNECT:
            if (options_.mode == Mode::Echo) {
              player->stage = 1;
              ++ready_;
            } else {
              Send(*player, *Encode(ClientMessage{
                                Hello{1, "26", "load", "load-" + std::to_string(player->index)}}));
              player->stage = 1;
            }
            break;
          case ENET_EVENT_TYPE_RECEIVE:
            OnReceive(*player, event.packet->data, event.packet->dataLength);
            enet_packet_destroy(event.packet);
            break;
          case ENET_EVENT_TYPE_DISCONNECT:
            // Ends this player's sending for good, as each player is connected only once; `ready_`
            // is not lowered.
            player->peer = nullptr;
            break;
          default:
            break;
        }
      }
      // Sends what was queued while handling events now, not on the next pass.
      enet_host_flush(host);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  for (Player& player : players_) {
    // Notifies the server without waiting for an acknowledgement, since no loop is left to receive
    // one.
    if (player.peer) enet_peer_disconnect_now(player.peer, 0);
  }
  for (ENetHost* host : hosts_) enet_host_flush(host);
}
