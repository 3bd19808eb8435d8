/*
 * Scheduled notifications wait in pending_ until Poll, given the current time, moves the due ones
 * to delivered_ and tries to show each on the display. Nothing is shown between polls. CancelAll
 * empties the waiting list but leaves delivered_ as it was.
 */
#include "platform/phone/DesktopNotifications.h"

#include <algorithm>

#include "common/Log.h"
#include "platform/phone/NotificationDisplay.h"

DesktopNotifications::DesktopNotifications(NotificationDisplay* display) : display_(display) {}

void DesktopNotifications::RegisterChannel(const Channel& channel) {
  channel_ = channel;
}

void DesktopNotifications::Schedule(const Notification& notification) {
  pending_.push_back(notification);
}

void DesktopNotifications::CancelAll() {
  pending_.clear();
  if (display_) display_->CloseAll();
}

void DesktopNotifications::Poll(int64_t nowTicks) {
  // The stable partition keeps schedule order on both sides; a fireTicks equal to nowTicks counts
  // as due.
  auto due =
      std::stable_partition(pending_.begin(), pending_.end(),
                            [nowTicks](const Notification& n) { return n.fireTicks > nowTicks; });
  for (auto it = due; it != pending_.end(); ++it) {
    const bool shown = display_ && display_->Show(it->title, it->text, it->largeIcon);
    Log::Info(std::string(shown ? "Notification shown: " : "Notification (no desktop service): ") +
              it->title + " / " + it->text);
    delivered_.push_back(*it);
  }
  pending_.erase(due, pending_.end());
}
