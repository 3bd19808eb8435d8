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

#include <array>
#include <cerrno>
#include <cstring>

#include "common/Log.h"
#include "server/http/ChunkedBody.h"

namespace {

constexpr int kReadsPerEvent = 4;  // then other connections get their turn
constexpr int kAcceptsPerEvent = 64;
constexpr auto kSweepEvery = std::chrono::milliseconds(100);
constexpr auto kLinger = std::chrono::seconds(2);
constexpr int kSpareDescriptors = 64;  // kept free for the database, logs and the like
constexpr size_t kKeptBufferBytes = 16 << 10;
// Event keys of the two descriptors that are no connection (a connection's key holds its
// descriptor and a generation above 0).
constexpr uint64_t kListenKey = 1;
constexpr uint64_t kWakeKey = 2;

uint64_t KeyOf(int fd, uint32_t generation) {
  return (static_cast<uint64_t>(generation) << 32) | static_cast<uint32_t>(fd);
}

// The peer's address as text; an IPv4 address mapped into IPv6 reads as IPv4.
std::string AddressText(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    if (IN6_IS_ADDR_V4MAPPED(&v6.sin6_addr)) {
      inet_ntop(AF_INET, &v6.sin6_addr.s6_addr[12], text, sizeof text);
    } else {
      inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    }
  }
  return text;
}

std::string ErrorBody(const std::string& why) {
  std::string body = "{\"error\":\"";
  for (char c : why) {
    if (c == '"' || c == '\\') body += '\\';
    if (static_cast<unsigned char>(c) >= 0x20) body += c;
  }
  return body + "\"}";
}

// A header line is sent only when neither part could end the line early.
bool SafeHeader(const std::string& name, const std::string& value) {
  return name.find_first_of("\r\n:") == std::string::npos &&
         value.find_first_of("\r\n") == std::string::npos;
}

}  // namespace

struct HttpFront::Connection {
  enum class Phase { Head, Body, Writing, Lingering };

  std::mutex mutex;  // held by the one thread serving the connection
  bool closed = false;
  int fd = -1;
  uint32_t generation = 0;
  std::string address;
  Phase phase = Phase::Head;
  bool fresh = true;         // no request answered yet
  bool headStarted = false;  // a byte of the next head came
  std::string in;            // bytes read and not yet used
  size_t scanned = 0;        // how much of `in` was searched for the head's end
  HttpRequest request;       // the one whose body is being read
  HttpHead::Body framing = HttpHead::Body::None;
  size_t bodyLeft = 0;
  std::unique_ptr<ChunkedBody> chunked;
  std::optional<HttpResponse> refusal;  // answered once the skipped body is read
  bool keepAlive = true;
  bool headMethod = false;
  int minorVersion = 1;
  std::string out;
  size_t sent = 0;
  bool closeAfterWrite = false;
  // Read by the sweeper without the mutex: nanoseconds of the steady clock.
  std::atomic<int64_t> deadline{0};
};

HttpFront::HttpFront(HttpFrontOptions options, HttpFrontHandler& handler)
    : options_(std::move(options)), handler_(handler) {}

HttpFront::~HttpFront() {
  Stop();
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
  for (addrinfo* candidate = found; candidate && listenFd_ < 0; candidate = candidate->ai_next) {
    int fd = ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                      candidate->ai_protocol);
    if (fd < 0) continue;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, candidate->ai_addr, candidate->ai_addrlen) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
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
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &length);
  port_ = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                            : reinterpret_cast<sockaddr_in&>(bound).sin_port);

  epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  spareFd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (epollFd_ < 0 || wakeFd_ < 0) {
    if (error) *error = std::string("cannot make the event set: ") + std::strerror(errno);
    return false;
  }
  // The listener and the wake-up are level-triggered: a burst of connections is taken by as
  // many threads as are free, and a stop is seen by every thread.
  epoll_event listen{EPOLLIN, {.u64 = kListenKey}};
  epoll_event wake{EPOLLIN, {.u64 = kWakeKey}};
  ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, listenFd_, &listen);
  ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &wake);

  // The connections fit in the open-file limit, with room for everything else.
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
    int room = static_cast<int>(files.rlim_cur) - kSpareDescriptors;
    if (room < options_.maxConnections) {
      Log::Info("http: the open-file limit allows " + std::to_string(room < 0 ? 0 : room) +
                " connections, not " + std::to_string(options_.maxConnections));
      options_.maxConnections = room < 16 ? 16 : room;
    }
  }
  return true;
}

