#include "platform/settings/FileSettings.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "common/Log.h"

namespace {
bool ValidKey(std::string_view key) {
  if (key.empty() || key.size() > 200) return false;
  for (char c : key)
    if (c == '=' || c == '\n' || c == '\r') return false;
  return true;
}
}  // namespace

std::filesystem::path FileSettings::DataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "tabletide";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "tabletide";
  return std::filesystem::temp_directory_path() / "tabletide";
}

FileSettings::FileSettings(std::filesystem::path path) : path_(std::move(path)) {
  std::ifstream in(path_);
  if (!in) return;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    size_t cut = line.rfind('=');
    int value = 0;
    if (cut != std::string::npos) {
      const char* begin = line.data() + cut + 1;
      const char* end = line.data() + line.size();
      auto [stop, error] = std::from_chars(begin, end, value);
      if (error == std::errc() && stop == end && ValidKey(std::string_view(line).substr(0, cut))) {
        values_[line.substr(0, cut)] = value;
        continue;
      }
    }
    Log::Warning("settings file " + path_.string() + ": skipped unreadable line " +
                 std::to_string(lineNumber));
  }
}

void FileSettings::Save() {
  std::error_code ec;
  std::filesystem::create_directories(path_.parent_path(), ec);
  std::filesystem::path temp = path_;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    if (!out) {
      Log::Error("could not write settings file " + temp.string());
      return;
    }
    for (const auto& [key, value] : values_)
      if (ValidKey(key)) out << key << '=' << value << '\n';
    out.flush();
    if (!out) {
      Log::Error("could not write settings file " + temp.string());
      return;
    }
  }
  std::filesystem::rename(temp, path_, ec);
  if (ec) Log::Error("could not replace settings file " + path_.string() + ": " + ec.message());
}
