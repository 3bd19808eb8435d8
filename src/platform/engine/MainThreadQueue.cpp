/*
 * Hands work between threads through one mutex-guarded list.
 */
#include "platform/engine/MainThreadQueue.h"

void MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> ready;
  {
    // The lock covers only the swap, so running work can call Post without deadlock; that work
    // waits for the next drain.
    std::lock_guard lock(mutex_);
    ready.swap(queue_);
  }
  for (auto& work : ready) work();
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}