void HttpFront::Start() {
  if (!threads_.empty() || listenFd_ < 0) return;
  int count = options_.threads < 1 ? 1 : options_.threads;
  for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Loop(); });
  sweeper_ = std::thread([this] { SweepLoop(); });
}

void HttpFront::Stop() {
  if (threads_.empty()) return;
  stopping_ = true;
  uint64_t one = 1;
  [[maybe_unused]] ssize_t written = ::write(wakeFd_, &one, sizeof one);
  { std::lock_guard lock(sweepMutex_); }
  sweepWake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  sweeper_.join();
  // Only this thread is left: whatever is still open ends now.
  std::vector<std::shared_ptr<Connection>> left;
  {
    std::lock_guard lock(tableMutex_);
    for (auto& slot : connections_) {
      if (slot) left.push_back(slot);
    }
  }
  for (auto& connection : left) {
    std::lock_guard lock(connection->mutex);
    if (!connection->closed) Close(*connection);
  }
  ::close(listenFd_);
  listenFd_ = -1;
}

void HttpFront::Loop() {
  while (!stopping_) {
    epoll_event event{};
    // One event at a time: a thread held by a slow handler keeps no other connection waiting.
    int ready = ::epoll_wait(epollFd_, &event, 1, -1);
    if (ready <= 0 || stopping_) continue;
    if (event.data.u64 == kWakeKey) continue;
    if (event.data.u64 == kListenKey) {
      Accept();
      continue;
    }
    std::shared_ptr<Connection> connection = Find(event.data.u64);
    if (!connection) continue;
    std::lock_guard lock(connection->mutex);
    if (!connection->closed) OnEvent(*connection, event.events);
  }
}

void HttpFront::SweepLoop() {
  std::unique_lock lock(sweepMutex_);
  while (!stopping_) {
    sweepWake_.wait_for(lock, kSweepEvery, [this] { return stopping_.load(); });
    if (stopping_) break;
    lock.unlock();
    Sweep(Clock::now());
    lock.lock();
  }
}

std::shared_ptr<HttpFront::Connection> HttpFront::Find(uint64_t key) {
  auto fd = static_cast<size_t>(key & 0xFFFFFFFFu);
  std::lock_guard lock(tableMutex_);
  if (fd >= connections_.size() || !connections_[fd]) return nullptr;
  // A descriptor closed and reused meanwhile belongs to another connection.
  if (KeyOf(static_cast<int>(fd), connections_[fd]->generation) != key) return nullptr;
  return connections_[fd];
}

void HttpFront::Accept() {
  for (int i = 0; i < kAcceptsPerEvent; ++i) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &length,
                       SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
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
      return;
    }
    auto connection = std::make_shared<Connection>();
    connection->fd = fd;
    connection->address = AddressText(peer);
    {
      std::lock_guard lock(tableMutex_);
      int& fromAddress = perAddress_[connection->address];
      if (open_ >= options_.maxConnections || fromAddress >= options_.connectionsPerAddress) {
        if (fromAddress == 0) perAddress_.erase(connection->address);
        ::close(fd);
        counts_.refused.fetch_add(1, std::memory_order_relaxed);
        continue;
      }
      ++fromAddress;
      ++open_;
      counts_.open.store(open_, std::memory_order_relaxed);
      connection->generation = nextGeneration_++;
      if (nextGeneration_ == 0) nextGeneration_ = 1;
      if (static_cast<size_t>(fd) >= connections_.size()) {
        connections_.resize(static_cast<size_t>(fd) + 1024);
      }
      connections_[static_cast<size_t>(fd)] = connection;
    }
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::lock_guard lock(connection->mutex);
    SetDeadline(*connection, std::chrono::seconds(options_.headTimeoutSeconds));
    epoll_event event{EPOLLIN | EPOLLONESHOT, {.u64 = KeyOf(fd, connection->generation)}};
    ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, fd, &event);
  }
}

