// Two friends, each the real game in its own window on one X display, against one
// tabletide-server (accounts, documents and rooms) on loopback, driven by the display's mouse
// and keyboard: one opens "Play with a friend" and creates a room, the other types its code and
// joins, both press Ready and the match starts on both screens. The windows' pictures are kept
// in the build tree (or TT_FRIENDS_SHOTS) to be looked at.
#include <cairo.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ServerProcess.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path ShotFolder() {
  const char* env = std::getenv("TT_FRIENDS_SHOTS");
  fs::path folder = env && *env ? env : TT_SHOT_FOLDER;
  fs::create_directories(folder);
  return folder;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A free UDP port on loopback for the room service (the game is told it on its command line).
int FreeUdpPort() {
  int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (fd >= 0) ::close(fd);
    return 0;
  }
  ::close(fd);
  return ntohs(address.sin_port);
}

// A child process with its output in a log file; killed when it goes.
class Child {
 public:
  Child(std::vector<std::string> words, const fs::path& log,
        std::vector<std::pair<std::string, std::string>> environment = {}) {
    pid_ = ::fork();
    if (pid_ == 0) {
      for (auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
      FILE* out = std::fopen(log.c_str(), "a");
      if (out) {
        ::dup2(fileno(out), STDERR_FILENO);
        ::dup2(fileno(out), STDOUT_FILENO);
      }
      std::vector<char*> argv;
      for (std::string& word : words) argv.push_back(word.data());
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      auto end = Clock::now() + std::chrono::seconds(3);
      while (Clock::now() < end && ::waitpid(pid_, nullptr, WNOHANG) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

// Runs a shell command (the X tools, on the test's display); its standard output.
std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

bool WaitFor(const std::function<bool()>& done, double seconds) {
  auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// Saves a window's picture (read with xwd) as a PNG; false when it could not be read.
bool SaveWindow(const std::string& window, const fs::path& png) {
  fs::path xwd = png;
  xwd.replace_extension(".xwd");
  Shell("xwd -silent -id " + window + " -out '" + xwd.string() + "'");
  std::string data = ReadFile(xwd);
  fs::remove(xwd);
  if (data.size() < 100) return false;
  auto word = [&](int i) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data.data()) + 4 * i;
    return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
  };
  const uint32_t headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7),
                 bitsPerPixel = word(11), bytesPerLine = word(12), colours = word(19);
  const size_t start = headerSize + colours * 12;
  if (bitsPerPixel != 32 || data.size() < start + static_cast<size_t>(bytesPerLine) * height)
    return false;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width),
                                                        static_cast<int>(height));
  unsigned char* pixels = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      const unsigned char* p =
          reinterpret_cast<const unsigned char*>(data.data()) + start + y * bytesPerLine + 4 * x;
      uint32_t v = byteOrder == 0
                       ? (p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24)
                       : (static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
      std::memcpy(pixels + y * stride + 4 * x, &v, 4);
    }
  }
  cairo_surface_mark_dirty(surface);
  bool ok = cairo_surface_write_to_png(surface, png.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok;
}

// A friend's data folder as a player who has been through the tutorial leaves it (the game
// opens on the menu); the path of the friend's log.
fs::path PrepareFriend(const std::string& name, const fs::path& folder) {
  fs::create_directories(folder / name / "tabletide");
  std::ofstream(folder / name / "tabletide" / "settings.txt")
      << "LastVersion=63\nCompletedTutorial=1\n";
  return folder / (name + ".log");
}

// One friend's game in its window, at a phone's size, its log kept.
struct Friend {
  Friend(const std::string& name, const fs::path& folder, const std::string& server, int rooms)
      : log(PrepareFriend(name, folder)),
        game({TT_GAME_BINARY, "--mute", "--server", server, "--rooms",
              "eu:" + std::to_string(rooms), "--size", "540x960"},
             log,
             {{"XDG_DATA_HOME", (folder / name).string()},
              {"SDL_AUDIODRIVER", "dummy"},
              {"ALSOFT_DRIVERS", "null"}}) {}
  bool Said(const std::string& line) const { return ReadFile(log).find(line) != std::string::npos; }
  // A press and release of the mouse at a point of the window, in its pixels.
  void Click(int x, int y) const {
    Shell("xdotool mousemove --window " + window + " " + std::to_string(x) + " " +
          std::to_string(y) + " click 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  fs::path log;
  Child game;
  std::string window;
};

// Where the screens' buttons are at 540x960 (half the canvas's units, inside its margin).
constexpr int kFriendButton[] = {60, 165};
constexpr int kCreateRoom[] = {270, 369};
constexpr int kCodeField[] = {185, 619};
constexpr int kJoin[] = {385, 619};
constexpr int kReady[] = {270, 826};

}  // namespace

TEST(FriendsWindow, OneCreatesARoomTheOtherTypesItsCodeBothPressReadyAndBothPlay) {
  if (Shell("command -v Xvfb").empty() || Shell("command -v xdotool").empty() ||
      Shell("command -v xwd").empty())
    GTEST_SKIP() << "Xvfb, xdotool and xwd are needed";
  const fs::path folder = ShotFolder() / "run";
  fs::remove_all(folder);
  fs::create_directories(folder);

  // The display both windows open on.
  const std::string display = ":" + std::to_string(200 + ::getpid() % 500);
  Child xvfb({"Xvfb", display, "-screen", "0", "1200x1000x24", "-nolisten", "tcp"},
             folder / "xvfb.log");
  ::setenv("DISPLAY", display.c_str(), 1);
  const fs::path socket = "/tmp/.X11-unix/X" + display.substr(1);
  ASSERT_TRUE(WaitFor([&] { return fs::exists(socket); }, 10.0)) << ReadFile(folder / "xvfb.log");

  // The server with its rooms, playing with the game's settings.
  const std::string token = "friends-window-operator-token";
  ::setenv("TABLETIDE_ADMIN_TOKEN", token.c_str(), 1);
  const int roomsPort = FreeUdpPort();
  ASSERT_NE(roomsPort, 0);
  ServerProcess server(folder / "server",
                       {"--host", "127.0.0.1", "--modules", "accounts,documents,rooms",
                        "--rooms-regions", "eu:" + std::to_string(roomsPort)});
  ASSERT_TRUE(server.Start()) << server.log();
  std::string out;
  ASSERT_EQ(ServerProcess::RunCommand(
                {"settings", "set", TT_GAME_SETTINGS, "--server", server.url()}, &out),
            0)
      << out;

  Friend host("host", folder, server.url(), roomsPort);
  Friend guest("guest", folder, server.url(), roomsPort);
  for (Friend* f : {&host, &guest}) {
    f->window = Shell("timeout 20 xdotool search --sync --pid " + std::to_string(f->game.pid()) +
                      " | head -1");
    ASSERT_FALSE(f->window.empty()) << ReadFile(f->log);
    // Signed in, the settings read, the intro gone: the menu takes the mouse.
    ASSERT_TRUE(WaitFor([&] { return f->Said("CHECK FOR UPDATES"); }, 20.0)) << ReadFile(f->log);
  }
  Shell("xdotool windowmove " + host.window + " 0 0");
  Shell("xdotool windowmove " + guest.window + " 600 0");
  std::this_thread::sleep_for(std::chrono::seconds(3));

  // The host makes a room; its code is what the host's game names in its log.
  host.Click(kFriendButton[0], kFriendButton[1]);
  ASSERT_TRUE(WaitFor([&] { return host.Said("Menu: play with a friend"); }, 5.0));
  host.Click(kCreateRoom[0], kCreateRoom[1]);
  std::smatch code;
  std::string hostLog;
  const std::regex made("Creating private room name ([A-Z]{4})");
  ASSERT_TRUE(WaitFor(
      [&] {
        hostLog = ReadFile(host.log);
        return std::regex_search(hostLog, code, made) && host.Said("Client successfully joined");
      },
      10.0))
      << hostLog;
  const std::string typed = code[1].str();
  SaveWindow(host.window, ShotFolder() / "friends_host_code.png");

  // The guest types it and joins.
  guest.Click(kFriendButton[0], kFriendButton[1]);
  guest.Click(kCodeField[0], kCodeField[1]);
  Shell("xdotool windowfocus " + guest.window);
  Shell("xdotool type --delay 80 " + typed);
  guest.Click(kJoin[0], kJoin[1]);
  ASSERT_TRUE(WaitFor([&] { return guest.Said("Client successfully joined"); }, 10.0))
      << ReadFile(guest.log);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_TRUE(SaveWindow(host.window, ShotFolder() / "friends_host_lobby.png"));
  EXPECT_TRUE(SaveWindow(guest.window, ShotFolder() / "friends_guest_lobby.png"));
  EXPECT_FALSE(host.Said("Private lobby: the match starts"));

  // Both press Ready: the match starts on both screens.
  host.Click(kReady[0], kReady[1]);
  guest.Click(kReady[0], kReady[1]);
  for (Friend* f : {&host, &guest})
    EXPECT_TRUE(WaitFor([&] { return f->Said("Private lobby: the match starts in hall 0"); }, 10.0))
        << ReadFile(f->log);
  std::this_thread::sleep_for(std::chrono::seconds(4));
  EXPECT_TRUE(SaveWindow(host.window, ShotFolder() / "friends_host_match.png"));
  EXPECT_TRUE(SaveWindow(guest.window, ShotFolder() / "friends_guest_match.png"));
  EXPECT_FALSE(host.Said("Refused"));
  EXPECT_FALSE(guest.Said("Refused"));
}
