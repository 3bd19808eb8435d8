#pragma once

#include <string>

// Where a desktop shows a notification that fell due (the desktop's notification service).
class NotificationDisplay {
 public:
  virtual ~NotificationDisplay() = default;
  // Shows one notification; false when no notification service took it.
  virtual bool Show(const std::string& title, const std::string& text, const std::string& icon) = 0;
  // Takes down everything it showed.
  virtual void CloseAll() = 0;
};
