/*
 * A single background thread owns the forwarding: it reads whatever has arrived, rolls for loss
 * and delay, parks survivors in a queue ordered by due time, and sends those that are due. Client
 * datagrams leave through a socket kept for that client, and answers arriving there go back out of
 * the listening socket, so the client sees one peer address. Other threads reach the loop only
 * through atomics, and the destructor ends it.
 */
#include "LossyUdpRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <queue>
#include <random>
#include <vector>

namespace {

double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Pending {
  double due;
  int fd;
  sockaddr_in to;
  std::vector<uint8_t> data;
  // Used with std::greater, this puts the earliest due time on top of the priority queue, which
  // would otherwise surface the latest.
  bool operator>(const Pending& o) const { return due > o.due; }
};

}  // namespace

LossyUdpRelay::LossyUdpRelay(const std::string& targetHost, uint16_t targetPort, Faults faults,
                             uint32_t seed)
    : targetHost_(targetHost), targetPort_(targetPort), faults_(faults), seed_(seed) {
  listenFd_ = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port; getsockname reads it back below.
  address.sin_port = 0;
  bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { Run(); });
}

LossyUdpRelay::~LossyUdpRelay() {
  // Join before closing, because Run uses listenFd_ until it returns. Datagrams still queued then
  // are never sent.
  running_ = false;
  thread_.join();
  close(listenFd_);
}

void LossyUdpRelay::Run() {
  std::mt19937 random(seed_);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(targetPort_);
  inet_pton(AF_INET, targetHost_.c_str(), &target.sin_addr);

  // One upstream socket per client address, so the service sees each client apart.
  std::map<std::pair<uint32_t, uint16_t>, int> upstream;
  std::map<int, sockaddr_in> clientOf;
  std::priority_queue<Pending, std::vector<Pending>, std::greater<Pending>> queue;
  uint8_t buffer[65536];

  // Loss is decided on arrival, so a blackhole does not stop datagrams already queued. With delays
  // of 0.02 to 0.10 s, a draw of 0.5 gives 0.06 s; a later datagram with a smaller draw overtakes.
  auto schedule = [&](int fd, const sockaddr_in& to, const uint8_t* data, size_t size) {
    if (blackhole_ || unit(random) < faults_.dropShare) {
      ++dropped_;
      return;
    }
    double delay = faults_.minDelaySeconds +
                   unit(random) * (faults_.maxDelaySeconds - faults_.minDelaySeconds);
    queue.push({NowSeconds() + delay, fd, to, std::vector<uint8_t>(data, data + size)});
  };

  while (running_) {
    std::vector<pollfd> fds;
    fds.push_back({listenFd_, POLLIN, 0});
    for (auto& [key, fd] : upstream) fds.push_back({fd, POLLIN, 0});
    // One millisecond bounds how long an idle pass holds up due datagrams or a stop.
    int wait = 1;
    poll(fds.data(), fds.size(), wait);
    for (const pollfd& p : fds) {
      if (!(p.revents & POLLIN)) continue;
      sockaddr_in from{};
      socklen_t length = sizeof from;
      ssize_t got = recvfrom(p.fd, buffer, sizeof buffer, MSG_DONTWAIT,
                             reinterpret_cast<sockaddr*>(&from), &length);
      if (got <= 0) continue;
      if (p.fd == listenFd_) {
        auto key = std::make_pair(from.sin_addr.s_addr, from.sin_port);
        auto it = upstream.find(key);
        if (it == upstream.end()) {
          int fd = socket(AF_INET, SOCK_DGRAM, 0);
          it = upstream.emplace(key, fd).first;
          clientOf[fd] = from;
        }
        schedule(it->second, target, buffer, static_cast<size_t>(got));
      } else {
        schedule(listenFd_, clientOf[p.fd], buffer, static_cast<size_t>(got));
      }
    }
    double now = NowSeconds();
    while (!queue.empty() && queue.top().due <= now) {
      // This reference dies with pop, so the send comes first.
      const Pending& next = queue.top();
      sendto(next.fd, next.data.data(), next.data.size(), 0,
             reinterpret_cast<const sockaddr*>(&next.to), sizeof next.to);
      queue.pop();
    }
  }
  for (auto& [key, fd] : upstream) close(fd);
}
