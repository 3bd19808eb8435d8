#pragma once

#include <filesystem>

#include "platform/settings/DeviceSettings.h"

// The device settings store kept in a small text file ("key=value" lines), written atomically
// (a temporary file renamed over the old one), so a crash never leaves it half written.
class FileSettings : public DeviceSettings {
 public:
  // Opens the store at path, reading what is there; unreadable lines are skipped and logged.
  explicit FileSettings(std::filesystem::path path);
  // The file behind the store.
  const std::filesystem::path& path() const { return path_; }
  // The player's data folder: $XDG_DATA_HOME/tabletide, else ~/.local/share/tabletide.
  static std::filesystem::path DataFolder();

 protected:
  void Save() override;

 private:
  std::filesystem::path path_;
};
