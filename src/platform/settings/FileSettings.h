#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/settings/DeviceSettings.h"

// The device settings store kept in a small text file ("key=value" lines), written atomically
// (a temporary file renamed over the old one), so a crash never leaves it half written.
class FileSettings : public DeviceSettings {
 public:
  // The longest settings file read (it holds a few dozen short lines).
  static constexpr size_t kLongestFile = 64 * 1024;

  // Opens the store at path, reading what is there; unreadable lines are skipped and logged.
  // What is not a small regular file (a folder, a device, a pipe, a huge file) is put aside and
  // the store starts empty.
  explicit FileSettings(std::filesystem::path path);
  // What to tell the player about the file read at start, empty when it was fine.
  const std::string& problem() const { return problem_; }
  // The file behind the store.
  const std::filesystem::path& path() const { return path_; }
  // The player's data folder: $XDG_DATA_HOME/tabletide, else ~/.local/share/tabletide.
  static std::filesystem::path DataFolder();

 protected:
  void Save() override;

 private:
  std::filesystem::path path_;
  std::string problem_;
};
