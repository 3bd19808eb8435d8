/*
 * Starts libnotify once and remembers in started_ whether that worked; if not, Show refuses and
 * the destructor skips notify_uninit. A notification that was shown is kept in shown_ with a
 * reference owned here, so that CloseAll can close it later. Destruction releases these references
 * without closing the notifications.
 */
#include "platform/phone/desktop/LibnotifyDisplay.h"

#include <libnotify/notify.h>

#include <vector>

#include "common/Log.h"

// The notifications on the desktop now, to take down when the game comes back.
struct LibnotifyDisplay::Shown {
  // Defining this type here keeps libnotify's types out of the header.
  std::vector<NotifyNotification*> notifications;
};

LibnotifyDisplay::LibnotifyDisplay(const std::string& appName) : shown_(std::make_unique<Shown>()) {
  started_ = notify_init(appName.c_str());
  if (!started_) Log::Warning("the desktop's notifications could not be started");
}

LibnotifyDisplay::~LibnotifyDisplay() {
  for (NotifyNotification* n : shown_->notifications) g_object_unref(G_OBJECT(n));
  if (started_) notify_uninit();
}

bool LibnotifyDisplay::Show(const std::string& title, const std::string& text,
                            const std::string& icon) {
  if (!started_) return false;
  NotifyNotification* n =
      notify_notification_new(title.c_str(), text.c_str(), icon.empty() ? nullptr : icon.c_str());
  notify_notification_set_urgency(n, NOTIFY_URGENCY_NORMAL);
  GError* error = nullptr;
  if (!notify_notification_show(n, &error)) {
    Log::Warning(std::string("no desktop notification service: ") +
                 (error ? error->message : "unknown error"));
    // The failed notification is not in the list, so both it and the error are released here.
    if (error) g_error_free(error);
    g_object_unref(G_OBJECT(n));
    return false;
  }
  shown_->notifications.push_back(n);
  return true;
}

void LibnotifyDisplay::CloseAll() {
  for (NotifyNotification* n : shown_->notifications) {
    notify_notification_close(n, nullptr);
    g_object_unref(G_OBJECT(n));
  }
  // Without this the destructor would release the same references again.
  shown_->notifications.clear();
}
