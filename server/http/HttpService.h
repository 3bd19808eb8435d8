#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "server/http/HttpFront.h"
#include "server/http/HttpRouter.h"
#include "server/http/RateLimiter.h"

class Metrics;

// How the HTTP side listens and what it lets through.
struct HttpOptions {
  std::string host = "127.0.0.1";
  int port = 8080;      // 0 picks a free port
  int threads = 8;      // connection loops, which run the handlers; connections hold none
  int slowThreads = 4;  // run the slow routes' handlers (password hashes)
  int keepAliveSeconds = 5;
  int headTimeoutSeconds = 10;
  int bodyTimeoutSeconds = 30;
  int maxConnections = 20'000;
  int connectionsPerAddress = 256;
  size_t maxBodyBytes = 1 << 20;
  double tokenRate = 50, tokenBurst = 200;       // requests a second per bearer token
  double addressRate = 200, addressBurst = 400;  // requests a second per remote address
  bool logRequests = false;
};

// The server's HTTP service: the event-driven front, the routes, the body limit (413), the rate
// limits per token and per address (429, decided from the head before any handler runs or any
// body is read), /healthz, /metrics, request metrics and plain log lines. Modules add their
// routes before Start.
class HttpService : private HttpFrontHandler {
 public:
  HttpService(HttpOptions options, Metrics& metrics);
  ~HttpService() override;
  HttpService(const HttpService&) = delete;
  HttpService& operator=(const HttpService&) = delete;

  // Adds a route for GET (and HEAD) requests; see HttpRouter for the patterns.
  void Get(std::string_view pattern, HttpHandler handler);
  // Adds a route for POST requests, with a limit of its own when given (asked after the
  // service's own limits) and a slow handler run off the connection loops.
  void Post(std::string_view pattern, HttpHandler handler, HttpRouteOptions options = {});
  // Adds a route for PUT requests.
  void Put(std::string_view pattern, HttpHandler handler);
  // Adds a route for PATCH requests.
  void Patch(std::string_view pattern, HttpHandler handler);
  // Adds a route for DELETE requests.
  void Delete(std::string_view pattern, HttpHandler handler);
  // Sets what /healthz asks before it answers 200.
  void SetHealthCheck(std::function<bool()> check) { healthCheck_ = std::move(check); }
  // Binds the address; false and a message when it cannot.
  bool Bind(std::string* error);
  // The bound port.
  int port() const { return front_.port(); }
  // Starts answering.
  void Start();
  // Answers what is being handled, then stops.
  void Stop();

 private:
  static constexpr std::array<std::string_view, 7> kMethods = {"GET",   "HEAD",   "POST",   "PUT",
                                                               "PATCH", "DELETE", "OPTIONS"};

  Admission Admit(HttpRequest& request) override;
  void Handle(HttpRequest& request, HttpResponse& response) override;
  void Answered(const HttpRequest& request, const HttpResponse& response) override;
  std::atomic<uint64_t>& RequestCounter(std::string_view method, int status);

  HttpOptions options_;
  Metrics& metrics_;
  HttpRouter router_;
  RateLimiter tokenLimiter_;
  RateLimiter addressLimiter_;
  std::function<bool()> healthCheck_;
  std::atomic<uint64_t>& limited_;
  // The requests counter of each method (the ones spoken, then "other") and status class.
  std::array<std::array<std::atomic<std::atomic<uint64_t>*>, 5>, kMethods.size() + 1>
      requestCounters_{};
  HttpFront front_;
};
