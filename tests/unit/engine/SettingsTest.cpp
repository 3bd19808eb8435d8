#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/settings/FileSettings.h"

TEST(FileSettings, ValuesSurviveAReopenAndClearAll) {
  auto dir = std::filesystem::temp_directory_path() / "tt-settings-reopen";
  std::filesystem::remove_all(dir);
  auto file = dir / "settings.txt";
  {
    FileSettings settings(file);
    EXPECT_EQ(settings.GetInt("faab", 1), 1);
    settings.SetInt("faab", 0);
    settings.SetInt("LastVersion", 63);
    settings.SetInt("bad=key", 5);  // cannot be written back; kept in memory only
  }
  {
    FileSettings settings(file);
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
    out << "good=4\nno equals sign\nnum=notanumber\n=7\nother=-2\n";
  }
  FileSettings settings(dir / "settings.txt");
  EXPECT_EQ(settings.values().size(), 2u);
  EXPECT_EQ(settings.GetInt("good"), 4);
  EXPECT_EQ(settings.GetInt("other"), -2);
  std::filesystem::remove_all(dir);
}
