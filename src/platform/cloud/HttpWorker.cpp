/*
 * Runs queued HTTP jobs one at a time on a single thread and posts their results to the main
 * thread. Run and Loop share the job queue under mutex_, and wake_ tells Loop of a new job or of
 * the stop. Each posted answer holds its own share of the alive flag, so it can still check it
 * after the worker is gone.
 */
#include "platform/cloud/HttpWorker.h"

#include "common/Log.h"
#include "platform/engine/MainThreadQueue.h"

HttpWorker::HttpWorker(const std::string& baseUrl, MainThreadQueue& mainThread,
                       std::chrono::milliseconds requestTime)
    : baseUrl_(baseUrl),
      mainThread_(mainThread),
      alive_(std::make_shared<std::atomic<bool>>(true)),
      client_(baseUrl, requestTime),
      thread_([this] { Loop(); }) {}

// The join waits until Loop has emptied the queue, so the closing time is set on the client first
// to bound that wait.
HttpWorker::~HttpWorker() {
  alive_->store(false);
  client_.CloseBy(HttpClient::Clock::now() + kClosingTime);
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void HttpWorker::Run(std::function<void(HttpClient&)> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void HttpWorker::Deliver(std::function<void()> work) {
  if (!alive_->load()) return;
  mainThread_.Post([alive = alive_, work = std::move(work)] {
    if (alive->load()) work();
  });
}

void HttpWorker::Loop() {
  HttpClient& client = client_;
  for (;;) {
    std::function<void(HttpClient&)> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // The stop flag only ends the wait; jobs still queued are run before the thread returns.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // An exception leaving the thread function would end the program, so it is logged and the next
    // job runs.
    try {
      job(client);
    } catch (const std::exception& e) {
      Log::Error(std::string("cloud: a request failed: ") + e.what());
    }
  }
}
