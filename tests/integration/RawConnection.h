#pragma once

#include <sys/resource.h>

#include <chrono>
#include <string>
#include <string_view>

// One TCP connection to the server made by hand from a chosen loopback address, for what a
// normal client never does: a head sent a line at a time, a made-up method, a body on a GET,
// thousands of connections held open by one process.
class RawConnection {
 public:
  // One answer read off the connection; status 0 when none came.
  struct Response {
    int status = 0;
    std::string head;
    std::string body;
  };

  // Connects to 127.0.0.1:port from the address `from` (any of 127.0.0.0/8); check ok().
  RawConnection(int port, const std::string& from = "127.0.0.1");
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  // True while the connection is open on this side.
  bool ok() const { return fd_ >= 0; }
  // Sends bytes; false when the connection is gone.
  bool Send(std::string_view bytes);
  // Reads one whole answer (the head and a Content-Length body) within the time.
  Response Read(std::chrono::milliseconds limit);
  // Sends a request and reads its answer.
  Response Exchange(std::string_view request,
                    std::chrono::milliseconds limit = std::chrono::seconds(5));
  // True when the server ends the connection (end of stream or reset) within the time; bytes
  // it sends first are skipped.
  bool ClosedWithin(std::chrono::milliseconds limit);
  // Closes this side.
  void Close();

 private:
  int fd_ = -1;
  std::string buffered_;
};

// A request made of a method, a path, headers (each "Name: value") and a body, as text.
std::string RawRequest(std::string_view method, std::string_view path,
                       std::string_view headers = "", std::string_view body = "");

// Raises this process's soft limit of open files to its hard limit; the limit now in force.
rlim_t RaiseOpenFileLimit();
