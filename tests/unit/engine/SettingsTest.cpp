/*
 * Checks a settings store that keeps its values in a text file of key=value lines: what one object
 * stores, another opened on the same path must read back. Each test uses its own folder under the
 * system's temporary directory and removes it at the end, so values really pass through the disk.
 * The cases go from a plain reopen, through damaged lines, to paths that hold something other than
 * a short regular file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "common/Log.h"
#include "platform/settings/FileSettings.h"

TEST(FileSettings, ValuesSurviveAReopenAndClearAll) {
  auto dir = std::filesystem::temp_directory_path() / "tt-settings-reopen";
  std::filesystem::remove_all(dir);
  auto file = dir / "settings.txt";
  {
    // The scope destroys this object before the next one opens the same path, so what is found
    // there can only have come from the file.
    FileSettings settings(file);
    EXPECT_EQ(settings.GetInt("faab", 1), 1);
    settings.SetInt("faab", 0);
    settings.SetInt("LastVersion", 63);
    settings.SetInt("bad=key", 5);  // cannot be written back; kept in memory only
  }
  {
    FileSettings settings(file);
    // The fallback is 1, so a result of 0 shows that a stored zero is told apart from a missing
    // key.
    EXPECT_EQ(settings.GetInt("faab", 1), 0);
    EXPECT_EQ(settings.GetInt("LastVersion"), 63);
    EXPECT_FALSE(settings.HasKey("missing"));
    settings.DeleteAll();
  }
  FileSettings cleared(file);
  EXPECT_TRUE(cleared.values().empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.txt.tmp"));
  std::filesystem::remove_all(dir);
}

TEST(FileSettings, AGarbledFileLosesOnlyItsBadLines) {
  auto dir = std::filesystem::temp_directory_path() / "tt-settings-garbled";
  std::filesystem::create_directories(dir);
  {
    std::ofstream out(dir / "settings.txt");
    // Only good=4 and other=-2 count; the rest fail for want of an equals sign, a number or a key,
    // which leaves the size of 2.
    out << "good=4\nno equals sign\nnum=notanumber\n=7\nother=-2\n";
  }
  FileSettings settings(dir / "settings.txt");
  EXPECT_EQ(settings.values().size(), 2u);
  EXPECT_EQ(settings.GetInt("good"), 4);
  EXPECT_EQ(settings.GetInt("other"), -2);
  std::filesystem::remove_all(dir);
}

TEST(FileSettings, WhatIsNotASmallFileIsPutAsideAndNeverReadWithoutEnd) {
  auto dir = std::filesystem::temp_directory_path() / "tt-settings-endless";
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
  } cases[] = {
      {"an endless device", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }},
      {"a random device",
       [](const auto& p) { std::filesystem::create_symlink("/dev/urandom", p); }},
      {"a pipe", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a folder", [](const auto& p) { std::filesystem::create_directories(p / "x"); }},
      {"a huge file",
       [](const auto& p) { std::ofstream(p) << std::string(FileSettings::kLongestFile + 1, 'x'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto file = dir / "settings.txt";
    c.make(file);
    auto start = std::chrono::steady_clock::now();
    FileSettings settings(file);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_TRUE(settings.values().empty());
    EXPECT_FALSE(settings.problem().empty());
    // symlink_status looks at the entry itself, so in the device cases the moved link is found,
    // not its target.
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::symlink_status(dir / "settings.txt.unreadable")));
    // The next save writes a fresh file in its place.
    settings.SetInt("faab", 1);
    EXPECT_EQ(FileSettings(file).GetInt("faab"), 1);
  }
  // Thousands of bad lines are counted, not each logged.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    std::ofstream out(dir / "settings.txt");
    // At 13 characters a line plus the last entry this makes 65,007, which must still pass as a
    // small file.
    for (int i = 0; i < 5000; ++i) out << "garbage line\n";
    out << "faab=1\n";
  }
  LogCapture log;
  FileSettings settings(dir / "settings.txt");
  EXPECT_EQ(settings.GetInt("faab"), 1);
  EXPECT_TRUE(settings.problem().empty());
  EXPECT_LE(log.lines().size(), 10u);
  std::filesystem::remove_all(dir);
}
