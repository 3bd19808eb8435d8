/*
 * Listens on one socket and hands each accepted connection to a connection loop. Bind makes the
 * descriptors, the slow pool and the loops; Start runs the loops before the acceptor thread that
 * feeds them. Stop goes the other way: it wakes and joins the acceptor, then ends the loops, then
 * the pool. The acceptor counts a connection in under countsMutex_ and Closed counts it out, which
 * keeps both connection limits right across threads.
 */
#include "server/http/HttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/Log.h"
#include "server/http/HttpLoop.h"
#include "server/http/WorkerPool.h"

namespace {

constexpr int kAcceptsPerEvent = 256;
constexpr int kSpareDescriptors = 64;  // kept free for the database, logs and the like

// The peer's address as text; an IPv4 address mapped into IPv6 reads as IPv4.
std::string AddressText(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
      // The last 4 of the 16 bytes are the IPv4 address, so a client has one key in perAddress_
      // whichever kind of socket it came in by.
      inet_ntop(AF_INET, &v6.sin6_addr.s6_addr[12], text, sizeof text);
    } else {
      inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    }
  }
  return text;
}

}  // namespace

HttpFront::HttpFront(HttpFrontOptions options, HttpFrontHandler& handler)
    : options_(std::move(options)), handler_(handler) {}

HttpFront::~HttpFront() {
  Stop();
  loops_.clear();  // before the counts and limits they report to
  // Still open only when the acceptor never ran, since AcceptLoop closes the socket itself and
  // sets -1.
  if (listenFd_ >= 0) ::close(listenFd_);
  if (epollFd_ >= 0) ::close(epollFd_);
  if (wakeFd_ >= 0) ::close(wakeFd_);
  if (spareFd_ >= 0) ::close(spareFd_);
}

bool HttpFront::Bind(std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  std::string service = std::to_string(options_.port);
  std::string where = options_.host + ":" + service;
  if (getaddrinfo(options_.host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
    if (error) *error = "cannot resolve " + where;
    return false;
  }
  int lastError = 0;
  // A host may resolve to several addresses; the first one that both binds and listens is kept.
  for (addrinfo* candidate = found; candidate && listenFd_ < 0; candidate = candidate->ai_next) {
    int fd = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                      candidate->ai_protocol);
    if (fd < 0) continue;
    // Lets a restarted server bind while old connections on the port are still in TIME_WAIT.
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, candidate->ai_addr, candidate->ai_addrlen) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
      // Saved before close, which may change errno.
      lastError = errno;
      ::close(fd);
      continue;
    }
    listenFd_ = fd;
  }
  freeaddrinfo(found);
  if (listenFd_ < 0) {
    if (error) *error = "cannot listen on " + where + ": " + std::strerror(lastError);
    return false;
  }
  // The socket is asked for its port because with port 0 the system picks one.
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &length);
  port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                            : reinterpret_cast<sockaddr_in&>(bound).sin_port);

  epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  // Held only to be given up when descriptors run out. Bind goes on without it, and Accept checks
  // for that.
  spareFd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (epollFd_ < 0 || wakeFd_ < 0) {
    if (error) *error = std::string("cannot make the event set: ") + std::strerror(errno);
    return false;
  }
  // Level-triggered, so connections that one Accept leaves in the queue are reported again by the
  // next epoll_wait.
  epoll_event listen{EPOLLIN, {.fd = listenFd_}};
  epoll_event wake{EPOLLIN, {.fd = wakeFd_}};
  ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &listen);
  ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &wake);

  // The connections fit in the open-file limit, with room for everything else.
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
    // With a limit of 1024 open files the room is 1024 - 64 = 960 connections. The cap set below
    // does not go under 16, however small the room.
    int room = static_cast<int>(files.rlim_cur) - kSpareDescriptors;
    if (room < options_.maxConnections) {
      Log::Info("http: the open-file limit allows " + std::to_string(room < 0 ? 0 : room) +
                " connections, not " + std::to_string(options_.maxConnections));
      options_.maxConnections = room < 16 ? 16 : room;
    }
  }

  int loops = options_.threads < 1 ? 1 : options_.threads;
  slowPool_ = std::make_unique<WorkerPool>(options_.slowThreads < 1 ? 1 : options_.slowThreads);
  for (int i = 0; i < loops; ++i) {
    loops_.push_back(
        std::make_unique<HttpLoop>(options_, handler_, *slowPool_, counts_,
                                   [this](const std::string& address) { Closed(address); }));
    if (!loops_.back()->Open(error)) return false;
  }
  return true;
}

