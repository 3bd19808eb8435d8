#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

class FlowControls;

// What the start-up found that the player must hear of (settings that could not be read, saved
// data that was damaged): each is shown as a pop-up message once the intro is gone, one after
// the other.
class PlayerNotices : public Behaviour {
 public:
  // The flow controller shows the messages; it must outlive this behaviour.
  PlayerNotices(FlowControls* flow, std::vector<std::string> messages)
      : flow_(flow), waiting_(messages.begin(), messages.end()) {}
  void Update() override;
  // The messages shown so far, oldest first.
  const std::vector<std::string>& shown() const { return shown_; }

  // How long each message stays before the next, in seconds.
  static constexpr float kSpacing = 3.0f;

 private:
  FlowControls* flow_;
  std::deque<std::string> waiting_;
  std::vector<std::string> shown_;
  double nextAt_ = 0.0;
};
