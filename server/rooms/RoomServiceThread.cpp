/*
 * Drives a room server's poll loop on one background thread: Start opens the listeners on the
 * caller's thread, and the new thread then polls until Stop clears the flag and joins it.
 */
#include "server/rooms/RoomServiceThread.h"

#include <pthread.h>
#include <time.h>

RoomServiceThread::RoomServiceThread(RoomServerConfig config,
                                     std::shared_ptr<TokenVerifier> verifier,
                                     RoomServer::Clock clock)
    : server_(config, std::move(verifier), std::move(clock)),
      pollMilliseconds_(config.pollMilliseconds) {}

RoomServiceThread::~RoomServiceThread() {
  Stop();
}

bool RoomServiceThread::Start() {
  if (running_) return true;
  if (!server_.Start()) return false;
  running_ = true;
  thread_ = std::thread([this] {
    while (running_) server_.Poll(pollMilliseconds_);
    // Shut down here, after the last Poll, so the server is never polled and shut down at once.
    server_.Shutdown();
  });
  return true;
}

void RoomServiceThread::Stop() {
  if (!running_) return;
  running_ = false;
  // The flag is cleared first, so the loop, woken from a long poll, sees it and ends.
  server_.Wake();
  thread_.join();
}

double RoomServiceThread::CpuSeconds() const {
  // Before Start and after Stop there is no thread to ask, so the answer is 0.
  if (!thread_.joinable()) return 0.0;
  clockid_t clock;
  if (pthread_getcpuclockid(const_cast<std::thread&>(thread_).native_handle(), &clock) != 0) {
    return 0.0;
  }
  timespec spent{};
  clock_gettime(clock, &spent);
  return static_cast<double>(spent.tv_sec) + static_cast<double>(spent.tv_nsec) * 1e-9;
}
