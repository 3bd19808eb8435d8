#pragma once

#include <functional>
#include <mutex>
#include <vector>

// Work handed back to the main thread: worker threads (network, disk) post answers here and the
// world runs them between frames, so no manager is touched from another thread.
class MainThreadQueue {
 public:
  // Queues work for the start of the next frame; safe from any thread.
  void Post(std::function<void()> work);
  // Runs everything queued so far (main thread only).
  void Drain();
  // Number of queued items.
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};
