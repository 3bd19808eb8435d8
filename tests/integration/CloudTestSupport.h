#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "platform/engine/MainThreadQueue.h"

// A fresh, empty folder under the system's temporary folder, removed at the end of the test.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs the main thread's queue until the condition holds or the time is up (the tests' frame
// loop); true when the condition held.
bool PumpUntil(MainThreadQueue& queue, const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(10));
