#pragma once

#include <filesystem>
#include <optional>

#include "common/DataValue.h"

// The kept sign-in: a small JSON file readable and writable by the player only (mode 0600),
// replaced atomically so a crash never leaves half a token.
class TokenFile {
 public:
  explicit TokenFile(std::filesystem::path path) : path_(std::move(path)) {}
  // The kept content, nullopt when there is none or it cannot be read.
  std::optional<DataMap> Load() const;
  // Keeps content; false after logging why.
  bool Save(const DataMap& content) const;
  // Forgets the kept content.
  void Clear() const;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