void HttpFront::Arm(Connection& connection, uint32_t events) {
  epoll_event event{events | EPOLLONESHOT, {.u64 = KeyOf(connection.fd, connection.generation)}};
  ::epoll_ctl(epollFd_, EPOLL_CTL_MOD, connection.fd, &event);
}

void HttpFront::SetDeadline(Connection& connection, Clock::duration after) {
  auto at = (Clock::now() + after).time_since_epoch();
  connection.deadline.store(std::chrono::duration_cast<std::chrono::nanoseconds>(at).count(),
                            std::memory_order_relaxed);
}

void HttpFront::OnEvent(Connection& connection, uint32_t events) {
  if (events & EPOLLERR) return Close(connection);
  switch (connection.phase) {
    case Connection::Phase::Head:
    case Connection::Phase::Body: {
      Reading reading = ReadInto(connection);
      if (reading == Reading::Failed) return Close(connection);
      // What came before the peer's end is still answered; a request cut short is not.
      Advance(connection);
      if (connection.closed) return;
      bool waiting = connection.phase == Connection::Phase::Head ||
                     connection.phase == Connection::Phase::Body;
      if (reading == Reading::Ended && waiting) return Close(connection);
      if (waiting || connection.phase == Connection::Phase::Lingering) Arm(connection, EPOLLIN);
      return;
    }
    case Connection::Phase::Writing:
      Flush(connection);
      if (connection.closed || connection.phase == Connection::Phase::Writing) return;
      Advance(connection);
      if (!connection.closed && connection.phase != Connection::Phase::Writing) {
        Arm(connection, EPOLLIN);
      }
      return;
    case Connection::Phase::Lingering: {
      char discard[4096];
      ssize_t got = ::recv(connection.fd, discard, sizeof discard, 0);
      if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) return Close(connection);
      Arm(connection, EPOLLIN);
      return;
    }
  }
}

HttpFront::Reading HttpFront::ReadInto(Connection& connection) {
  thread_local std::array<char, 64 << 10> buffer;
  for (int i = 0; i < kReadsPerEvent; ++i) {
    ssize_t got = ::recv(connection.fd, buffer.data(), buffer.size(), 0);
    if (got == 0) return Reading::Ended;
    if (got < 0) {
      bool later = errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
      return later ? Reading::Open : Reading::Failed;
    }
    connection.in.append(buffer.data(), static_cast<size_t>(got));
    if (static_cast<size_t>(got) < buffer.size()) return Reading::Open;
  }
  return Reading::Open;
}

void HttpFront::Advance(Connection& connection) {
  for (;;) {
    bool progressed = false;
    if (connection.phase == Connection::Phase::Head) {
      progressed = TakeHead(connection);
    } else if (connection.phase == Connection::Phase::Body) {
      progressed = TakeBody(connection);
    }
    if (!progressed || connection.closed) return;
  }
}

