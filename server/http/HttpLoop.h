#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/http/HttpFront.h"
#include "server/http/HttpHeadParser.h"

class ChunkedBody;
class WorkerPool;

// One connection loop of the HTTP front: one thread and one epoll set holding the connections it
// was given. It reads each request, admits or refuses it from its head before any body, runs the
// handler itself (a slow one goes to the slow threads and comes back) and writes the answer, so
// a connection's requests always wake the same thread. Every connection meets deadlines: the
// whole head, the whole body, the answer taken, idle keep-alive.
class HttpLoop {
 public:
  // closed is told the address of each connection the loop ends (for the limits per address).
  HttpLoop(const HttpFrontOptions& options, HttpFrontHandler& handler, WorkerPool& slowPool,
           HttpFront::Counts& counts, std::function<void(const std::string&)> closed);
  ~HttpLoop();
  HttpLoop(const HttpLoop&) = delete;
  HttpLoop& operator=(const HttpLoop&) = delete;

  // Makes the epoll set; false and a message when it cannot.
  bool Open(std::string* error);
  // Starts the loop's thread.
  void Start();
  // Hands the loop a new connection (from any thread).
  void Adopt(int fd, std::string address);
  // Asks the loop to end: the requests being handled answer (for up to a second), every other
  // connection ends at once. Returns at once; Join waits.
  void RequestStop();
  // Waits for the loop's thread.
  void Join();
  // How many connections the loop holds (for spreading new ones).
  int load() const { return load_.load(std::memory_order_relaxed); }

 private:
  using Clock = std::chrono::steady_clock;
  struct Connection;
  struct Completion {
    int fd;
    uint64_t generation;
    HttpResponse response;
  };
  enum class Reading { Open, Ended, Failed };

  void Run();
  void TakeMail();
  void OnEvent(Connection& connection, uint32_t events);
  Reading ReadInto(Connection& connection);
  void Advance(Connection& connection);
  bool TakeHead(Connection& connection);
  bool TakeBody(Connection& connection);
  void Serve(Connection& connection, bool slow);
  void Refuse(Connection& connection, int status, const std::string& why);
  void Respond(Connection& connection, const HttpResponse& response, bool close);
  void Flush(Connection& connection);
  void Linger(Connection& connection);
  void Close(Connection& connection);
  bool Alive(int fd, const Connection* connection) const;
  void Interest(Connection& connection, uint32_t events);
  void Wake();
  void Sweep(Clock::time_point now);

  const HttpFrontOptions& options_;
  HttpFrontHandler& handler_;
  WorkerPool& slowPool_;
  HttpFront::Counts& counts_;
  std::function<void(const std::string&)> closed_;
  HttpHeadLimits limits_;
  int epollFd_ = -1, wakeFd_ = -1;
  std::vector<std::unique_ptr<Connection>> connections_;  // by file descriptor
  std::atomic<int> load_{0};
  uint64_t nextGeneration_ = 1;
  int handling_ = 0;  // connections whose request is on the slow threads
  bool draining_ = false;
  Clock::time_point drainUntil_;
  std::array<char, 64 << 10> readBuffer_{};
  // What other threads hand the loop: new connections, slow answers, the stop.
  std::mutex mailMutex_;
  std::vector<std::pair<int, std::string>> adopted_;
  std::vector<Completion> completions_;
  std::atomic<bool> stopRequested_{false};
  std::thread thread_;
};
