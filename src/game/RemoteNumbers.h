#pragma once

#include <string_view>

// Numbers of the remote settings document.
class RemoteNumbers {
 public:
  virtual ~RemoteNumbers() = default;
  // A decimal setting; the fallback when it is not set or not a number.
  virtual double RemoteSettingNumber(std::string_view key, double fallback) const = 0;
};
