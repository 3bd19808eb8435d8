#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The operator's settings: "key = value" lines of a config file, overridden by command-line
// flags ("--key=value" or "--key value"). Every module reads its own keys.
class ServerConfig {
 public:
  // Reads flags, then the config file that "--config" names (flags win over the file). Words
  // that are not flags go to positional(). False and a message on a bad flag or file.
  bool ParseCommandLine(int argc, const char* const* argv, std::string* error);
  // Reads a config file; lines are "key = value", "#" starts a comment.
  bool LoadFile(const std::filesystem::path& path, std::string* error);
  // Sets one key.
  void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }
  // True when the key was given.
  bool Has(const std::string& key) const { return values_.count(key) > 0; }
  // The text under key, or the fallback.
  std::string Get(const std::string& key, const std::string& fallback = "") const;
  // The whole number under key, the fallback when absent; nullopt when it is not a number.
  std::optional<int64_t> GetInt(const std::string& key, int64_t fallback) const;
  // True for "1", "true", "yes", "on"; the fallback when absent.
  bool GetBool(const std::string& key, bool fallback) const;
  // Every key given.
  std::vector<std::string> keys() const {
    std::vector<std::string> all;
    for (const auto& [key, value] : values_) all.push_back(key);
    return all;
  }
  // The words that were not flags (such as "settings get FILE").
  const std::vector<std::string>& positional() const { return positional_; }

 private:
  std::map<std::string, std::string> values_;
  std::vector<std::string> positional_;
};
