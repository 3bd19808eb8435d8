/*
 * Gathers settings as text by key, from the command line and an optional file, and converts them
 * only when they are read. A flag beats the file, and within either one the last mention of a key
 * wins.
 */
#include "server/http/ServerConfig.h"

#include <charconv>
#include <fstream>

namespace {

// Strips the carriage return too, so files with Windows line ends read the same.
std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// Flags that need no value: given alone they mean true.
bool IsSwitch(const std::string& key) {
  return key == "help" || key == "log-requests";
}

// The words a switch may still take as its value ("--log-requests false").
bool IsTruthWord(const std::string& word) {
  for (const char* truth : {"1", "0", "true", "false", "yes", "no", "on", "off"}) {
    if (word == truth) return true;
  }
  return false;
}

}  // namespace

// Collects the flags first and stores them last, so the file named by --config is loaded in
// between and a flag overrides it wherever it stands on the line.
bool ServerConfig::ParseCommandLine(int argc, const char* const* argv, std::string* error) {
  std::map<std::string, std::string> flags;
  for (int i = 1; i < argc; ++i) {
    std::string word = argv[i];
    // A word without two leading dashes, or "--" alone, is kept as positional.
    if (!word.starts_with("--") || word.size() == 2) {
      positional_.push_back(word);
      continue;
    }
    std::string key = word.substr(2);
    std::string value;
    // Splits at the first equals sign, so the value may contain more of them.
    size_t equals = key.find('=');
    if (equals != std::string::npos) {
      value = key.substr(equals + 1);
      key = key.substr(0, equals);
    } else if (IsSwitch(key)) {
      // A switch takes the next word only if it reads as a truth value: "--log-requests false"
      // uses both words, while in "--log-requests extra" the second stays positional.
      value = i + 1 < argc && IsTruthWord(argv[i + 1]) ? argv[++i] : "true";
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      if (error) *error = "flag --" + key + " needs a value";
      return false;
    }
    flags[key] = value;
  }
  if (auto it = flags.find("config"); it != flags.end()) {
    if (!LoadFile(it->second, error)) return false;
  }
  for (auto& [key, value] : flags) values_[key] = value;
  return true;
}

// Stops at the first malformed line and names its number; settings from the lines before it remain
// stored.
bool ServerConfig::LoadFile(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read config file " + path.string();
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // A hash starts a comment anywhere in the line, so a value cannot contain one.
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    line = Trim(line);
    if (line.empty()) continue;
    size_t equals = line.find('=');
    // The key must not be empty, but the value may be.
    if (equals == std::string::npos || Trim(line.substr(0, equals)).empty()) {
      if (error) *error = path.string() + ":" + std::to_string(number) + ": expected key = value";
      return false;
    }
    values_[Trim(line.substr(0, equals))] = Trim(line.substr(equals + 1));
  }
  return true;
}

std::string ServerConfig::Get(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

// Gives the fallback only for a missing key; nullopt means the key is there but its text is not a
// number.
std::optional<int64_t> ServerConfig::GetInt(const std::string& key, int64_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  int64_t value = 0;
  const std::string& text = it->second;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "80a" and an empty value are both refused.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool ServerConfig::GetBool(const std::string& key, bool fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string& v = it->second;
  // Other words, misspelt ones included, read as false; the fallback applies only when the key is
  // missing.
  return v == "1" || v == "true" || v == "yes" || v == "on";
}
