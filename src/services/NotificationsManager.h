#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"

class LocalNotifications;

// Local notifications while the game is away: when the app loses the focus it schedules one for
// the earliest bag that finishes opening, one for the free spin's refill and two reminders to
// come back (a day and a week later); when the focus returns it cancels them all.
class NotificationsManager : public Behaviour {
 public:
  static NotificationsManager* instance;

  // The channel every notification goes to.
  static constexpr std::string_view kChannelId = "channel_id";
  static constexpr std::string_view kChannelName = "Notifications Channel";
  static constexpr std::string_view kChannelDescription = "Generic notifications";
  static constexpr int kChannelImportance = 3;
  // Delays below this schedule nothing, in seconds.
  static constexpr double kShortestDelay = 6.0;
  // The two reminders' delays after leaving, in seconds.
  static constexpr double kFirstReminder = 86400.0;
  static constexpr double kSecondReminder = 604800.0;

  // A notification's title and text.
  struct Texts {
    std::string_view title;
    std::string_view text;
  };
  // The texts of a kind ("BagSlot", "FreeSpin", "PlayReminder0", "PlayReminder1"); any other kind
  // gets the reminders' texts.
  static Texts TextsOf(std::string_view kind);

  // The notifications may be null (none is shown); they must outlive the manager.
  explicit NotificationsManager(LocalNotifications* notifications);
  ~NotificationsManager() override;

  // The seconds left of the bags opening now, one per slot in "Progress" in slot order (given by
  // the composition root; unset while there are no bags).
  std::function<std::vector<int32_t>()> openingBagsTimeLeft;
  // The seconds left until the free spins refill (unset while there are no timers).
  std::function<int32_t()> freeSpinTimeLeft;

  // Schedules one notification of a kind after a delay in seconds.
  void AddNotification(std::string_view kind, double delaySeconds);
  // Cancels every shown and scheduled notification.
  void RemoveNotifications();
  // The app lost the focus: schedules the bag, the free spin and the reminders.
  void LeaveApplicationGlobal();
  // The app has the focus again: cancels them.
  void ResumeApplicationGlobal();

  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

 private:
  LocalNotifications* notifications_;
};
