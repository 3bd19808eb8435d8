/*
 * Echoes received ENet packets to the peers that sent them, always as reliable packets, with one
 * thread serving all the hosts. Start creates the hosts on system-chosen loopback ports and
 * records their endpoints before it launches that thread. The thread then uses the hosts without a
 * lock, so the destructor calls Stop, which joins it, before destroying them.
 */
#include "RawEchoServer.h"

#include <enet/enet.h>
#include <poll.h>
#include <pthread.h>
#include <time.h>

RawEchoServer::RawEchoServer(int listeners) : listenerCount_(listeners) {}

RawEchoServer::~RawEchoServer() {
  Stop();
  for (ENetHost* host : hosts_) enet_host_destroy(host);
}

bool RawEchoServer::Start() {
  for (int i = 0; i < listenerCount_; ++i) {
    ENetAddress address;
    enet_address_set_host(&address, "127.0.0.1");
    address.port = 0;
    ENetHost* host = enet_host_create(&address, 4000, 1, 0, 0);
    if (!host) return false;
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 4 * 1024 * 1024);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, 4 * 1024 * 1024);
    hosts_.push_back(host);
    endpoints_.push_back({"eu", "127.0.0.1", host->address.port});
  }
  running_ = true;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void RawEchoServer::Stop() {
  if (!running_) return;
  running_ = false;
  thread_.join();
}

void RawEchoServer::Run() {
  std::vector<pollfd> fds;
  for (ENetHost* host : hosts_) fds.push_back({host->socket, POLLIN, 0});
  ENetEvent event;
  while (running_) {
    // The 10 ms limit lets ENet's resends and the running_ flag be handled when no traffic
    // arrives.
    poll(fds.data(), fds.size(), 10);
    for (ENetHost* host : hosts_) {
      // Sixteen rounds at most, so one busy host cannot hold up the others.
      for (int round = 0; round < 16 && enet_host_service(host, &event, 0) > 0; ++round) {
        do {
          if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            ENetPacket* back = enet_packet_create(event.packet->data, event.packet->dataLength,
                                                  ENET_PACKET_FLAG_RELIABLE);
            // ENet owns a packet only once it has accepted it; a refused one must be freed here.
            if (enet_peer_send(event.peer, 0, back) != 0) enet_packet_destroy(back);
            enet_packet_destroy(event.packet);
          }
        } while (enet_host_check_events(host, &event) > 0);
      }
      enet_host_flush(host);
    }
  }
}

double RawEchoServer::CpuSeconds() const {
  clockid_t clock;
  if (pthread_getcpuclockid(const_cast<std::thread&>(thread_).native_handle(), &clock) != 0) {
    return 0.0;
  }
  timespec spent{};
  clock_gettime(clock, &spent);
  return static_cast<double>(spent.tv_sec) + static_cast<double>(spent.tv_nsec) * 1e-9;
}
