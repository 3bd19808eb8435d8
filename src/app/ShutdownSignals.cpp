#include "app/ShutdownSignals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "common/Log.h"

namespace {

std::atomic<bool> closeRequested{false};

sigset_t Watched() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

void ShutdownSignals::Install() {
  sigset_t set = Watched();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread([set] {
    int signal = 0;
    while (sigwait(&set, &signal) != 0) {
    }
    closeRequested = true;
    Log::Info("signal " + std::to_string(signal) + ": closing the game");
    std::this_thread::sleep_for(kLongestClose);
    // Still here: whatever holds the game up, the process ends now. What was saved is on disk
    // (every file is replaced atomically, the databases keep their journals).
    static const char line[] = "tabletide: did not close in time after the signal; ending now\n";
    (void)!::write(2, line, sizeof line - 1);
    _exit(128 + signal);
  }).detach();
}

bool ShutdownSignals::requested() {
  return closeRequested.load();
}
