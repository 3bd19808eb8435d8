#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The answer of one HTTP request; status 0 means the server could not be reached.
struct HttpReply {
  int status = 0;
  std::string body;
  std::string etag;
  std::string error;  // why the server could not be reached
  bool reached() const { return status > 0; }
};

// A keep-alive HTTP connection to one server, with no-delay sockets and short timeouts. Not
// thread-safe: one worker thread uses it. Keeps the HTTP library out of the game's headers.
class HttpClient {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;
  // A client of "http://host:port".
  explicit HttpClient(const std::string& baseUrl);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Sends one request and waits for its answer.
  HttpReply Send(const std::string& method, const std::string& path, const std::string& body = "",
                 const Headers& headers = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
