#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"

class HttpLoop;
class WorkerPool;

// How the front listens and what it holds.
struct HttpFrontOptions {
  std::string host = "127.0.0.1";
  int port = 8080;              // 0 picks a free port
  int threads = 8;              // connection loops: each reads, answers and runs handlers
  int slowThreads = 4;          // run the slow requests (password hashes) off the loops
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
  // What becomes of a request once its head is in.
  struct Admission {
    std::optional<HttpResponse> refusal;  // answered instead (its body is then skipped)
    bool slow = false;                    // handled on the slow threads, off the loop
  };

  virtual ~HttpFrontHandler() = default;
  // Once a head is in, before any of its body. May fill request.params.
  virtual Admission Admit(HttpRequest& request) = 0;
  // With the whole request.
  virtual void Handle(HttpRequest& request, HttpResponse& response) = 0;
  // After each answer (for metrics and logs).
  virtual void Answered(const HttpRequest& request, const HttpResponse& response) = 0;
};

// The HTTP/1.1 front: a listener whose connections are spread over a few connection loops
// (HttpLoop: one thread and one epoll set each), where every connection, however idle or slow,
// waits without a thread of its own. Each address holds at most so many connections and the
// server at most so many in all; a connection over a limit is closed at once. A stop lets the
// requests being handled answer and closes every connection.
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
  // Starts the loops, the slow threads and the acceptor.
  void Start();
  // Lets the requests being handled answer (for up to a second), closes every connection and
  // joins the threads.
  void Stop();
  // The figures so far.
  const Counts& counts() const { return counts_; }

 private:
  void AcceptLoop();
  void Accept();
  void Closed(const std::string& address);

  HttpFrontOptions options_;
  HttpFrontHandler& handler_;
  int listenFd_ = -1, epollFd_ = -1, wakeFd_ = -1, spareFd_ = -1;
  int port_ = 0;
  std::unique_ptr<WorkerPool> slowPool_;
  std::vector<std::unique_ptr<HttpLoop>> loops_;
  std::mutex countsMutex_;  // perAddress_ and open_, counted by the acceptor, freed by the loops
  std::unordered_map<std::string, int> perAddress_;
  int open_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  Counts counts_;
};
