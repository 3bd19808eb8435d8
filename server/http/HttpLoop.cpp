/*
 * Serves HTTP connections from one thread that sleeps in epoll_wait. Events and mail drive a
 * connection through its phases: TakeHead and TakeBody eat bytes from its input, Serve gets the
 * answer from the handler, here or on a slow thread, and Respond and Flush write it, after which
 * the connection goes back to the head phase or ends. Connections belong to the loop's thread
 * while it runs; other threads leave mail under mailMutex_ and wake it. Serve, Refuse, Respond and
 * Flush may free the connection, so callers ask Alive before they touch it again.
 */
#include "server/http/HttpLoop.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "server/http/ChunkedBody.h"
#include "server/http/WorkerPool.h"

namespace {

constexpr int kReadsPerEvent = 4;  // then the loop's other connections get their turn
// A passed deadline is acted on at the next sweep, so it can be noticed about 100 ms late.
constexpr auto kSweepEvery = std::chrono::milliseconds(100);
constexpr auto kLinger = std::chrono::seconds(2);
constexpr auto kStopGrace = std::chrono::seconds(1);
constexpr size_t kKeptBufferBytes = 16 << 10;
// Descriptors are not negative, so this key cannot be mistaken for a connection.
constexpr int kWakeKey = -1;

// Quotes and backslashes are escaped and control characters dropped, so a"b becomes a\"b. The
// unsigned cast keeps bytes from 0x80 up, which a signed char would show as negative.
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

// One connection's state, owned by its slot in connections_. Head leads to Body when a body
// follows, then to Handling for a slow request or straight to Writing; a written answer leads back
// to Head or on to Lingering.
struct HttpLoop::Connection {
  enum class Phase { Head, Body, Handling, Writing, Lingering };

