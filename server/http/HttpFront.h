#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/http/HttpHeadParser.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"

class ChunkedBody;

// How the front listens and what it holds.
struct HttpFrontOptions {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0 picks a free port
  int threads = 16;
  int keepAliveSeconds = 5;     // an idle kept-alive connection waits this long for a request
  int headTimeoutSeconds = 10;  // a whole head arrives within this
  int bodyTimeoutSeconds = 30;  // a whole body arrives, and an answer is taken, within this
  size_t maxBodyBytes = 1 << 20;
  size_t maxHeadBytes = 16 << 10;
  int maxConnections = 20'000;
  int connectionsPerAddress = 256;
};

// What the front asks of the service above it.
class HttpFrontHandler {
 public:
  virtual ~HttpFrontHandler() = default;
  // Once a head is in, before any of its body: nullopt lets the request through, a response
  // refuses it (the body is then skipped). May fill request.params.
  virtual std::optional<HttpResponse> Admit(HttpRequest& request) = 0;
  // On one of the front's threads, with the whole request.
  virtual void Handle(HttpRequest& request, HttpResponse& response) = 0;
  // After each answer (for metrics and logs).
  virtual void Answered(const HttpRequest& request, const HttpResponse& response) = 0;
};

// The HTTP/1.1 front. Every connection, however idle or slow, sits in one epoll set without a
// thread of its own; a fixed set of threads wait on that set, and the thread that takes a
// connection's event (one at a time: one-shot events) reads it, runs the handler and answers,
// so a request costs one wake-up, and a slow handler holds one thread, never the others'
// connections. Each connection meets deadlines (the whole head, the whole body, the answer
// taken, idle keep-alive); each address holds at most so many connections and the server at
// most so many in all; a head is admitted or refused before its body is read. A stop lets the
// handlers running finish and answer, and closes every connection.
class HttpFront {
 public:
  // Figures for the metrics page.
  struct Counts {
    std::atomic<int64_t> open{0};
    std::atomic<uint64_t> refused{0};   // connections closed at once: over a limit
    std::atomic<uint64_t> timedOut{0};  // connections closed past a deadline
  };

  HttpFront(HttpFrontOptions options, HttpFrontHandler& handler);
  ~HttpFront();
  HttpFront(const HttpFront&) = delete;
  HttpFront& operator=(const HttpFront&) = delete;

  // Binds and listens; false and a message when it cannot.
  bool Bind(std::string* error);
  // The bound port.
  int port() const { return port_; }
  // Starts the threads.
  void Start();
  // Lets the running handlers answer, closes every connection and joins the threads.
  void Stop();
  // The figures so far.
  const Counts& counts() const { return counts_; }

 private:
  using Clock = std::chrono::steady_clock;
  struct Connection;
  enum class Reading { Open, Ended, Failed };

  void Loop();
  void SweepLoop();
  void Accept();
  std::shared_ptr<Connection> Find(uint64_t key);
  void OnEvent(Connection& connection, uint32_t events);
  Reading ReadInto(Connection& connection);
  void Advance(Connection& connection);
  bool TakeHead(Connection& connection);
  bool TakeBody(Connection& connection);
  void Serve(Connection& connection);
  void Refuse(Connection& connection, int status, const std::string& why);
  void Respond(Connection& connection, const HttpResponse& response, bool close);
  void Flush(Connection& connection);
  void Linger(Connection& connection);
  void Close(Connection& connection);
  void Arm(Connection& connection, uint32_t events);
  void SetDeadline(Connection& connection, Clock::duration after);
  void Sweep(Clock::time_point now);

  HttpFrontOptions options_;
  HttpFrontHandler& handler_;
  HttpHeadLimits limits_;
  int listenFd_ = -1, epollFd_ = -1, wakeFd_ = -1, spareFd_ = -1;
  int port_ = 0;
  // The connections by file descriptor, the count per address and in all (under tableMutex_;
  // a connection's own mutex, when both are taken, is taken first).
  std::mutex tableMutex_;
  std::vector<std::shared_ptr<Connection>> connections_;
  std::unordered_map<std::string, int> perAddress_;
  int open_ = 0;
  uint32_t nextGeneration_ = 1;
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> threads_;
  std::thread sweeper_;
  std::mutex sweepMutex_;
  std::condition_variable sweepWake_;
  Counts counts_;
};
