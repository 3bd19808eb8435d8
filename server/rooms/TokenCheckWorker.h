#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/rooms/TokenVerifier.h"

// Runs token checks on a thread of their own so a slow check never stalls the rooms. The
// network thread submits checks and collects the answers on its next turn.
class TokenCheckWorker {
 public:
  struct Answer {
    uint64_t session = 0;
    std::optional<std::string> userId;
  };
  // wake is called (from the worker) whenever an answer is ready.
  TokenCheckWorker(std::shared_ptr<TokenVerifier> verifier, std::function<void()> wake);
  ~TokenCheckWorker();
  TokenCheckWorker(const TokenCheckWorker&) = delete;
  TokenCheckWorker& operator=(const TokenCheckWorker&) = delete;

  // Queues a token check for a session.
  void Submit(uint64_t session, std::string token);
  // Moves the answers ready so far into out.
  void TakeAnswers(std::vector<Answer>& out);

 private:
  void Run();

  std::shared_ptr<TokenVerifier> verifier_;
  std::function<void()> wake_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::pair<uint64_t, std::string>> queue_;
  std::vector<Answer> answers_;
  bool stopping_ = false;
  std::thread thread_;
};