  int fd = -1;
  // The system reuses descriptor numbers, so fd alone cannot tell which connection a slow answer
  // was meant for.
  uint64_t generation = 0;
  std::string address;
  Phase phase = Phase::Head;
  bool fresh = true;         // no request answered yet
  bool headStarted = false;  // a byte of the next head came
  std::string in;            // bytes read and not yet used
  size_t scanned = 0;        // how much of `in` was searched for the head's end
  HttpRequest request;       // the one whose body is being read
  HttpHead::Body framing = HttpHead::Body::None;
  // Counts down for a body of known length; a chunked body's progress is kept in its decoder.
  size_t bodyLeft = 0;
  // The choice made at admission, kept until the body is complete and Serve needs it.
  bool slow = false;
  std::unique_ptr<ChunkedBody> chunked;
  std::optional<HttpResponse> refusal;  // answered once the skipped body is read
  bool keepAlive = true;
  // An answer to HEAD states the body's length but leaves the body out.
  bool headMethod = false;
  int minorVersion = 1;
  std::string out;
  size_t sent = 0;
  bool closeAfterWrite = false;
  // Its meaning follows the phase: the head, the body, the answer taken, idle time or lingering.
  // Sweep compares it with the clock.
  Clock::time_point deadline;
  uint32_t interest = 0;
  bool registered = false;  // in the epoll set
};

// The options, handler, pool and counts are kept as references and must outlive the loop.
HttpLoop::HttpLoop(const HttpFrontOptions& options, HttpFrontHandler& handler, WorkerPool& slowPool,
                   HttpFront::Counts& counts, std::function<void(const std::string&)> closed)
    : options_(options),
      handler_(handler),
      slowPool_(slowPool),
      counts_(counts),
      closed_(std::move(closed)) {}

// The thread must be gone before the connections are touched here. Run closes its own on the way
// out, and the descriptors go last because Close and Wake use what they stand for.
HttpLoop::~HttpLoop() {
  RequestStop();
  Join();
  for (auto& connection : connections_) {
    if (connection) Close(*connection);
  }
  if (epollFd_ >= 0) ::close(epollFd_);
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

// Must succeed before Start, since Run waits on this set. After a failure the destructor closes
// whichever descriptor was made.
bool HttpLoop::Open(std::string* error) {
  epollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (epollFd_ < 0 || wakeFd_ < 0) {
    if (error) *error = std::string("cannot make an event set: ") + std::strerror(errno);
    return false;
  }
  epoll_event wake{EPOLLIN, {.fd = kWakeKey}};
  ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &wake);
  return true;
}

void HttpLoop::Start() {
  if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
}

void HttpLoop::Adopt(int fd, std::string address) {
  // Counted at once rather than when the loop takes the mail, so a burst of new connections
  // already shows in load(). Close takes the count back.
  load_.fetch_add(1, std::memory_order_relaxed);
  {
    std::lock_guard lock(mailMutex_);
    adopted_.emplace_back(fd, std::move(address));
  }
  Wake();
}

void HttpLoop::RequestStop() {
  // The flag is set before the wake, so the woken loop finds it.
  stopRequested_ = true;
  if (wakeFd_ >= 0) Wake();
}

void HttpLoop::Join() {
  if (thread_.joinable()) thread_.join();
}

// An eventfd adds its writes up, so several wakes may be met by one read. A write that fails on a
// full counter loses nothing: the descriptor is readable already.
void HttpLoop::Wake() {
  uint64_t one = 1;
  [[maybe_unused]] ssize_t written = ::write(wakeFd_, &one, sizeof one);
}

void HttpLoop::Run() {
  std::array<epoll_event, 256> events{};
  auto nextSweep = Clock::now() + kSweepEvery;
  for (;;) {
    // Runs once, as draining_ stays set. From here on answers close their connections and newly
    // adopted ones are ended.
    if (stopRequested_ && !draining_) {
      draining_ = true;
      drainUntil_ = Clock::now() + kStopGrace;
      // What is being handled is still answered; every other connection ends now.
      for (auto& connection : connections_) {
        if (connection && connection->phase != Connection::Phase::Handling) Close(*connection);
      }
    }
    if (draining_ && (handling_ == 0 || Clock::now() >= drainUntil_)) break;
    auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextSweep - Clock::now());
    // The wait is cut to whole milliseconds, so 1 is added to avoid waking just before the sweep
    // is due: 99.4 ms left gives 99 + 1 = 100. An overdue sweep gives 0 + 1.
    int ready = ::epoll_wait(epollFd_, events.data(), static_cast<int>(events.size()),
                             static_cast<int>(std::max<int64_t>(0, wait.count()) + 1));
    // An interrupted wait returns -1 and simply handles no events this round.
    for (int i = 0; i < ready; ++i) {
      const epoll_event& event = events[static_cast<size_t>(i)];
      if (event.data.fd == kWakeKey) {
        // The counter is cleared before the mail is taken. The other way round, mail left between
        // the two steps would lose its wake and lie until the next one.
        uint64_t count = 0;
        [[maybe_unused]] ssize_t got = ::read(wakeFd_, &count, sizeof count);
        TakeMail();
        continue;
      }
      auto fd = static_cast<size_t>(event.data.fd);
      // An event handled earlier in this batch may have emptied the slot.
      if (fd < connections_.size() && connections_[fd]) OnEvent(*connections_[fd], event.events);
    }
    auto now = Clock::now();
    if (now >= nextSweep) {
      Sweep(now);
      nextSweep = now + kSweepEvery;
    }
  }
  for (auto& connection : connections_) {
    if (connection) Close(*connection);
  }
  // Connections handed over after the end are ended too.
  TakeMail();
}