void HttpFront::Start() {
  // Does nothing when already running or without a listening socket. A stopped front cannot start
  // again, as AcceptLoop has set listenFd_ to -1.
  if (acceptor_.joinable() || listenFd_ < 0) return;
  for (auto& loop : loops_) loop->Start();
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

void HttpFront::Stop() {
  if (!acceptor_.joinable()) return;
  // Set before the write, so that the acceptor finds it true when the eventfd wakes it from a wait
  // without a timeout.
  stopping_ = true;
  uint64_t one = 1;
  [[maybe_unused]] ssize_t written = ::write(wakeFd_, &one, sizeof one);
  // With the acceptor gone first, no loop is handed a connection after it was asked to stop.
  acceptor_.join();
  // All loops are asked before the first is joined, so they wind down side by side and not one
  // after another.
  for (auto& loop : loops_) loop->RequestStop();
  for (auto& loop : loops_) loop->Join();
  slowPool_->Stop();
}

void HttpFront::AcceptLoop() {
  while (!stopping_) {
    epoll_event event{};
    int ready = ::epoll_wait(epollFd_, &event, 1, -1);
    // An interrupted wait returns -1 and goes round again. The eventfd is not read, since its one
    // wake-up ends the loop.
    if (ready == 1 && event.data.fd == listenFd_ && !stopping_) Accept();
  }
  ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, listenFd_, nullptr);
  ::close(listenFd_);
  listenFd_ = -1;
}

void HttpFront::Accept() {
  // The bound brings the thread back to the stopping_ test even while connections keep pouring in.
  for (int i = 0; i < kAcceptsPerEvent; ++i) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &length,
                       SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      // A signal, or a peer that left while queued, says nothing about the next connection in the
      // queue.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if ((errno == EMFILE || errno == ENFILE) && spareFd_ >= 0) {
        // Out of descriptors: take the connection with the spare one and end it, so it does not
        // wait in the queue.
        ::close(spareFd_);
        int refused = ::accept(listenFd_, nullptr, nullptr);
        if (refused >= 0) ::close(refused);
        spareFd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        counts_.refused.fetch_add(1, std::memory_order_relaxed);
        continue;
      }
      // The usual way out: the socket is non-blocking, so an empty queue gives an error here.
      return;
    }
    std::string address = AddressText(peer);
    {
      std::lock_guard lock(countsMutex_);
      // A new address gets an entry of 0. It is erased again if the connection is refused, so the
      // map holds only addresses with open connections.
      int& fromAddress = perAddress_[address];
      if (open_ >= options_.maxConnections || fromAddress >= options_.connectionsPerAddress) {
        if (fromAddress == 0) perAddress_.erase(address);
        ::close(fd);
        counts_.refused.fetch_add(1, std::memory_order_relaxed);
        continue;
      }
      // Counted before Adopt, because the loop may close the connection, and so call Closed,
      // before Adopt has even returned.
      ++fromAddress;
      ++open_;
      counts_.open.store(open_, std::memory_order_relaxed);
    }
    // Small answers are sent at once and do not wait for earlier data to be acknowledged.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // The loop holding the fewest connections takes it.
    HttpLoop* lightest = loops_.front().get();
    for (auto& loop : loops_) {
      if (loop->load() < lightest->load()) lightest = loop.get();
    }
    lightest->Adopt(fd, std::move(address));
  }
}

// Called back by the loops, hence the lock. An entry that reaches 0 is removed, or the map would
// grow with each address ever seen.
void HttpFront::Closed(const std::string& address) {
  std::lock_guard lock(countsMutex_);
  auto it = perAddress_.find(address);
  if (it != perAddress_.end() && --it->second <= 0) perAddress_.erase(it);
  --open_;
  counts_.open.store(open_, std::memory_order_relaxed);
}
