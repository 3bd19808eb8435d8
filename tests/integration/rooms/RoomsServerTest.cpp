// The rooms module inside tabletide-server's process: players prove who they are with the
// accounts module's tokens, and the service's counters appear on /metrics. Also the game's
// in-process default checking tokens through the accounts API.
#include <gtest/gtest.h>

#include <filesystem>

#include "ApiClient.h"
#include "RoomsTestKit.h"
#include "app/EmbeddedRooms.h"
#include "server/accounts/AccountsModule.h"
#include "server/app/ServerApp.h"
#include "server/rooms/HttpTokenVerifier.h"
#include "server/rooms/module/RoomsModule.h"

namespace {

// Each test runs against its own server and data folder. The fixture owns the server through app_;
// rooms_ only borrows the module handed over to it, so it must not be used once app_ is reset.
class RoomsServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seed and test name keep tests apart. The same pair can recur in a later run, so
    // leftovers are deleted before the server starts.
    folder_ = std::filesystem::temp_directory_path() /
              ("tt-rooms-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    ServerConfig config;
    config.Set("host", "127.0.0.1");
    // With port 0 the system picks a free port, so url() has to ask app_ for the real one and is
    // useful only after Start().
    config.Set("port", "0");
    config.Set("data-dir", folder_.string());
    config.Set("modules", "accounts,rooms");
    config.Set("rooms-regions", "eu:0");
    app_ = std::make_unique<ServerApp>(config);
    app_->AddModule(std::make_unique<AccountsModule>());
    auto rooms = std::make_unique<RoomsModule>();
    // Taken before the move, which leaves rooms empty.
    rooms_ = rooms.get();
    app_->AddModule(std::move(rooms));
    ASSERT_TRUE(app_->Start());
    api_ = std::make_unique<ApiClient>(url());
  }
  void TearDown() override {
    // This also runs when SetUp stopped at a failed assertion, so api_ may still be null. The
    // folder goes last, after the server that uses it.
    api_.reset();
    if (app_) app_->Stop();
    app_.reset();
    std::filesystem::remove_all(folder_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(app_->port()); }
  RoomClientConfig ClientConfig() const {
    RoomClientConfig config;
    config.regions = rooms_->service()->endpoints();
    return config;
  }

  std::filesystem::path folder_;
  std::unique_ptr<ServerApp> app_;
  RoomsModule* rooms_ = nullptr;
  std::unique_ptr<ApiClient> api_;
};

}  // namespace

TEST_F(RoomsServer, PlayersAreKnownByTheirAccountsAndCountedOnTheMetricsPage) {
  ApiClient::Guest first = api_->NewGuest(), second = api_->NewGuest();
  ASSERT_FALSE(first.token.empty());
  TestPlayer a("a", ClientConfig()), b("b", ClientConfig());
  // Replaces the "token-a" that TestPlayer's constructor set, which these accounts never issued.
  // It has to happen before connecting.
  a.client->SetAuthToken(first.token);
  b.client->SetAuthToken(second.token);
  ASSERT_TRUE(ConnectAndWait(a));
  ASSERT_TRUE(ConnectAndWait(b));
  EXPECT_EQ(a.client->userId(), first.userId);

  RoomOptions options;
  options.visible = false;
  ASSERT_TRUE(a.client->CreateRoom("MNPD", options));
  // The room must exist before b asks for it by name, so a's join is awaited first.
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.events.Has("joined"); }));
  ASSERT_TRUE(b.client->JoinRoom("MNPD"));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.events.Has("entered " + second.userId); }));
  const RoomState& room = *b.client->room();
  // Read from b's copy of the room, so this checks the identity other players see, not just a's
  // own.
  EXPECT_EQ(room.Find(room.masterActor)->userId, first.userId);

  httplib::Client http(url());
  auto page = http.Get("/metrics");
  ASSERT_TRUE(page);
  // The closing newline pins the whole value: without it, "2" would also match 20. Both players
  // are still connected here and the forger does not exist yet.
  EXPECT_NE(page->body.find("tabletide_rooms_players 2\n"), std::string::npos) << page->body;
  EXPECT_NE(page->body.find("tabletide_rooms_rooms 1\n"), std::string::npos);
  // The first name carries no value because message traffic varies with timing; the other two must
  // be exactly 0.
  for (const char* counter :
       {"tabletide_rooms_messages_in_total", "tabletide_rooms_unidentified_aged_out_total 0\n",
        "tabletide_rooms_oversized_datagrams_total 0\n"}) {
    EXPECT_NE(page->body.find(counter), std::string::npos) << counter;
  }

  // A token the accounts never issued gets nowhere.
  TestPlayer forger("forger", ClientConfig());
  forger.client->SetAuthToken(first.token + "x");
  // True means only that the attempt began; the refusal arrives later as an event, while pumping.
  ASSERT_TRUE(forger.client->ConnectToBestRegion("26"));
  EXPECT_TRUE(
      PumpUntil({&forger}, [&] { return forger.events.Has("disconnected AuthenticationFailed"); }));
}

TEST_F(RoomsServer, InProcessDefaultChecksTokensThroughTheAccountsApi) {
  ApiClient::Guest guest = api_->NewGuest();
  // A second room service, apart from the fixture's, given only the server's address. Declared
  // before the players, it is destroyed after them, and still before TearDown stops the server.
  std::optional<EmbeddedRooms> embedded = StartEmbeddedRooms(url());
  ASSERT_TRUE(embedded);
  ASSERT_EQ(embedded->clientConfig.regions.size(), 1u);
  EXPECT_EQ(embedded->clientConfig.regions[0].host, "127.0.0.1");

  TestPlayer player("p", embedded->clientConfig);
  player.client->SetAuthToken(guest.token);
  ASSERT_TRUE(ConnectAndWait(player));
  EXPECT_EQ(player.client->userId(), guest.userId);
  // No region was asked for, so the best one was chosen from a list of one.
  EXPECT_EQ(player.client->region(), "eu");

  TestPlayer stranger("s", embedded->clientConfig);
  stranger.client->SetAuthToken("not-a-token");
  ASSERT_TRUE(stranger.client->ConnectToBestRegion("26"));
  EXPECT_TRUE(PumpUntil({&stranger},
                        [&] { return stranger.events.Has("disconnected AuthenticationFailed"); }));
}
