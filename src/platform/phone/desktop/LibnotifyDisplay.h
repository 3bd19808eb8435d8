#pragma once

#include <memory>
#include <string>

#include "platform/phone/NotificationDisplay.h"

// Shows notifications through the desktop's notification service (over the session bus). When
// no service runs, Show answers false and the caller logs instead.
class LibnotifyDisplay : public NotificationDisplay {
 public:
  // appName: how the desktop names the sender.
  explicit LibnotifyDisplay(const std::string& appName);
  ~LibnotifyDisplay() override;
  LibnotifyDisplay(const LibnotifyDisplay&) = delete;
  LibnotifyDisplay& operator=(const LibnotifyDisplay&) = delete;

  bool Show(const std::string& title, const std::string& text, const std::string& icon) override;
  void CloseAll() override;

 private:
  struct Shown;
  std::unique_ptr<Shown> shown_;
  bool started_ = false;
};
