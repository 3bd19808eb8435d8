#pragma once

#include <chrono>
#include <mutex>
#include <thread>

// The lock of the single writing connection. Writes hold it for tens of microseconds, less
// than putting a waiting thread to sleep and waking it costs, so a waiter first retries for a
// short while (about 100 microseconds) before it sleeps.
class WriterLock {
 public:
  void lock() {
    auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(100);
    while (!mutex_.try_lock()) {
      if (std::chrono::steady_clock::now() > until) {
        mutex_.lock();
        return;
      }
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#else
      std::this_thread::yield();
#endif
    }
  }
  void unlock() {
    mutex_.unlock();
  }

 private:
  std::mutex mutex_;
};
