/*
 * Loads key=value lines into the inherited map at construction and writes the whole map back on
 * each Save. Loading fills the map directly, so reading never triggers a write. Both directions
 * apply the same key check, which keeps each written line splittable at its '='. A failed write is
 * logged, and the change stays in memory.
 */
#include "platform/settings/FileSettings.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <system_error>

#include "common/FileText.h"
#include "common/Log.h"

namespace {

// The cast matters where char is signed: bytes of 0x80 and above, as in UTF-8 text, would
// otherwise be negative and count as control characters.
bool ValidKey(std::string_view key) {
  if (key.empty() || key.size() > 200) return false;
  for (char c : key)
    if (c == '=' || c == '\n' || c == '\r' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// Unreadable lines named one by one in the log; the rest are counted.
constexpr int kLinesNamed = 5;

}  // namespace

std::filesystem::path FileSettings::DataFolder() {
  // A variable set to an empty text counts as unset, so the folder never becomes a relative path
  // by accident.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "tabletide";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "tabletide";
  return std::filesystem::temp_directory_path() / "tabletide";
}

FileSettings::FileSettings(std::filesystem::path path) : path_(std::move(path)) {
  FileText file = ReadFileText(path_, kLongestFile);
  if (file.state == FileText::State::Missing) return;
  if (!file.read()) {
    // Not a small file (a folder, a device, a pipe, something huge): it goes aside so the next
    // save writes a fresh one, and the player is told the defaults are used.
    std::filesystem::path aside = path_;
    aside += ".unreadable";
    std::error_code ec;
    // A folder left from an earlier run would block the rename, so the old one is cleared first.
    std::filesystem::remove_all(aside, ec);
    std::filesystem::rename(path_, aside, ec);
    problem_ = "The settings on this device could not be read; the defaults are used.";
    Log::Warning("settings: " + file.error + (ec ? "" : "; put aside as " + aside.string()));
    return;
  }
  std::string_view text = file.text;
  int lineNumber = 0;
  int skipped = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Splits at the last '='. "volume=7" gives the key "volume" and 7; "a=b=3" gives the key
    // "a=b", which ValidKey refuses.
    size_t cut = line.rfind('=');
    int value = 0;
    if (cut != std::string_view::npos) {
      const char* begin = line.data() + cut + 1;
      const char* stop = line.data() + line.size();
      auto [at, error] = std::from_chars(begin, stop, value);
      // The number must fill the rest of the line, so "7x", an empty value and one too large for
      // an int are all skipped. When a key occurs twice, the later line wins.
      if (error == std::errc() && at == stop && ValidKey(line.substr(0, cut))) {
        values_[std::string(line.substr(0, cut))] = value;
        continue;
      }
    }
    if (++skipped <= kLinesNamed) {
      Log::Warning("settings file " + path_.string() + ": skipped unreadable line " +
                   std::to_string(lineNumber));
    }
  }
  if (skipped > kLinesNamed) {
    Log::Warning("settings file " + path_.string() + ": " + std::to_string(skipped) +
                 " unreadable lines skipped in all");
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
    // Flushing before the test brings out errors of buffered writes while the old file is still in
    // place; the block then closes the stream before the rename.
    out.flush();
    if (!out) {
      Log::Error("could not write settings file " + temp.string());
      return;
    }
  }
  std::filesystem::rename(temp, path_, ec);
  if (ec) Log::Error("could not replace settings file " + path_.string() + ": " + ec.message());
}
