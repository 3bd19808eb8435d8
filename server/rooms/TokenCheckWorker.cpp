/*
 * Checks tokens one at a time on a worker thread. Submit queues a check under its address, Run
 * takes the next address in turn and verifies without the lock, and TakeAnswers collects the
 * results. The mutex guards the queues, the answers and the stop flag.
 */
#include "server/rooms/TokenCheckWorker.h"

#include <algorithm>
#include <exception>

#include "common/Log.h"

// The thread is the last member, so the queues and the lock exist before Run uses them.
TokenCheckWorker::TokenCheckWorker(std::shared_ptr<TokenVerifier> verifier,
                                   std::function<void()> wake)
    : verifier_(std::move(verifier)), wake_(std::move(wake)), thread_([this] { Run(); }) {}

TokenCheckWorker::~TokenCheckWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  thread_.join();
}

void TokenCheckWorker::Submit(uint64_t session, uint32_t address, std::string token) {
  {
    std::lock_guard lock(mutex_);
    std::deque<Job>& line = lines_[address];
    // An address stands in the turns once, exactly while its line has checks; a second entry would
    // give it extra turns.
    if (line.empty()) turns_.push_back(address);
    line.push_back({session, std::move(token)});
    waiting_[session] = address;
  }
  ready_.notify_one();
}

void TokenCheckWorker::Cancel(uint64_t session) {
  std::lock_guard lock(mutex_);
  auto it = waiting_.find(session);
  // Run has already taken this check, or there never was one.
  if (it == waiting_.end()) return;
  uint32_t address = it->second;
  waiting_.erase(it);
  auto line = lines_.find(address);
  if (line == lines_.end()) return;
  std::deque<Job>& jobs = line->second;
  jobs.erase(std::remove_if(jobs.begin(), jobs.end(),
                            [&](const Job& job) { return job.session == session; }),
             jobs.end());
  if (jobs.empty()) {
    lines_.erase(line);
    turns_.erase(std::remove(turns_.begin(), turns_.end(), address), turns_.end());
  }
}

void TokenCheckWorker::TakeAnswers(std::vector<Answer>& out) {
  std::lock_guard lock(mutex_);
  for (Answer& answer : answers_) out.push_back(std::move(answer));
  answers_.clear();
}

void TokenCheckWorker::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return stopping_ || !turns_.empty(); });
      // Checks still queued at this point are dropped without an answer.
      if (stopping_) return;
      // The address whose turn it is gives its oldest check, then goes to the back.
      uint32_t address = turns_.front();
      // With a1 and a2 waiting for A and b1 for B, the order is a1, b1, a2.
      turns_.pop_front();
      std::deque<Job>& line = lines_[address];
      job = std::move(line.front());
      line.pop_front();
      if (line.empty())
        lines_.erase(address);
      else
        turns_.push_back(address);
      waiting_.erase(job.session);
    }
    Answer answer{job.session, std::nullopt};
    try {
      // Without a verifier, or when it throws, the answer carries no user id but is still
      // delivered.
      if (verifier_) answer.userId = verifier_->VerifyToken(job.token);
    } catch (const std::exception& e) {
      Log::Warning(std::string("Room token check failed: ") + e.what());
    }
    if (answer.userId && answer.userId->empty()) answer.userId.reset();
    {
      std::lock_guard lock(mutex_);
      answers_.push_back(std::move(answer));
    }
    // Called after the answer is stored and the lock released, so the woken thread finds it and
    // can take the lock.
    if (wake_) wake_();
  }
}
