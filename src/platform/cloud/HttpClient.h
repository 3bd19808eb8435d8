#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The answer of one HTTP request; status 0 means the server could not be reached or did not
// answer in time.
struct HttpReply {
  int status = 0;
  std::string body;
  std::string etag;
  std::string error;      // why there is no answer
  bool timedOut = false;  // the request was cut off at its deadline
  bool reached() const { return status > 0; }
};

// A keep-alive HTTP connection to one server, with no-delay sockets. Every request has a
// deadline for the whole exchange, kept by a watchdog thread that cuts the connection off, so a
// server that stays silent or trickles its answer byte by byte never holds the caller longer.
// Send is used by one worker thread; CloseBy may be called from any thread. Keeps the HTTP
// library out of the game's headers.
class HttpClient {
 public:
  using Clock = std::chrono::steady_clock;
  using Headers = std::vector<std::pair<std::string, std::string>>;
  // The longest a request may take unless its caller gives a deadline of its own.
  static constexpr std::chrono::seconds kRequestTime{10};
  // The longest a connection may take to open.
  static constexpr std::chrono::seconds kConnectTime{2};
  // The longest answer kept (a stored document is at most 1 MB).
  static constexpr size_t kLongestAnswer = size_t{4} << 20;

  // A client of "http://host:port" whose requests take at most requestTime.
  explicit HttpClient(const std::string& baseUrl,
                      std::chrono::milliseconds requestTime = kRequestTime);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Sends one request and waits for its answer, at most the client's request time.
  HttpReply Send(const std::string& method, const std::string& path, const std::string& body = "",
                 const Headers& headers = {});
  // Sends one request and waits for its answer until the deadline at the latest.
  HttpReply SendBy(Clock::time_point deadline, const std::string& method, const std::string& path,
                   const std::string& body, const Headers& headers);
  // From now on no request runs past the given moment: the one in flight is cut off then, and
  // later ones fail at once after it (the game is closing).
  void CloseBy(Clock::time_point moment);

 private:
  struct Impl;
  std::chrono::milliseconds requestTime_;
  std::unique_ptr<Impl> impl_;
};
