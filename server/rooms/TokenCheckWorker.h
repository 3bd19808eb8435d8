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
#include <unordered_map>
#include <vector>

#include "server/rooms/TokenVerifier.h"

// Runs token checks on a thread of their own so a slow check never stalls the rooms. The
// network thread submits checks and collects the answers on its next turn. Checks wait in one
// line per network address and the lines take turns, so a crowd of made-up tokens from a few
// addresses delays a player from another address by one check per address at most; the check of
// a connection that has gone meanwhile is taken out of its line.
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

  // Queues a token check for a session connected from the network address.
  void Submit(uint64_t session, uint32_t address, std::string token);
  // Takes a session's check out of its line when it has not started (its answer, if it has,
  // still comes and is to be ignored).
  void Cancel(uint64_t session);
  // Moves the answers ready so far into out.
  void TakeAnswers(std::vector<Answer>& out);

 private:
  struct Job {
    uint64_t session = 0;
    std::string token;
  };
  void Run();

  std::shared_ptr<TokenVerifier> verifier_;
  std::function<void()> wake_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::unordered_map<uint32_t, std::deque<Job>> lines_;  // by network address
  std::deque<uint32_t> turns_;  // the addresses with a check waiting, in the order they go next
  std::unordered_map<uint64_t, uint32_t> waiting_;  // session -> address of its line
  std::vector<Answer> answers_;
  bool stopping_ = false;
  std::thread thread_;
};
