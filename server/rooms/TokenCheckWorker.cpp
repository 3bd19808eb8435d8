#include "server/rooms/TokenCheckWorker.h"

#include <exception>

#include "common/Log.h"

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

void TokenCheckWorker::Submit(uint64_t session, std::string token) {
  {
    std::lock_guard lock(mutex_);
    queue_.emplace_back(session, std::move(token));
  }
  ready_.notify_one();
}

void TokenCheckWorker::TakeAnswers(std::vector<Answer>& out) {
  std::lock_guard lock(mutex_);
  for (Answer& answer : answers_) out.push_back(std::move(answer));
  answers_.clear();
}

void TokenCheckWorker::Run() {
  for (;;) {
    std::pair<uint64_t, std::string> job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    Answer answer{job.first, std::nullopt};
    try {
      if (verifier_) answer.userId = verifier_->VerifyToken(job.second);
    } catch (const std::exception& e) {
      Log::Warning(std::string("Room token check failed: ") + e.what());
    }
    if (answer.userId && answer.userId->empty()) answer.userId.reset();
    {
      std::lock_guard lock(mutex_);
      answers_.push_back(std::move(answer));
    }
    if (wake_) wake_();
  }
}
