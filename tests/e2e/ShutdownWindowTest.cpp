// SIGTERM ends the real game within two seconds, with its data saved: through its frame loop when
// the server answers, and when the server trickles its answers too, the save that could not land
// kept on the device and sent at the next start. On SDL's offscreen driver, against a server in
// this test behind a hostile one that trickles what it is told to.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "CloudTestSupport.h"
#include "HostileServer.h"
#include "common/DataJson.h"
#include "platform/cloud/DocumentCache.h"
#include "server/accounts/AccountsModule.h"
#include "server/app/ServerApp.h"
#include "server/documents/DocumentsModule.h"
#include "server/storage/DocumentStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The real game in its window, drawing offscreen, with its data in a folder of the test.
class GameProcess {
 public:
  GameProcess(const fs::path& dataHome, const std::string& server) {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::setenv("ALSOFT_DRIVERS", "null", 1);
      ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
      ::setenv("TABLETIDE_ROOMS", "eu:1", 1);  // no room service: the quick match plays the bot
      std::string log = (dataHome / "game.log").string();
      FILE* out = std::freopen(log.c_str(), "a", stderr);
      (void)out;
      ::execl(TT_GAME_BINARY, TT_GAME_BINARY, "--mute", "--guest", "--server", server.c_str(),
              nullptr);
      ::_exit(127);
    }
  }
  ~GameProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  // Sends SIGTERM and waits for the game to end, at most limit; its exit status, or -1 when it
  // still ran (it is then killed). took is how long it ran after the signal.
  int Terminate(std::chrono::milliseconds limit, double* took) {
    Clock::time_point start = Clock::now();
    ::kill(pid_, SIGTERM);
    int status = 0;
    while (Clock::now() - start < limit) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        *took = std::chrono::duration<double>(Clock::now() - start).count();
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    *took = std::chrono::duration<double>(Clock::now() - start).count();
    return -1;
  }

 private:
  pid_t pid_ = -1;
};

std::unique_ptr<ServerApp> StartBackend(const fs::path& folder) {
  ServerConfig config;
  config.Set("host", "127.0.0.1");
  config.Set("port", "0");
  config.Set("data-dir", folder.string());
  config.Set("modules", "accounts,documents");
  auto app = std::make_unique<ServerApp>(config);
  app->AddModule(std::make_unique<AccountsModule>());
  app->AddModule(std::make_unique<DocumentsModule>());
  if (!app->Start()) return nullptr;
  return app;
}

// The user id of the sign-in the game keeps for a server.
std::string KeptUserId(const fs::path& gameFolder) {
  for (const auto& entry : fs::directory_iterator(gameFolder)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("cloud-signin-") && name.ends_with(".json")) {
      std::optional<DataMap> kept = datajson::ReadObjectFile(entry.path().string());
      if (kept) return data::Text(*kept, "userId");
    }
  }
  return "";
}

// The game's log, for a failure's message.
std::string GameLog(const fs::path& dataHome) {
  std::ifstream in(dataHome / "game.log");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
  Clock::time_point end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

}  // namespace

TEST(ShutdownWindow, SigtermEndsTheGameWithinTwoSecondsAfterItsLastSave) {
  TemporaryFolder folder;
  auto backend = StartBackend(folder.path() / "server");
  ASSERT_NE(backend, nullptr);
  HostileServer hostile("http://127.0.0.1:" + std::to_string(backend->port()));
  GameProcess game(folder.path() / "home", hostile.url());
  // The new guest's first save reached the server: the game is in its frame loop.
  ASSERT_TRUE(WaitFor([&] { return hostile.Matched("PUT", "/v1/documents/users/") > 0; },
                      std::chrono::seconds(60)))
      << GameLog(folder.path() / "home");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  double took = 0;
  EXPECT_EQ(game.Terminate(std::chrono::seconds(5), &took), 0);  // closed, not cut off
  EXPECT_LT(took, 2.0);
  std::string userId = KeptUserId(folder.path() / "home" / "tabletide");
  ASSERT_FALSE(userId.empty());
  StoreRead stored = backend->store()->Get("users", userId);
  EXPECT_TRUE(stored.ok && stored.document.has_value());
}

TEST(ShutdownWindow, ATricklingServerDoesNotHoldTheGameAndTheSaveIsKeptForTheNextStart) {
  TemporaryFolder folder;
  auto backend = StartBackend(folder.path() / "server");
  ASSERT_NE(backend, nullptr);
  HostileServer hostile("http://127.0.0.1:" + std::to_string(backend->port()));
  // Every save of a player's document is answered a byte every 200 ms.
  hostile.Add({"PUT", "/v1/documents/users/", HostileServer::Act::Trickle});
  fs::path home = folder.path() / "home";
  {
    GameProcess game(home, hostile.url());
    ASSERT_TRUE(WaitFor([&] { return hostile.Matched("PUT", "/v1/documents/users/") > 0; },
                        std::chrono::seconds(60)));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    double took = 0;
    EXPECT_EQ(game.Terminate(std::chrono::seconds(5), &took), 0);
    EXPECT_LT(took, 2.0);
  }
  std::string userId = KeptUserId(home / "tabletide");
  ASSERT_FALSE(userId.empty());
  {
    DocumentCache cache(home / "tabletide" / "cloud-cache.sqlite", hostile.url());
    std::optional<CachedDocument> unsent = cache.Unsent("users", userId);
    ASSERT_TRUE(unsent.has_value()) << "the save that could not land is kept on the device";
    EXPECT_NE(unsent->body.find("coins"), std::string::npos);
  }
  // The server answers again: the next start sends it.
  hostile.Clear();
  GameProcess again(home, hostile.url());
  ASSERT_TRUE(WaitFor(
      [&] {
        StoreRead stored = backend->store()->Get("users", userId);
        return stored.ok && stored.document.has_value();
      },
      std::chrono::seconds(60)));
  double took = 0;
  EXPECT_EQ(again.Terminate(std::chrono::seconds(5), &took), 0);
}
