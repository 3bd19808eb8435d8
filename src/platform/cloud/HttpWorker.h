#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/cloud/HttpClient.h"

class MainThreadQueue;

// One worker thread that runs HTTP jobs in the order they were queued (so a later upload always
// lands after an earlier one) and hands answers back to the main thread. Answers posted after
// the worker is destroyed are dropped, never run.
class HttpWorker {
 public:
  // The longest the queued jobs may still take once the worker is told to stop (the game is
  // closing): the last save is among them, and the game must end soon even if the server does
  // not answer.
  static constexpr std::chrono::milliseconds kClosingTime{1200};

  // Requests take at most requestTime each.
  HttpWorker(const std::string& baseUrl, MainThreadQueue& mainThread,
             std::chrono::milliseconds requestTime = HttpClient::kRequestTime);
  // Finishes the queued jobs within kClosingTime (requests still running then are cut off and
  // later ones fail at once), then stops.
  ~HttpWorker();
  HttpWorker(const HttpWorker&) = delete;
  HttpWorker& operator=(const HttpWorker&) = delete;

  // Queues a job for the worker thread.
  void Run(std::function<void(HttpClient&)> job);
  // Hands work to the main thread (from the worker).
  void Deliver(std::function<void()> work);
  // The server's address.
  const std::string& baseUrl() const { return baseUrl_; }

 private:
  void Loop();

  std::string baseUrl_;
  MainThreadQueue& mainThread_;
  std::shared_ptr<std::atomic<bool>> alive_;
  HttpClient client_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void(HttpClient&)>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};
