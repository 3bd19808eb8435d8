// The window opens an address through the desktop's opener as one argument of a fixed list, with
// no shell between: an address full of shell syntax reaches the opener whole and runs nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/sdl/SdlWindow.h"

TEST(OpenAddress, TheAddressReachesTheOpenerAsOneArgumentAndRunsNothing) {
  const std::filesystem::path dir = std::filesystem::path(TT_TEST_TMP) / "open_address";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // A stand-in opener first on the path: it writes down its arguments.
  const std::filesystem::path opener = dir / "xdg-open";
  const std::filesystem::path record = dir / "arguments.txt";
  {
    std::ofstream script(opener);
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << ".part'\nmv '"
           << record.string() << ".part' '" << record.string() << "'\n";
  }
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  const std::string path = dir.string() + ":" + std::getenv("PATH");
  setenv("PATH", path.c_str(), 1);

  const std::filesystem::path trap = dir / "pwned";
  const std::string url = "https://example.test/a b;touch " + trap.string() + "&x=$(touch " +
                          trap.string() + ")`touch " + trap.string() + "`";
  SdlWindow window;
  ASSERT_TRUE(window.OpenUrl(url));
  for (int i = 0; i < 200 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(record);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(trap));
}