// Puts adopted connections into their slots and sends the answers that slow threads finished. Runs
// on the loop's thread.
void HttpLoop::TakeMail() {
  std::vector<std::pair<int, std::string>> adopted;
  std::vector<Completion> completions;
  {
    std::lock_guard lock(mailMutex_);
    // Swapping keeps the lock short; the handler and the sockets are then used without it.
    adopted.swap(adopted_);
    completions.swap(completions_);
  }
  for (auto& [fd, address] : adopted) {
    if (static_cast<size_t>(fd) >= connections_.size()) {
      // Room for 1024 more avoids growing for each new number. Growth moves the owning pointers,
      // not the connections, so references to a Connection stay valid.
      connections_.resize(static_cast<size_t>(fd) + 1024);
    }
    auto connection = std::make_unique<Connection>();
    connection->fd = fd;
    connection->generation = nextGeneration_++;
    connection->address = std::move(address);
    // The first head is timed from adoption, so a peer that never sends a byte is ended too.
    connection->deadline = Clock::now() + std::chrono::seconds(options_.headTimeoutSeconds);
    Connection& adoptedConnection = *connection;
    connections_[static_cast<size_t>(fd)] = std::move(connection);
    if (draining_) {
      // Going through Close keeps the load count and the count per address right.
      Close(adoptedConnection);
    } else {
      Interest(adoptedConnection, EPOLLIN);
    }
  }
  for (Completion& completion : completions) {
    auto index = static_cast<size_t>(completion.fd);
    if (index >= connections_.size() || !connections_[index]) continue;
    Connection& connection = *connections_[index];
    // A late answer must find the very request it belongs to. If descriptor 7 was generation 3 and
    // is now generation 9, the answer for 3 is dropped; Close already took it off handling_.
    if (connection.generation != completion.generation ||
        connection.phase != Connection::Phase::Handling) {
      continue;
    }
    // Taken off before Respond changes the phase, so a Close inside Respond does not count it a
    // second time.
    --handling_;
    Respond(connection, completion.response, !connection.keepAlive || draining_);
    // The next request may already lie in the input, and epoll will not report bytes that were
    // read before.
    if (Alive(completion.fd, &connection) && connection.phase == Connection::Phase::Head) {
      Advance(connection);
    }
  }
}

// Compares the pointer without reading through it, so it may be asked about a connection that was
// just freed.
bool HttpLoop::Alive(int fd, const Connection* connection) const {
  return static_cast<size_t>(fd) < connections_.size() &&
         connections_[static_cast<size_t>(fd)].get() == connection;
}

void HttpLoop::Interest(Connection& connection, uint32_t events) {
  // Zero removes the descriptor instead of setting an empty mask, because epoll reports errors and
  // hang-ups whatever the mask and would keep waking the loop.
  if (events == 0) {
    if (connection.registered) ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, connection.fd, nullptr);
    connection.registered = false;
    connection.interest = 0;
    return;
  }
  // Spares a system call when nothing changes, as when an answer went out at once and reading goes
  // on.
  if (connection.registered && connection.interest == events) return;
  epoll_event event{events, {.fd = connection.fd}};
  ::epoll_ctl(epollFd_, connection.registered ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, connection.fd,
              &event);
  connection.registered = true;
  connection.interest = events;
}

void HttpLoop::OnEvent(Connection& connection, uint32_t events) {
  if (events & EPOLLERR) return Close(connection);
  int fd = connection.fd;
  switch (connection.phase) {
    case Connection::Phase::Head:
    case Connection::Phase::Body: {
      Reading reading = ReadInto(connection);
      if (reading == Reading::Failed) return Close(connection);
      // What came before the peer's end is still answered; a request cut short is not.
      Advance(connection);
      // After the peer's end, a connection still in Head or Body can get nothing more and is
      // closed. One in Handling or Writing still has an answer to deliver.
      bool waiting = Alive(fd, &connection) && (connection.phase == Connection::Phase::Head ||
                                                connection.phase == Connection::Phase::Body);
      if (reading == Reading::Ended && waiting) Close(connection);
      return;
    }
    case Connection::Phase::Writing:
      Flush(connection);
      if (Alive(fd, &connection) && connection.phase == Connection::Phase::Head) {
        Advance(connection);
      }
      return;
    case Connection::Phase::Lingering: {
      // Bytes read here are dropped. The peer's end or an error closes the connection, otherwise
      // Sweep does after the linger time.
      ssize_t got = ::recv(connection.fd, readBuffer_.data(), readBuffer_.size(), 0);
      if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) Close(connection);
      return;
    }
    case Connection::Phase::Handling:
      return;
  }
}

