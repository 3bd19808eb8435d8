#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ports/LocalNotifications.h"

class NotificationDisplay;

// Local notifications on a desktop, where nothing shows them at a later moment for the game: it
// keeps the scheduled ones and, as the clock reaches each, shows it through the desktop's
// notification service, or logs it when none runs.
class DesktopNotifications : public LocalNotifications {
 public:
  // The display may be null (log only); it must outlive this.
  explicit DesktopNotifications(NotificationDisplay* display = nullptr);

  void RegisterChannel(const Channel& channel) override;
  void Schedule(const Notification& notification) override;
  void CancelAll() override;
  void Poll(int64_t nowTicks) override;

  // The notifications waiting for their moment, in the order they were scheduled.
  const std::vector<Notification>& pending() const { return pending_; }
  // Those already delivered, shown or logged.
  const std::vector<Notification>& delivered() const { return delivered_; }
  // The channel registered last.
  const Channel& channel() const { return channel_; }

 private:
  NotificationDisplay* display_;
  Channel channel_;
  std::vector<Notification> pending_;
  std::vector<Notification> delivered_;
};