bool HttpFront::TakeHead(Connection& connection) {
  std::string& in = connection.in;
  // Empty lines before a request line are skipped, as senders of old left them after bodies.
  size_t blank = 0;
  while (in.compare(blank, 2, "\r\n") == 0) blank += 2;
  if (blank > 0) {
    in.erase(0, blank);
    connection.scanned = 0;
  }
  if (in.empty()) return false;
  if (!connection.headStarted) {
    connection.headStarted = true;
    // A kept-alive connection's next head gets its own deadline from its first byte.
    if (!connection.fresh) {
      SetDeadline(connection, std::chrono::seconds(options_.headTimeoutSeconds));
    }
  }
  size_t from = connection.scanned > 3 ? connection.scanned - 3 : 0;
  size_t end = in.find("\r\n\r\n", from);
  if (end == std::string::npos || end + 4 > options_.maxHeadBytes) {
    connection.scanned = in.size();
    if (in.size() > options_.maxHeadBytes) Refuse(connection, 431, "the request head is too large");
    return false;
  }
  HttpHead head = HttpHeadParser::Parse(std::string_view(in).substr(0, end + 4), limits_);
  in.erase(0, end + 4);
  connection.scanned = 0;
  connection.headStarted = false;
  HttpRequest& request = head.request;
  request.remoteAddress = connection.address;
  request.received = Clock::now();
  connection.minorVersion = request.minorVersion;
  connection.headMethod = request.method == "HEAD";
  if (head.status != 0) {
    // How the body is framed is unknown: answer, then end the connection.
    HttpResponse response;
    response.status = head.status;
    response.SetContent(ErrorBody(head.error), "application/json");
    handler_.Answered(request, response);
    Respond(connection, response, true);
    return false;
  }
  connection.keepAlive = head.keepAlive && !stopping_;
  connection.framing = head.body;
  connection.bodyLeft = head.contentLength;
  std::optional<HttpResponse> refusal;
  if (head.body == HttpHead::Body::Length && head.contentLength > options_.maxBodyBytes) {
    refusal.emplace();
    refusal->status = 413;
    refusal->SetContent(ErrorBody("body larger than the limit"), "application/json");
  } else {
    refusal = handler_.Admit(request);
  }
  if (refusal) {
    handler_.Answered(request, *refusal);
    // A body of known, acceptable length is read and dropped, so the connection stays fit for
    // the next request; any other is not waited for.
    if (head.body == HttpHead::Body::None) {
      Respond(connection, *refusal, !connection.keepAlive);
    } else if (head.body == HttpHead::Body::Length && !head.expectContinue &&
               head.contentLength <= options_.maxBodyBytes) {
      connection.refusal = std::move(refusal);
      connection.phase = Connection::Phase::Body;
      SetDeadline(connection, std::chrono::seconds(options_.bodyTimeoutSeconds));
      return true;
    } else {
      Respond(connection, *refusal, true);
    }
    return !connection.closed && connection.phase == Connection::Phase::Head;
  }
  connection.request = std::move(request);
  if (head.body == HttpHead::Body::None) {
    Serve(connection);
    return !connection.closed && connection.phase == Connection::Phase::Head;
  }
  if (head.expectContinue) {
    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    if (::send(connection.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(kContinue.size())) {
      Close(connection);
      return false;
    }
  }
  if (head.body == HttpHead::Body::Chunked) {
    connection.chunked = std::make_unique<ChunkedBody>(options_.maxBodyBytes);
  } else {
    connection.request.body.reserve(head.contentLength);
  }
  connection.phase = Connection::Phase::Body;
  SetDeadline(connection, std::chrono::seconds(options_.bodyTimeoutSeconds));
  return true;
}

bool HttpFront::TakeBody(Connection& connection) {
  std::string& in = connection.in;
  bool skipping = connection.refusal.has_value();
  if (connection.framing == HttpHead::Body::Length) {
    size_t take = std::min(connection.bodyLeft, in.size());
    if (!skipping) connection.request.body.append(in, 0, take);
    in.erase(0, take);
    connection.bodyLeft -= take;
    if (connection.bodyLeft > 0) return false;
  } else {
    size_t used = 0;
    ChunkedBody::State state = connection.chunked->Feed(in, &used, &connection.request.body);
    in.erase(0, used);
    if (state == ChunkedBody::State::More) return false;
    connection.chunked.reset();
    if (state == ChunkedBody::State::Bad) {
      Refuse(connection, 400, "a broken chunked body");
      return false;
    }
    if (state == ChunkedBody::State::TooLarge) {
      Refuse(connection, 413, "body larger than the limit");
      return false;
    }
  }
  if (skipping) {
    HttpResponse refusal = std::move(*connection.refusal);
    connection.refusal.reset();
    connection.request = HttpRequest{};
    Respond(connection, refusal, !connection.keepAlive);
  } else {
    Serve(connection);
  }
  return !connection.closed && connection.phase == Connection::Phase::Head;
}

void HttpFront::Serve(Connection& connection) {
  HttpRequest request = std::move(connection.request);
  connection.request = HttpRequest{};
  HttpResponse response;
  handler_.Handle(request, response);
  handler_.Answered(request, response);
  Respond(connection, response, !connection.keepAlive || stopping_);
}

void HttpFront::Refuse(Connection& connection, int status, const std::string& why) {
  HttpResponse response;
  response.status = status;
  response.SetContent(ErrorBody(why), "application/json");
  Respond(connection, response, true);
}

void HttpFront::Respond(Connection& connection, const HttpResponse& response, bool close) {
  std::string& out = connection.out;
  out = "HTTP/1.1 " + std::to_string(response.status) + " " +
        std::string(ReasonPhrase(response.status)) + "\r\n";
  if (!response.contentType.empty() && SafeHeader("Content-Type", response.contentType)) {
    out += "Content-Type: " + response.contentType + "\r\n";
  }
  out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  for (const auto& [name, value] : response.headers) {
    if (SafeHeader(name, value)) out += name + ": " + value + "\r\n";
  }
  if (close) {
    out += "Connection: close\r\n";
  } else if (connection.minorVersion == 0) {
    out += "Connection: keep-alive\r\n";
  } else {
    out += "Keep-Alive: timeout=" + std::to_string(options_.keepAliveSeconds) + "\r\n";
  }
  out += "\r\n";
  if (!connection.headMethod) out += response.body;
  connection.sent = 0;
  connection.closeAfterWrite = close;
  connection.phase = Connection::Phase::Writing;
  SetDeadline(connection, std::chrono::seconds(options_.bodyTimeoutSeconds));
  Flush(connection);
}

void HttpFront::Flush(Connection& connection) {
  while (connection.sent < connection.out.size()) {
    ssize_t sent = ::send(connection.fd, connection.out.data() + connection.sent,
                          connection.out.size() - connection.sent, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      Arm(connection, EPOLLOUT);
      return;
    }
    if (sent <= 0) return Close(connection);
    connection.sent += static_cast<size_t>(sent);
  }
  connection.out.clear();
  connection.sent = 0;
  // While stopping, nobody waits for a lingering peer.
  if (connection.closeAfterWrite) return stopping_ ? Close(connection) : Linger(connection);
  // An idle connection keeps no large buffers from its last request.
  if (connection.out.capacity() > kKeptBufferBytes) std::string().swap(connection.out);
  if (connection.in.empty() && connection.in.capacity() > kKeptBufferBytes) {
    std::string().swap(connection.in);
  }
  connection.phase = Connection::Phase::Head;
  connection.fresh = false;
  SetDeadline(connection, std::chrono::seconds(options_.keepAliveSeconds));
}

void HttpFront::Linger(Connection& connection) {
  // Ending only the sending side, then reading what still comes for a moment, lets the peer
  // read the answer instead of meeting a reset for the bytes it sent meanwhile.
  ::shutdown(connection.fd, SHUT_WR);
  connection.phase = Connection::Phase::Lingering;
  connection.in.clear();
  SetDeadline(connection, kLinger);
}

void HttpFront::Close(Connection& connection) {
  connection.closed = true;
  {
    // Out of the table before the descriptor is free for another connection to take.
    std::lock_guard lock(tableMutex_);
    auto& slot = connections_[static_cast<size_t>(connection.fd)];
    if (slot.get() == &connection) slot.reset();
    auto it = perAddress_.find(connection.address);
    if (it != perAddress_.end() && --it->second <= 0) perAddress_.erase(it);
    --open_;
    counts_.open.store(open_, std::memory_order_relaxed);
  }
  ::close(connection.fd);  // leaves the epoll set with it
}

void HttpFront::Sweep(Clock::time_point now) {
  int64_t nowNanos =
      std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
  std::vector<std::shared_ptr<Connection>> due;
  {
    std::lock_guard lock(tableMutex_);
    for (auto& slot : connections_) {
      if (slot && slot->deadline.load(std::memory_order_relaxed) <= nowNanos) due.push_back(slot);
    }
  }
  for (auto& connection : due) {
    // A connection being served is left to its thread; its deadline is looked at again later.
    std::unique_lock lock(connection->mutex, std::try_to_lock);
    if (!lock || connection->closed ||
        connection->deadline.load(std::memory_order_relaxed) > nowNanos) {
      continue;
    }
    switch (connection->phase) {
      case Connection::Phase::Head:
        if (!connection->headStarted) {
          Close(*connection);  // idle: nothing was asked
          break;
        }
        [[fallthrough]];
      case Connection::Phase::Body:
        counts_.timedOut.fetch_add(1, std::memory_order_relaxed);
        // Still armed for reading, so the lingering read ends it.
        Refuse(*connection, 408, "the request took too long to arrive");
        break;
      case Connection::Phase::Writing:
        counts_.timedOut.fetch_add(1, std::memory_order_relaxed);
        Close(*connection);
        break;
      case Connection::Phase::Lingering:
        Close(*connection);
        break;
    }
  }
}