// Appends what the socket holds to the input, at most 4 reads of 64 KiB, 256 KiB an event. The set
// is level-triggered, so bytes left behind are reported again.
HttpLoop::Reading HttpLoop::ReadInto(Connection& connection) {
  for (int i = 0; i < kReadsPerEvent; ++i) {
    ssize_t got = ::recv(connection.fd, readBuffer_.data(), readBuffer_.size(), 0);
    if (got == 0) return Reading::Ended;
    if (got < 0) {
      bool later = errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
      return later ? Reading::Open : Reading::Failed;
    }
    connection.in.append(readBuffer_.data(), static_cast<size_t>(got));
    // A read that does not fill the buffer has emptied the socket for now, which saves a call that
    // would only say so.
    if (static_cast<size_t>(got) < readBuffer_.size()) return Reading::Open;
  }
  return Reading::Open;
}

// Takes steps until one needs more bytes or leaves the reading phases, so several requests that
// came in one read are answered in order.
void HttpLoop::Advance(Connection& connection) {
  int fd = connection.fd;
  for (;;) {
    bool progressed = false;
    if (connection.phase == Connection::Phase::Head) {
      progressed = TakeHead(connection);
    } else if (connection.phase == Connection::Phase::Body) {
      progressed = TakeBody(connection);
    }
    // Close() frees the connection; nothing may touch it after.
    if (!progressed || !Alive(fd, &connection)) return;
  }
}

