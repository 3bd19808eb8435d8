// The real game in a window under Xvfb, driven from outside with real X pointer and key events
// (xdotool): from the menu through the hall's information, PLAY, the waiting and versus screens,
// a match against the bot played by the game's automatic player, the results and back to the
// menu. What each screen shows is read from the list of shown buttons and texts the game keeps
// writing (--ui-dump): the key pieces must be there, inside the window, in their places.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// One shown button or text: where it lies in the window and what it reads.
struct Shown {
  std::string path;
  int x = 0, y = 0, w = 0, h = 0;
  std::string text;
  int cx() const { return x + w / 2; }
  int cy() const { return y + h / 2; }
  bool ends(const std::string& tail) const {
    return path.size() >= tail.size() &&
           path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
  }
};

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  return out;
}

class GameDriveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") || Shell("command -v xdotool").empty())
      GTEST_SKIP() << "needs an X display (Xvfb) and xdotool";
    folder =
        std::filesystem::temp_directory_path() / ("tabletide-drive-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    dump = folder / "ui.txt";
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    // A player who has been through the tutorial: the game opens on the menu.
    std::filesystem::create_directories(folder / "tabletide");
    std::ofstream(folder / "tabletide" / "settings.txt") << "LastVersion=63\nCompletedTutorial=1\n";
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    std::vector<std::string> args{TT_GAME_BINARY, "--mute",      "--size",    size,
                                  "--ui-dump",    dump.string(), "--autoplay"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&pid, TT_GAME_BINARY, nullptr, nullptr, argv.data(), environ), 0);
    window = Shell("xdotool search --sync --onlyvisible --name 'Tabletide Zeder' | head -n1");
    while (!window.empty() && (window.back() == '\n' || window.back() == ' ')) window.pop_back();
    ASSERT_FALSE(window.empty()) << "the game's window did not appear";
  }
  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGTERM);
      int status = 0;
      waitpid(pid, &status, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // What the game shows now.
  std::vector<Shown> Read() const {
    std::vector<Shown> all;
    std::ifstream in(dump);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      Shown s;
      std::string rect;
      std::getline(fields, s.path, '\t');
      std::getline(fields, rect, '\t');
      std::getline(fields, s.text);
      std::istringstream(rect) >> s.x >> s.y >> s.w >> s.h;
      all.push_back(s);
    }
    return all;
  }
  // Waits for a shown piece that passes a test; the last one seen.
  std::optional<Shown> WaitFor(const std::function<bool(const Shown&)>& test, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      for (const Shown& s : Read())
        if (test(s)) return s;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
  }
  std::optional<Shown> WaitText(const std::string& text, double seconds = 10) {
    return WaitFor([&](const Shown& s) { return s.text == text; }, seconds);
  }
  std::optional<Shown> WaitPath(const std::string& tail, double seconds = 10) {
    return WaitFor([&](const Shown& s) { return s.ends(tail); }, seconds);
  }
  bool Gone(const std::string& text, double seconds = 5) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      bool seen = false;
      for (const Shown& s : Read()) seen = seen || s.text == text;
      if (!seen) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // A click of the real X pointer at the middle of a shown piece.
  void Click(const Shown& s) {
    Shell("xdotool mousemove --window " + window + " " + std::to_string(s.cx()) + " " +
          std::to_string(s.cy()) + " mousedown 1 sleep 0.12 mouseup 1");
  }
  void Key(const std::string& key) { Shell("xdotool key --window " + window + " " + key); }
  static bool Inside(const Shown& s) {
    return s.x >= 0 && s.y >= 0 && s.x + s.w <= kWidth && s.y + s.h <= kHeight && s.w > 0;
  }

  pid_t pid = 0;
  std::filesystem::path folder;
  std::filesystem::path dump;
  std::string window;
};
}  // namespace

TEST_F(GameDriveTest, FromTheMenuThroughAMatchAgainstTheBotAndBack) {
  // The menu on its play section, signed in: the coins in the top bar, PLAY in the thumb's half.
  ASSERT_TRUE(WaitFor([](const Shown& s) { return s.ends("Coins/Count") && s.text == "300"; }, 40))
      << "the signed-in menu did not show";
  std::optional<Shown> play = WaitPath("Play/PlayButton");
  ASSERT_TRUE(play);
  EXPECT_TRUE(Inside(*play));
  EXPECT_GT(play->cy(), kHeight / 2);
  std::optional<Shown> hall = WaitText("Helsinki Garage");
  ASSERT_TRUE(hall);
  EXPECT_LT(hall->cy(), play->y);
  EXPECT_LT(WaitPath("Coins/Count")->cy(), kHeight / 8);

  // The hall's information opens over the menu; Escape closes it.
  std::optional<Shown> info = WaitPath("HallCard/Info");
  ASSERT_TRUE(info);
  Click(*info);
  std::optional<Shown> title = WaitText("Helsinki Garage info");
  ASSERT_TRUE(title) << "no hall information";
  EXPECT_TRUE(Inside(*title));
  ASSERT_TRUE(WaitText("5 points"));
  Key("Escape");
  EXPECT_TRUE(Gone("Helsinki Garage info"));

  // PLAY: the waiting screen with its cancel, then the versus screen as the bot comes.
  Click(*WaitPath("Play/PlayButton"));
  std::optional<Shown> cancel = WaitText("Cancel");
  ASSERT_TRUE(cancel) << "no waiting screen";
  EXPECT_TRUE(Inside(*cancel));
  EXPECT_GT(cancel->cy(), kHeight / 2);
  ASSERT_TRUE(WaitFor([](const Shown& s) { return s.text == "Starting soon.."; }, 30))
      << "no versus screen";

  // The match: both plates on top, the automatic player plays it to its end.
  std::optional<Shown> you = WaitFor(
      [](const Shown& s) { return s.path.find("Hud") != std::string::npos && s.text == "You"; },
      20);
  ASSERT_TRUE(you) << "no match overlay";
  EXPECT_LT(you->cy(), kHeight / 6);
  std::optional<Shown> end =
      WaitFor([](const Shown& s) { return s.text == "You won!" || s.text == "You lost"; }, 240);
  ASSERT_TRUE(end) << "the match did not end";
  std::optional<Shown> menu = WaitText("Menu", 30);
  ASSERT_TRUE(menu) << "no results' buttons";
  std::optional<Shown> again = WaitText("Play again");
  ASSERT_TRUE(again);
  EXPECT_TRUE(Inside(*menu) && Inside(*again));
  EXPECT_LT(end->cy(), again->cy());

  // Back to the menu: PLAY again, the coins moved by the match's stake.
  Click(*menu);
  ASSERT_TRUE(WaitFor([](const Shown& s) { return s.text == "PLAY"; }, 10));
  std::optional<Shown> coins = WaitPath("Coins/Count");
  ASSERT_TRUE(coins);
  EXPECT_TRUE(coins->text == "350" || coins->text == "250") << coins->text;
}
