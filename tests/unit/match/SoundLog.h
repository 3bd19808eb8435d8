#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "match/MatchSounds.h"
#include "platform/engine/Connection.h"

// What a court asked for its sounds while the log listened: each announced request in order.
class SoundLog {
 public:
  // One request as announced: "clip:ready", "spin:shuriken", "super:3", ... and its volume.
  struct Request {
    std::string what;
    float volume = 0.0f;
  };

  SoundLog() = default;
  SoundLog(const SoundLog&) = delete;
  SoundLog& operator=(const SoundLog&) = delete;

  // Listens to a court's sounds from now on, until the log goes (or listens to another's).
  void Listen(MatchSounds& sounds) {
    connection_ = sounds.requested.Connect([this](std::string_view what, float volume) {
      requests_.push_back({std::string(what), volume});
    });
  }

  // True when a request of that description was announced.
  bool WasRequested(std::string_view what) const { return Count(what) > 0; }
  // How many requests of that description were announced.
  int Count(std::string_view what) const {
    int n = 0;
    for (const Request& r : requests_) n += r.what == what;
    return n;
  }
  // Forgets what was announced so far.
  void Clear() { requests_.clear(); }
  // Everything announced, in order.
  const std::vector<Request>& requests() const { return requests_; }

 private:
  std::vector<Request> requests_;
  Connection connection_;
};