// Returns true when Advance may take another step at once; false when it needs more bytes, the
// answer is still on its way or the connection is gone.
bool HttpLoop::TakeHead(Connection& connection) {
  int fd = connection.fd;
  std::string& in = connection.in;
  // Empty lines before a request line are skipped, as senders of old left them after bodies.
  size_t blank = 0;
  while (in.compare(blank, 2, "\r\n") == 0) blank += 2;
  if (blank > 0) {
    in.erase(0, blank);
    // The erased bytes shifted every offset, so the search starts over.
    connection.scanned = 0;
  }
  if (in.empty()) return false;
  if (!connection.headStarted) {
    connection.headStarted = true;
    // A kept-alive connection's next head gets its own deadline from its first byte.
    if (!connection.fresh) {
      connection.deadline = Clock::now() + std::chrono::seconds(options_.headTimeoutSeconds);
    }
  }
  // The end mark has 4 bytes and may be split between reads, so the search backs up 3. With 10
  // bytes searched and "\r\n\r" at their end, it starts at 7 and finds the mark once "\n" comes.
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
  // Copied, not moved: the connection needs its address again for later requests and for Close.
  request.remoteAddress = connection.address;
  request.received = Clock::now();
  // Both are set before the error check because Respond reads them for refusals as well.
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
  connection.keepAlive = head.keepAlive && !draining_;
  connection.framing = head.body;
  connection.bodyLeft = head.contentLength;
  HttpFrontHandler::Admission admission;
  // A stated length over the limit is refused before the handler is asked to admit anything.
  if (head.body == HttpHead::Body::Length && head.contentLength > options_.maxBodyBytes) {
    admission.refusal.emplace();
    admission.refusal->status = 413;
    admission.refusal->SetContent(ErrorBody("body larger than the limit"), "application/json");
  } else {
    admission = handler_.Admit(request);
  }
  if (admission.refusal) {
    handler_.Answered(request, *admission.refusal);
    // A body of known, acceptable length is read and dropped, so the connection stays fit for
    // the next request; any other is not waited for.
    if (head.body == HttpHead::Body::None) {
      Respond(connection, *admission.refusal, !connection.keepAlive);
    } else if (head.body == HttpHead::Body::Length && !head.expectContinue &&
               head.contentLength <= options_.maxBodyBytes) {
      // Answered only after the body has been dropped; written now, the unread body bytes would be
      // taken for the next head.
      connection.refusal = std::move(admission.refusal);
      connection.phase = Connection::Phase::Body;
      connection.deadline = Clock::now() + std::chrono::seconds(options_.bodyTimeoutSeconds);
      return true;
    } else {
      // A peer that expects 100 Continue may never send its body, and a chunked or oversized one
      // is not read, so the next head could not be found.
      Respond(connection, *admission.refusal, true);
    }
    // True when the whole answer went out and the connection is back at a head that may already be
    // here.
    return Alive(fd, &connection) && connection.phase == Connection::Phase::Head;
  }
  connection.slow = admission.slow;
  connection.request = std::move(request);
  if (head.body == HttpHead::Body::None) {
    Serve(connection, connection.slow);
    return Alive(fd, &connection) && connection.phase == Connection::Phase::Head;
  }
  if (head.expectContinue) {
    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    // Sent past the output buffer, so it must go out whole; a partial or blocked send ends the
    // connection.
    if (::send(connection.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(kContinue.size())) {
      Close(connection);
      return false;
    }
  }
  if (head.body == HttpHead::Body::Chunked) {
    connection.chunked = std::make_unique<ChunkedBody>(options_.maxBodyBytes);
  } else {
    // Bounded, because a length above maxBodyBytes was refused before.
    connection.request.body.reserve(head.contentLength);
  }
  connection.phase = Connection::Phase::Body;
  // Set once for the whole body; bytes that trickle in do not extend it.
  connection.deadline = Clock::now() + std::chrono::seconds(options_.bodyTimeoutSeconds);
  // Body bytes may have come with the head, and a stated length of 0 is complete without any.
  return true;
}

bool HttpLoop::TakeBody(Connection& connection) {
  int fd = connection.fd;
  std::string& in = connection.in;
  bool skipping = connection.refusal.has_value();
  if (connection.framing == HttpHead::Body::Length) {
    // Takes no more than the body's share. With 100 left and 30 here, 70 remain; if 90 then come,
    // 70 are taken and 20 stay as the start of the next head.
    size_t take = std::min(connection.bodyLeft, in.size());
    if (!skipping) connection.request.body.append(in, 0, take);
    in.erase(0, take);
    connection.bodyLeft -= take;
    if (connection.bodyLeft > 0) return false;
  } else {
    size_t used = 0;
    // The decoder reports how much it used; what follows the last chunk stays in the input.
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
    Serve(connection, connection.slow);
  }
  return Alive(fd, &connection) && connection.phase == Connection::Phase::Head;
}

void HttpLoop::Serve(Connection& connection, bool slow) {
  if (!slow) {
    HttpRequest request = std::move(connection.request);
    // Moved-from strings hold unspecified contents, so the next request starts from a new object.
    connection.request = HttpRequest{};
    HttpResponse response;
    handler_.Handle(request, response);
    handler_.Answered(request, response);
    Respond(connection, response, !connection.keepAlive || draining_);
    return;
  }
  // Off the loop: the connection waits, out of the epoll set, for its answer to come back.
  connection.phase = Connection::Phase::Handling;
  // Sweep never finds this deadline passed, so a slow handler is not cut off by it.
  connection.deadline = Clock::time_point::max();
  Interest(connection, 0);
  auto request = std::make_shared<HttpRequest>(std::move(connection.request));
  connection.request = HttpRequest{};
  int fd = connection.fd;
  uint64_t generation = connection.generation;
  // The task holds the descriptor and generation, not the connection, which may be closed by the
  // end of the stop grace before the handler returns. The handler runs here on a slow thread,
  // possibly while the loop's thread calls it for others.
  bool posted = slowPool_.Post([this, request, fd, generation] {
    HttpResponse response;
    handler_.Handle(*request, response);
    handler_.Answered(*request, response);
    {
      std::lock_guard lock(mailMutex_);
      completions_.push_back(Completion{fd, generation, std::move(response)});
    }
    Wake();
  });
  if (!posted) return Close(connection);
  // Counting after the post is in time: the answer is taken by TakeMail on this same thread.
  ++handling_;
}

// Ends the connection after the answer, because the rest of the input can no longer be split into
// requests.
void HttpLoop::Refuse(Connection& connection, int status, const std::string& why) {
  HttpResponse response;
  response.status = status;
  response.SetContent(ErrorBody(why), "application/json");
  Respond(connection, response, true);
}

// Builds the whole answer in one buffer and tries to send it at once. On return the connection may
// be writing, back at a head, lingering or freed.
void HttpLoop::Respond(Connection& connection, const HttpResponse& response, bool close) {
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
    // HTTP/1.1 keeps connections by default and 1.0 does not, so a kept 1.0 connection must be
    // told so, while 1.1 only gets the idle time.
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
  connection.deadline = Clock::now() + std::chrono::seconds(options_.bodyTimeoutSeconds);
  Flush(connection);
}

void HttpLoop::Flush(Connection& connection) {
  while (connection.sent < connection.out.size()) {
    ssize_t sent = ::send(connection.fd, connection.out.data() + connection.sent,
                          connection.out.size() - connection.sent, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The sent count marks where to go on when the socket has room; the phase stays Writing.
      Interest(connection, EPOLLOUT);
      return;
    }
    if (sent <= 0) return Close(connection);
    connection.sent += static_cast<size_t>(sent);
  }
  connection.out.clear();
  connection.sent = 0;
  // While stopping, nobody waits for a lingering peer.
  if (connection.closeAfterWrite) return draining_ ? Close(connection) : Linger(connection);
  // An idle connection keeps no large buffers from its last request.
  if (connection.out.capacity() > kKeptBufferBytes) std::string().swap(connection.out);
  // Only an empty input is released, since it may hold the start of the next request.
  if (connection.in.empty() && connection.in.capacity() > kKeptBufferBytes) {
    std::string().swap(connection.in);
  }
  connection.phase = Connection::Phase::Head;
  // From now on a head is timed from its first byte; until then the idle deadline set next
  // applies.
  connection.fresh = false;
  connection.deadline = Clock::now() + std::chrono::seconds(options_.keepAliveSeconds);
  Interest(connection, EPOLLIN);
}

void HttpLoop::Linger(Connection& connection) {
  // Ending only the sending side, then reading what still comes for a moment, lets the peer
  // read the answer instead of meeting a reset for the bytes it sent meanwhile.
  ::shutdown(connection.fd, SHUT_WR);
  connection.phase = Connection::Phase::Lingering;
  connection.in.clear();
  connection.deadline = Clock::now() + kLinger;
  Interest(connection, EPOLLIN);
}

void HttpLoop::Close(Connection& connection) {
  int fd = connection.fd;
  // Reached with a request in hand when the stop grace runs out; its late answer will find no
  // matching connection.
  if (connection.phase == Connection::Phase::Handling) --handling_;
  std::string address = std::move(connection.address);
  ::close(fd);  // leaves the epoll set with it
  // Frees the connection, which is why the address was moved out first. Another thread may get the
  // same descriptor number right after the close, but it arrives as mail, taken only once this
  // slot is empty.
  connections_[static_cast<size_t>(fd)].reset();
  load_.fetch_sub(1, std::memory_order_relaxed);
  closed_(address);
}

void HttpLoop::Sweep(Clock::time_point now) {
  // Closing empties slots without resizing the table, so the walk stays valid.
  for (auto& slot : connections_) {
    if (!slot || slot->deadline > now) continue;
    Connection& connection = *slot;
    switch (connection.phase) {
      case Connection::Phase::Head:
        if (!connection.headStarted) {
          Close(connection);  // idle: nothing was asked
          break;
        }
        // A head that has begun is a request cut short and gets a 408, as a late body does.
        [[fallthrough]];
      case Connection::Phase::Body:
        counts_.timedOut.fetch_add(1, std::memory_order_relaxed);
        Refuse(connection, 408, "the request took too long to arrive");
        break;
      case Connection::Phase::Writing:
        counts_.timedOut.fetch_add(1, std::memory_order_relaxed);
        // No 408 here: part of an answer may be out already, and a second one would corrupt it.
        Close(connection);
        break;
      case Connection::Phase::Lingering:
        Close(connection);
        break;
      case Connection::Phase::Handling:
        break;
    }
  }
}
