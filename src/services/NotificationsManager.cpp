/*
 * Turns changes of the app's focus into local notifications. Losing the focus asks the two time
 * callbacks for the seconds left and passes them, with two fixed reminders, to AddNotification,
 * which builds each notification and schedules it; regaining the focus cancels everything. Awake
 * registers the channel that every notification names, and Update polls the port with the current
 * time. Without a port all of this does nothing.
 */
#include "services/NotificationsManager.h"

#include "common/Log.h"
#include "common/Ticks.h"
#include "platform/ports/LocalNotifications.h"

NotificationsManager* NotificationsManager::instance = nullptr;

namespace {
constexpr std::string_view kSmallIcon = "icon_0";
constexpr std::string_view kLargeIcon = "icon_1";
}  // namespace

NotificationsManager::Texts NotificationsManager::TextsOf(std::string_view kind) {
  if (kind == "BagSlot") return {"Your bag is ready!", "Collect your items now!"};
  if (kind == "FreeSpin") return {"Your daily free spin is available!", "Claim your prize now!"};
  return {"Your next opponent is waiting!", "Play now!"};
}

NotificationsManager::NotificationsManager(LocalNotifications* notifications)
    : notifications_(notifications) {
  instance = this;
}

NotificationsManager::~NotificationsManager() {
  // Clears the pointer only while it still points here, so a manager constructed later stays
  // reachable.
  if (instance == this) instance = nullptr;
}

void NotificationsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void NotificationsManager::Awake() {
  if (!notifications_) return;
  notifications_->CancelAll();
  notifications_->RegisterChannel({std::string(kChannelId), std::string(kChannelName),
                                   std::string(kChannelDescription), kChannelImportance});
}

void NotificationsManager::Update() {
  if (notifications_) notifications_->Poll(Ticks::NowLocal());
}

void NotificationsManager::OnApplicationFocus(bool focused) {
  if (focused) {
    ResumeApplicationGlobal();
  } else {
    LeaveApplicationGlobal();
  }
}

void NotificationsManager::AddNotification(std::string_view kind, double delaySeconds) {
  // A delay of 5.9 seconds is dropped and one of 6 is scheduled; a timer that is already up, at 0,
  // adds nothing either.
  if (!notifications_ || delaySeconds < kShortestDelay) return;
  const Texts texts = TextsOf(kind);
  LocalNotifications::Notification n;
  n.channelId = std::string(kChannelId);
  n.title = std::string(texts.title);
  n.text = std::string(texts.text);
  n.smallIcon = std::string(kSmallIcon);
  n.largeIcon = std::string(kLargeIcon);
  // The fire time is absolute, on the same local clock that Update passes to Poll, so the two must
  // change together.
  n.fireTicks = Ticks::NowLocal() + static_cast<int64_t>(delaySeconds * Ticks::kPerSecond);
  n.autoCancel = true;
  notifications_->Schedule(n);
}

void NotificationsManager::RemoveNotifications() {
  if (notifications_) notifications_->CancelAll();
}

void NotificationsManager::LeaveApplicationGlobal() {
  // The first bag's time counts even when it is up; a later bag replaces it when it has time
  // left and less of it.
  if (openingBagsTimeLeft) {
    const std::vector<int32_t> left = openingBagsTimeLeft();
    int32_t soonest = 0;
    for (size_t i = 0; i < left.size(); ++i)
      if (i == 0 || (left[i] > 0 && left[i] < soonest)) soonest = left[i];
    // An empty list leaves soonest at 0 and schedules no bag notification.
    if (soonest > 0) AddNotification("BagSlot", soonest);
  }
  if (freeSpinTimeLeft) AddNotification("FreeSpin", freeSpinTimeLeft());
  // TextsOf has no case for the reminder kinds, so both get its closing default texts.
  AddNotification("PlayReminder0", kFirstReminder);
  AddNotification("PlayReminder1", kSecondReminder);
  Log::Info("Notifications scheduled for the time away");
}

void NotificationsManager::ResumeApplicationGlobal() {
  RemoveNotifications();
}
