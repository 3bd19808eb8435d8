/*
 * Times the CPU cost of bare loopback UDP, first sending and then receiving, with one system call
 * a datagram. Each measurement reads the calling thread's CPU clock around a loop bounded by wall
 * time, while helper threads play the other end, so the time those threads use stays out of the
 * figure. Measure runs the two in turn and RelayCeiling turns the results into calls a second. A
 * cost of 0 means that the sockets could not be opened or nothing was counted.
 */
#include "LoopbackFloor.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {
constexpr size_t kDatagramBytes = 40;  // about a relayed "ShareMovement" with ENet's headers
constexpr int kSenders = 4;
constexpr int kSinks = 64;

// Counts the calling thread alone, so both readings of a measurement must come from the thread
// being measured.
double ThreadCpu() {
  timespec spent{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
  return static_cast<double>(spent.tv_sec) + static_cast<double>(spent.tv_nsec) * 1e-9;
}

double Wall() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A loopback socket on a free port, with a large receive buffer.
int OpenSocket(sockaddr_in& address) {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  if (fd < 0) return -1;
  address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int buffer = 8 * 1024 * 1024;
  setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
  socklen_t length = sizeof address;
  // The port is still zero here, so the kernel picks a free one; getsockname then writes it back
  // into address, which the senders use as their destination.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// CPU a datagram of one thread sending as fast as it can to sockets another thread drains.
double MeasureSend(double seconds) {
  std::vector<int> sinks;
  std::vector<sockaddr_in> addresses(kSinks);
  for (int i = 0; i < kSinks; ++i) {
    int fd = OpenSocket(addresses[static_cast<size_t>(i)]);
    if (fd >= 0) sinks.push_back(fd);
  }
  int sender = socket(AF_INET, SOCK_DGRAM, 0);
  if (sinks.size() != static_cast<size_t>(kSinks) || sender < 0) return 0.0;
  std::atomic<bool> running{true};
  std::thread drain([&] {
    char buffer[256];
    while (running) {
      for (int fd : sinks) {
        while (recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
        }
      }
    }
  });
  char payload[kDatagramBytes] = {};
  double cpu0 = ThreadCpu(), end = Wall() + seconds;
  long sent = 0;
  while (Wall() < end) {
    // The clock is read once per 64 sends to keep its cost per datagram small. As kSinks is also
    // 64, each batch goes once round all the sinks.
    for (int i = 0; i < 64; ++i, ++sent) {
      const sockaddr_in& to = addresses[static_cast<size_t>(sent % kSinks)];
      sendto(sender, payload, sizeof payload, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
  }
  double cpu = ThreadCpu() - cpu0;
  running = false;
  drain.join();
  close(sender);
  for (int fd : sinks) close(fd);
  // CPU seconds become microseconds a datagram: 0.5 s over 250,000 datagrams is 2.
  return sent > 0 ? cpu * 1e6 / static_cast<double>(sent) : 0.0;
}

// CPU a datagram of one thread receiving what several senders keep sending it.
double MeasureReceive(double seconds) {
  sockaddr_in address;
  int fd = OpenSocket(address);
  if (fd < 0) return 0.0;
  std::atomic<bool> running{true};
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.emplace_back([&] {
      int out = socket(AF_INET, SOCK_DGRAM, 0);
      char payload[kDatagramBytes] = {};
      while (running && out >= 0) {
        sendto(out, payload, sizeof payload, 0, reinterpret_cast<const sockaddr*>(&address),
               sizeof address);
      }
      if (out >= 0) close(out);
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  char buffer[256];
  sockaddr_in from;
  double cpu0 = ThreadCpu(), end = Wall() + seconds;
  long received = 0;
  while (Wall() < end) {
    socklen_t length = sizeof from;
    // A poll that finds nothing still uses CPU time, which is spread over the datagrams received,
    // so the senders have to keep the queue filled.
    if (recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from),
                 &length) > 0)
      ++received;
  }
  double cpu = ThreadCpu() - cpu0;
  running = false;
  for (std::thread& sender : senders) sender.join();
  close(fd);
  return received > 0 ? cpu * 1e6 / static_cast<double>(received) : 0.0;
}
}  // namespace

double LoopbackFloor::RelayCeiling() const {
  // With 1.5 us to send and 1 us to receive, a call costs 5 us and the ceiling is 200,000 calls a
  // second.
  double perCall = 2.0 * sendMicros + 2.0 * receiveMicros;
  return perCall > 0.0 ? 1e6 / perCall : 0.0;
}

LoopbackFloor LoopbackFloor::Measure(double seconds) {
  LoopbackFloor floor;
  floor.sendMicros = MeasureSend(seconds);
  floor.receiveMicros = MeasureReceive(seconds);
  return floor;
}
