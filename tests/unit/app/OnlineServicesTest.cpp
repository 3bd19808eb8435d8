#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/EmbeddedRooms.h"
#include "app/GameWorld.h"
#include "app/OnlineServices.h"
#include "app/QuickMatch.h"
#include "flow/GameManager.h"
#include "match/ScoreHandler.h"
#include "platform/cloud/HttpClient.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/World.h"
#include "platform/net/enet/EnetRoomTransport.h"
#include "platform/ports/AuthService.h"
#include "services/CloudManager.h"

namespace {

// Runs frames with short real pauses (the cloud answers from its own thread) until the
// condition holds or the wall-clock limit passes.
bool RunUntil(HeadlessBackend& backend, const std::function<bool()>& condition,
              double wallSeconds = 15.0) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (std::chrono::steady_clock::now() < end) {
    backend.RunFrames(1);
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return condition();
}

// The game as the window builds it, on the headless backend, with the embedded backend.
struct Session {
  explicit Session(const std::filesystem::path& folder) {
    services = OnlineServices::Start({"", folder});
    if (!services) return;
    GameWorldOptions options;
    options.seed = 5;
    options.online = services.get();
    game = std::make_unique<GameWorld>(options);
    world = &game->world();
    backend = std::make_unique<HeadlessBackend>(*world);
    game->Build();
  }
  ~Session() {
    backend.reset();
    game.reset();
    services.reset();
  }
  std::unique_ptr<OnlineServices> services;
  std::unique_ptr<GameWorld> game;
  World* world = nullptr;
  std::unique_ptr<HeadlessBackend> backend;
};

}  // namespace

TEST(OnlineServices, AGuestIsSignedInAtStartAndKeepsItsProgressAcrossLaunches) {
  auto folder = std::filesystem::temp_directory_path() / "tt-online-services-test";
  std::filesystem::remove_all(folder);
  std::string userId;
  {
    Session first(folder);
    ASSERT_NE(first.services, nullptr);
    ASSERT_TRUE(RunUntil(*first.backend, [&] { return first.services->loaded(); }));
    CloudManager& cloud = *CloudManager::instance;
    userId = cloud.GetUserId();
    EXPECT_NE(userId, "None");
    ASSERT_NE(first.services->rooms(), nullptr);  // the embedded room service runs too
    EXPECT_EQ(cloud.ReadAmount("coins"), 300);    // a new player's starting coins
    // The game's room client reaches the embedded rooms with the account's token, and the
    // service names the player by the account it checked.
    auto rooms = MakeEnetRoomClient(first.services->rooms()->clientConfig);
    rooms->SetAuthToken(first.services->auth().AccessToken());
    rooms->SetNickname("Tester");
    rooms->AttachTo(*first.world);
    ASSERT_TRUE(rooms->ConnectToRegion("eu", "26"));
    ASSERT_TRUE(
        RunUntil(*first.backend, [&] { return rooms->state() == ClientState::ConnectedToMaster; }));
    EXPECT_EQ(rooms->userId(), userId);
    rooms->Disconnect();
    cloud.Write("coins", 777);
    cloud.WriteSelected("Ball", 2);
    // The game closes at once, before the debounced upload has run.
  }
  {
    Session second(folder);
    ASSERT_NE(second.services, nullptr);
    ASSERT_TRUE(RunUntil(*second.backend, [&] { return second.services->loaded(); }));
    CloudManager& cloud = *CloudManager::instance;
    EXPECT_EQ(cloud.GetUserId(), userId);  // the kept sign-in
    EXPECT_EQ(cloud.ReadAmount("coins"), 777);
    EXPECT_EQ(cloud.ReadSelected("Ball"), 2);
  }
  std::filesystem::remove_all(folder);
}

TEST(OnlineServices, TheQuickMatchSearchesOnceSignedInAndTakesTheBotWhenNobodyComes) {
  auto folder = std::filesystem::temp_directory_path() / "tt-online-quick-match-test";
  std::filesystem::remove_all(folder);
  {
    Session s(folder);
    ASSERT_NE(s.services, nullptr);
    GameManager& game = *s.game->game();
    QuickMatch& quick = *s.game->quickMatch();
    int joins = 0;
    bool joinedWithBot = false;
    Connection counted = game.playersJoined.Connect([&](bool bot) {
      ++joins;
      joinedWithBot = bot;
    });
    // From the first frame the search waits for the sign-in, then connects to the embedded rooms.
    s.backend->RunFrames(1);
    EXPECT_TRUE(quick.Searching());
    ASSERT_TRUE(RunUntil(*s.backend, [&] { return game.IsConnecting(); }));
    EXPECT_TRUE(s.services->loaded());
    // A new player is matched with the bot when the fallback's time is up; the quick match stops
    // searching and the match starts behind its pre-match sequence.
    ASSERT_TRUE(RunUntil(
        *s.backend, [&] { return joins > 0; }, 30.0));
    EXPECT_EQ(joins, 1);
    EXPECT_TRUE(joinedWithBot);
    ASSERT_TRUE(RunUntil(*s.backend, [&] { return s.game->score()->IsGameOn(); }));
    EXPECT_FALSE(quick.Searching());
    EXPECT_EQ(joins, 1);
  }
  std::filesystem::remove_all(folder);
}

TEST(OnlineServices, AMatchsAnalyticsReachTheBackend) {
  auto folder = std::filesystem::temp_directory_path() / "tt-online-analytics-test";
  std::filesystem::remove_all(folder);
  {
    Session s(folder);
    ASSERT_NE(s.services, nullptr);
    GameManager& game = *s.game->game();
    bool ended = false;
    Connection end = game.gameEnded.Connect([&](const GameEnd&) { ended = true; });
    // The quick match against the bot, played to its end with nobody at the controls.
    ASSERT_TRUE(RunUntil(
        *s.backend, [&] { return s.game->score() && s.game->score()->IsGameOn(); }, 30.0));
    ASSERT_TRUE(RunUntil(
        *s.backend,
        [&] {
          s.backend->RunFrames(30);
          return ended;
        },
        30.0));
    // The match's events (games, the hall, bot games) go to the backend in a batch.
    HttpClient metrics(s.services->serverUrl());
    auto counted = [&](const std::string& event) {
      HttpReply reply = metrics.Send("GET", "/metrics");
      std::string key = "tabletide_analytics_events_total{event=\"" + event + "\"} ";
      size_t at = reply.body.find(key);
      return at == std::string::npos ? 0 : std::stoll(reply.body.substr(at + key.size()));
    };
    ASSERT_TRUE(RunUntil(
        *s.backend, [&] { return counted("Games") >= 2; }, 15.0));
    EXPECT_GE(counted("Bots"), 1);
    EXPECT_TRUE(s.game->analytics().events().empty()) << "online, nothing stays with the stand-in";
  }
  std::filesystem::remove_all(folder);
}
