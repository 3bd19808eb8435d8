/*
 * Sends each log line to the installed sink or, when there is none, to standard error. One mutex
 * covers the sink, the minimum level and the appending of lines by LogCapture, whose constructor
 * installs a sink and whose destructor removes it.
 */
#include "common/Log.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
Log::Level& MinimumLevel() {
  static Log::Level level = Log::Level::Info;
  return level;
}

void Write(Log::Level level, std::string_view line) {
  // Held while the sink runs, so a sink must not log or call SetSink: the mutex is not recursive.
  std::lock_guard lock(LogMutex());
  if (CurrentSink()) {
    CurrentSink()(level, line);
    return;
  }
  // Reached only without a sink, so a sink receives lines of every level.
  if (level < MinimumLevel()) return;
  const char* prefix = level == Log::Level::Error     ? "error: "
                       : level == Log::Level::Warning ? "warning: "
                                                      : "";
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}
}  // namespace

void Log::Info(std::string_view line) {
  Write(Level::Info, line);
}
void Log::Warning(std::string_view line) {
  Write(Level::Warning, line);
}
void Log::Error(std::string_view line) {
  Write(Level::Error, line);
}

void Log::SetSink(Sink sink) {
  std::lock_guard lock(LogMutex());
  CurrentSink() = std::move(sink);
}

void Log::SetMinimumLevel(Level level) {
  std::lock_guard lock(LogMutex());
  MinimumLevel() = level;
}

LogCapture::LogCapture() {
  Log::SetSink([this](Log::Level, std::string_view line) { lines_.emplace_back(line); });
}

// Restores standard error, not a sink that was installed before the capture.
LogCapture::~LogCapture() {
  Log::SetSink({});
}

std::vector<std::string> LogCapture::Snapshot() const {
  std::lock_guard lock(LogMutex());
  return lines_;
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(LogMutex());
  for (const auto& line : lines_)
    if (line.find(text) != std::string::npos) return true;
  return false;
}
