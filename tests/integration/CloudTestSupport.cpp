/*
 * Gives tests a throwaway folder, named by process id and a random number, and a loop that drains
 * the main thread's queue while they wait.
 */
#include "CloudTestSupport.h"

#include <unistd.h>

#include <random>

TemporaryFolder::TemporaryFolder() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("tabletide-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TemporaryFolder::~TemporaryFolder() {
  // The error_code overload reports a failed removal instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

bool PumpUntil(MainThreadQueue& queue, const std::function<bool()>& condition,
               std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    queue.Drain();
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Catches work queued during the last sleep.
  queue.Drain();
  return condition();
}
