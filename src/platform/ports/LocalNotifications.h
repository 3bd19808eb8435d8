#pragma once

#include <cstdint>
#include <string>

// Local notifications: the phone shows them at a set moment, even with the game in the
// background. Scheduling and cancelling are asked on the main thread.
class LocalNotifications {
 public:
  // The channel every notification goes to (a phone lists them in its settings).
  struct Channel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // the platform's default level
  };
  // One notification to show at a moment.
  struct Notification {
    std::string channelId;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    int64_t fireTicks = 0;   // when, on the device's local clock
    bool autoCancel = true;  // disappears when tapped
  };

  virtual ~LocalNotifications() = default;
  // Registers the channel notifications go to.
  virtual void RegisterChannel(const Channel& channel) = 0;
  // Schedules one notification.
  virtual void Schedule(const Notification& notification) = 0;
  // Cancels every shown and scheduled notification.
  virtual void CancelAll() = 0;
  // Lets the clock reach a moment: a device that shows notifications itself ignores it, a
  // desktop delivers those due.
  virtual void Poll(int64_t nowTicks) = 0;
};
