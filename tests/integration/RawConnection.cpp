/*
 * Talks HTTP/1.1 to a local server over a plain blocking socket, and builds the request text to
 * send. An fd_ of -1 means closed, and sending, reading and waiting for the end all test it. Read
 * collects bytes in buffered_ until a whole answer is there, and leaves what follows it for the
 * next call. Waits are bounded by a deadline fixed on entry, with poll given only the time left. A
 * separate helper raises the open file limit.
 */
#include "RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until end, at least 0.
int Left(Clock::time_point end) {
  // The cast drops fractions, so with 0.9 ms left this gives 0 and poll only checks without
  // waiting.
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

RawConnection::RawConnection(int port, const std::string& from) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  // The port is picked at connect time, so thousands of connections from one address do not
  // run out of ports to bind.
  ::setsockopt(fd_, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &one, sizeof one);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
  // bind comes before connect because it sets the source address the server sees. If either fails,
  // fd_ goes back to -1 and ok() is false.
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    Close();
  }
}

RawConnection::~RawConnection() {
  Close();
}

void RawConnection::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Makes a second Close harmless, such as the destructor's. buffered_ is kept, so a complete
  // answer already received can still be read.
  fd_ = -1;
}

bool RawConnection::Send(std::string_view bytes) {
  while (fd_ >= 0 && !bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE that
    // would end the process. send may take only part of the bytes, hence the loop.
    ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return fd_ >= 0;
}

RawConnection::Response RawConnection::Read(std::chrono::milliseconds limit) {
  Response response;
  auto end = Clock::now() + limit;
  size_t headEnd = std::string::npos;
  size_t length = 0;
  for (;;) {
    if (headEnd == std::string::npos) {
      headEnd = buffered_.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        response.head = buffered_.substr(0, headEnd + 2);
        // "HTTP/1.1 " is 9 characters, so the number starts at offset 9.
        response.status = std::atoi(response.head.c_str() + 9);
        std::string lower = response.head;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The leading line break ties the match to the start of a header line. The pattern is 17
        // characters long, and without a match length stays 0.
        size_t at = lower.find("\r\ncontent-length:");
        if (at != std::string::npos) length = std::strtoul(lower.c_str() + at + 17, nullptr, 10);
        headEnd += 4;
      }
    }
    if (headEnd != std::string::npos && buffered_.size() >= headEnd + length) {
      response.body = buffered_.substr(headEnd, length);
      buffered_.erase(0, headEnd + length);
      // An interim 100 Continue is skipped; the final answer follows.
      if (response.status == 100) return Read(std::chrono::milliseconds(Left(end)));
      return response;
    }
    if (fd_ < 0) return Response{};
    pollfd waiting{fd_, POLLIN, 0};
    if (::poll(&waiting, 1, Left(end)) <= 0) return Response{};
    char chunk[16384];
    ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
    if (got <= 0) {
      // The next pass sees fd_ at -1 and returns status 0, so a cut-off answer is never handed out
      // as whole.
      Close();
      continue;
    }
    buffered_.append(chunk, static_cast<size_t>(got));
  }
}

RawConnection::Response RawConnection::Exchange(std::string_view request,
                                                std::chrono::milliseconds limit) {
  if (!Send(request)) return Response{};
  return Read(limit);
}

bool RawConnection::ClosedWithin(std::chrono::milliseconds limit) {
  auto end = Clock::now() + limit;
  while (fd_ >= 0) {
    pollfd waiting{fd_, POLLIN, 0};
    if (::poll(&waiting, 1, Left(end)) <= 0) return false;
    char chunk[4096];
    ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
    if (got <= 0) {
      Close();
      return true;
    }
  }
  return true;
}

std::string RawRequest(std::string_view method, std::string_view path, std::string_view headers,
                       std::string_view body) {
  std::string text = std::string(method) + " " + std::string(path) +
                     " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + std::string(headers);
  // A POST, PUT or PATCH with an empty body still states "Content-Length: 0"; a GET gets the
  // header only when it has a body.
  if (!body.empty() || method == "POST" || method == "PUT" || method == "PATCH") {
    text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  }
  return text + "\r\n" + std::string(body);
}

rlim_t RaiseOpenFileLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ::getrlimit(RLIMIT_NOFILE, &limit);
  }
  // Read back after the attempt, so a refused raise reports the old limit.
  return limit.rlim_cur;
}
