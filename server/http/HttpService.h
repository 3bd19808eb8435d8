#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "server/http/RateLimiter.h"

class Metrics;

// How the HTTP side listens and what it lets through.
struct HttpOptions {
  std::string host = "127.0.0.1";
  int port = 8080;    // 0 picks a free port
  int threads = 256;  // each keep-alive connection holds one while it is open
  int keepAliveSeconds = 5;
  size_t maxBodyBytes = 1 << 20;
  double tokenRate = 50, tokenBurst = 200;       // requests a second per bearer token
  double addressRate = 200, addressBurst = 400;  // requests a second per remote address
  bool logRequests = false;
};

// The server's HTTP front: cpp-httplib with no-delay sockets and long keep-alive, the body
// limit (413), rate limits per token and per address (429), /healthz, /metrics, request
// metrics and plain log lines. Modules add their routes to server() before Start.
class HttpService {
 public:
  HttpService(HttpOptions options, Metrics& metrics);
  ~HttpService();
  HttpService(const HttpService&) = delete;
  HttpService& operator=(const HttpService&) = delete;

  // The router, for modules' routes.
  httplib::Server& server() { return server_; }
  // True (after answering 429) when the rate limits refused the request being handled. Requests
  // without a body are refused before routing; handlers of requests with one call this first.
  static bool RefusedByLimits(httplib::Response& response);
  // Sets what /healthz asks before it answers 200.
  void SetHealthCheck(std::function<bool()> check) { healthCheck_ = std::move(check); }
  // Binds the address; false and a message when it cannot.
  bool Bind(std::string* error);
  // The bound port.
  int port() const { return port_; }
  // Starts answering on a thread of its own.
  void Start();
  // Stops answering and waits for the listener to end.
  void Stop();

 private:
  void InstallHandlers();

  HttpOptions options_;
  Metrics& metrics_;
  httplib::Server server_;
  RateLimiter tokenLimiter_;
  RateLimiter addressLimiter_;
  std::function<bool()> healthCheck_;
  std::thread listener_;
  int port_ = 0;
};
