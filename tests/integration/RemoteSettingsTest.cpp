// The game-wide settings document on the real cloud client and server: fetched at sign-in,
// missing settings leave every hall offline, a retry picks up what the operator wrote, and the
// version check.
#include <gtest/gtest.h>

#include "PlayerDataTestKit.h"
#include "common/DataJson.h"
#include "economy/HallManager.h"
#include "server/storage/DocumentStore.h"

namespace {

class RemoteSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.app());
    ASSERT_TRUE(game.SignInAsGuest());
  }
  CloudManager& cloud() { return game.cloud(); }
  // Writes the settings document as the operator does.
  void Publish(const DataMap& fields) {
    ASSERT_TRUE(
        server.app()
            ->store()
            ->Put("gamesettings", "settings", datajson::ToText(fields), WriteCondition::Always())
            .ok());
  }
  bool Fetch() {
    int answers = cloud().enteredFromLoginScreen + cloud().newVersionScreenShown;
    cloud().LoadGameSettings();
    return game.RunUntil(
        [&] { return cloud().enteredFromLoginScreen + cloud().newVersionScreenShown > answers; });
  }

  TemporaryFolder folder;
  FixedPortServer server{folder.path() / "server"};
  CloudGame game{folder.path() / "client", server.url()};
};

}  // namespace

TEST_F(RemoteSettingsTest, WithoutSettingsNoHallIsOnlineUntilARetryFindsThem) {
  ASSERT_TRUE(Fetch());
  EXPECT_FALSE(cloud().foundSettings);
  EXPECT_TRUE(game.game->halls->hallsDisabledNoticeShown);
  EXPECT_EQ(game.game->data->GetOnlineHallCount(), 0);
  EXPECT_EQ(cloud().enteredFromLoginScreen, 1);  // the player still gets into the game

  Publish(DataMap{{"entryFees", DataList{0, 20, 50}},
                  {"updateCheck", "off"},
                  {"leaderboardRewards", DataList{300, 200, 100}},
                  {"botsTimerSecs", 6}});
  cloud().RetryLoadGameSettings();
  EXPECT_TRUE(cloud().retryingSettings);
  cloud().RetryLoadGameSettings();  // one retry at a time
  ASSERT_TRUE(game.RunUntil([&] { return !cloud().retryingSettings; }));
  EXPECT_TRUE(cloud().foundSettings);
  EXPECT_FALSE(game.game->halls->hallsDisabledNoticeShown);
  EXPECT_EQ(game.game->data->GetEntryFee(2), 50);
  EXPECT_EQ(game.game->data->GetOnlineHallCount(), 2);
  EXPECT_EQ(cloud().ReadSettings("botsTimerSecs").ReadInt32(), 6);
  EXPECT_TRUE(cloud().ReadSettings("botsForce").IsNull());
  EXPECT_EQ(cloud().enteredFromLoginScreen, 1);  // a retry does not restart the login
}

TEST_F(RemoteSettingsTest, ANewerPublishedVersionStopsThePlayerAtTheNewVersionScreen) {
  struct Case {
    const char* updateCheck;
    int published;
    bool stopped;
  };
  for (Case c : {Case{"on", 26, false}, Case{"off", 99, false}, Case{"on", 27, true}}) {
    Publish(DataMap{{"entryFees", DataList{50}},
                    {"updateCheck", c.updateCheck},
                    {"versionAndroid", c.published}});
    cloud().newVersionScreenShown = false;
    ASSERT_TRUE(Fetch());
    EXPECT_TRUE(cloud().foundSettings);
    EXPECT_EQ(cloud().newVersionScreenShown, c.stopped) << c.updateCheck << c.published;
  }
  EXPECT_EQ(cloud().newVersionDebugText, "C:26/N:27/25:");
  EXPECT_EQ(cloud().enteredFromLoginScreen, 2);
}
