#pragma once

#include <map>
#include <string>
#include <string_view>

// The device settings store: small integers under text keys, kept on this device only.
class DeviceSettings {
 public:
  virtual ~DeviceSettings() = default;
  // The value under key, or the fallback when the key is missing.
  int GetInt(std::string_view key, int fallback = 0) const;
  // Stores a value under key and saves.
  void SetInt(std::string_view key, int value);
  // True when the key holds a value.
  bool HasKey(std::string_view key) const;
  // Removes one key and saves.
  void DeleteKey(std::string_view key);
  // Removes every key and saves.
  void DeleteAll();
  // Every key and value (for the settings screen and tests).
  const std::map<std::string, int, std::less<>>& values() const { return values_; }

 protected:
  // Persists the values; the in-memory store keeps nothing.
  virtual void Save() {}
  std::map<std::string, int, std::less<>> values_;
};

// A store that lives only as long as the process (tests, the headless runner).
class MemorySettings : public DeviceSettings {};
