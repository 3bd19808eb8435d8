#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The game's log: plain text lines. Lines go to standard error unless a sink takes them.
class Log {
 public:
  enum class Level { Info, Warning, Error };
  using Sink = std::function<void(Level, std::string_view)>;

  // Logs an ordinary line.
  static void Info(std::string_view line);
  // Logs something that went wrong but was handled.
  static void Warning(std::string_view line);
  // Logs a failure.
  static void Error(std::string_view line);
  // Sends lines to a sink instead of standard error; an empty sink restores the default.
  static void SetSink(Sink sink);
  // Hides lines below a level on standard error.
  static void SetMinimumLevel(Level level);
};

// Collects every log line while it lives; for tests that check what was logged.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The lines logged so far, oldest first.
  const std::vector<std::string>& lines() const { return lines_; }
  // A copy of the lines logged so far, safe while other threads log.
  std::vector<std::string> Snapshot() const;
  // True when some line contains the text.
  bool Contains(std::string_view text) const;

 private:
  std::vector<std::string> lines_;
};
