#pragma once

#include <chrono>

// The program's answer to SIGTERM, SIGINT and SIGHUP: the game is asked to close (it saves and
// ends its frame loop), and should it still run two seconds after the signal, the process ends
// there and then. Installed first thing in main, before any thread starts, so no other thread
// ever takes these signals; a watcher thread waits for them.
class ShutdownSignals {
 public:
  // The longest the game may take to close after the signal.
  static constexpr std::chrono::milliseconds kLongestClose{1900};
  // Blocks the signals for every thread started from now on and starts the watcher.
  static void Install();
  // True once a signal asked the game to close.
  static bool requested();
};
