// A row of the weekly board, and a place on last week's podium, open that player's profile read
// from the server (the embedded one, in this process) with the player's name and statistics; a
// row whose player has no document says so on the profile.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "CloudTestSupport.h"
#include "MenuWorld.h"
#include "app/GameCloud.h"
#include "economy/LeaderboardManager.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/ports/AuthService.h"
#include "platform/ports/CloudDatabase.h"
#include "screens/MainMenu.h"
#include "screens/account/ProfileScreen.h"
#include "screens/leagues/LastWeekPopup.h"
#include "screens/leagues/LeaderboardRow.h"
#include "screens/leagues/LeaderboardSection.h"
#include "services/ProfileReader.h"

namespace {

std::string SignInGuest(GameCloud& cloud, MainThreadQueue& answers) {
  std::optional<AuthResult> result;
  cloud.auth().SignInAnonymously([&](const AuthResult& r) { result = r; });
  PumpUntil(answers, [&] { return result.has_value(); });
  return result && result->ok && cloud.auth().currentUser() ? cloud.auth().currentUser()->userId
                                                            : "";
}

DataMap Entry(const std::string& name, int avatar, int64_t score) {
  return DataMap{{"avatar", avatar}, {"username", name}, {"score", score}, {"trophy", 40}};
}

struct BoardProfiles : ::testing::Test {
  void SetUp() override {
    viewer = GameCloud::Start(GameCloudOptions{"", folder.path() / "viewer"}, answers);
    ASSERT_TRUE(viewer);
    ASSERT_FALSE(SignInGuest(*viewer, answers).empty());
    // Rosa plays on another device against the same server and has a document of her own.
    rosaCloud =
        GameCloud::Start(GameCloudOptions{viewer->serverUrl(), folder.path() / "rosa"}, answers);
    ASSERT_TRUE(rosaCloud);
    rosa = SignInGuest(*rosaCloud, answers);
    ASSERT_FALSE(rosa.empty());
    std::optional<WriteResult> written;
    rosaCloud->database().Set("users", rosa,
                              DataMap{{"username", "Rosa"},
                                      {"trophy", 420},
                                      {"Stats", DataMap{{"GamesPlayed", 10}, {"GamesWon", 7}}}},
                              [&](const WriteResult& r) { written = r; });
    ASSERT_TRUE(PumpUntil(answers, [&] { return written.has_value(); }));
    ASSERT_TRUE(written->ok) << written->error;

    w = std::make_unique<MenuWorld>();
    w->SignIn(DataMap{{"updateCheck", "off"}, {"leaderboardRewards", DataList{300, 200, 100}}});
    w->cloud->db = &viewer->database();
    w->step = [this] {
      answers.Drain();
      w->backend->RunFrames(1, 1.0f / 60.0f);
    };
    reader = w->world->CreateBehaviour<ProfileReader>("Profiles", nullptr, *w->cloud);
    profile = ProfileScreen::Build(*w->canvas, *reader, {w->game, w->menu.topBar});
    boards = w->world->CreateBehaviour<LeaderboardManager>("Leaderboards", nullptr);
    w->Frames(2);
  }
  void TearDown() override {
    if (w && w->cloud) w->cloud->db = nullptr;
    w.reset();
  }
  // Runs frames, with short real pauses for the server's answers, until the condition holds.
  bool Until(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition() && std::chrono::steady_clock::now() < end) {
      w->Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
  }
  // A board of Rosa first, a player without a document second, and the viewer third.
  DocumentResult Board() const {
    DocumentResult r;
    r.ok = r.exists = true;
    r.fields = DataMap{{"playerCount", 640},
                       {"Scores", DataMap{{rosa, Entry("Rosa", 2, 9000)},
                                          {"gone-player", Entry("Gone", 1, 7000)},
                                          {w->cloud->GetUserId(), Entry("You", 0, 500)}}}};
    return r;
  }

  TemporaryFolder folder;
  MainThreadQueue answers;
  std::unique_ptr<GameCloud> viewer;
  std::unique_ptr<GameCloud> rosaCloud;
  std::string rosa;
  std::unique_ptr<MenuWorld> w;  // before the clouds go
  ProfileReader* reader = nullptr;
  ProfileScreen* profile = nullptr;
  LeaderboardManager* boards = nullptr;
};

}  // namespace

TEST_F(BoardProfiles, ARowOrAPodiumPlaceOpensThatPlayersProfileAndAMissingOneSaysSo) {
  LeaderboardSection& section = *w->menu.menu->Page(MainMenu::kLeaderboard)
                                     ->Find("Leaderboard")
                                     ->GetComponent<LeaderboardSection>();
  w->Tap(
      w->menu.menu->pager->grouppi->children()[static_cast<size_t>(MainMenu::kLeaderboard)].get());
  w->Seconds(0.8f);
  boards->OnBoardLoaded("202652", true, Board());
  w->Frames(2);
  ASSERT_EQ(section.rows[0]->name->text(), "Rosa");

  // Rosa's row: her profile as the server holds it.
  w->Tap(section.rows[0]->node());
  EXPECT_TRUE(profile->popup->isOpen());
  ASSERT_TRUE(Until([&] { return !reader->loading(); }));
  w->Frames(2);
  EXPECT_EQ(profile->name->text(), "Rosa");
  EXPECT_EQ(profile->trophies->text(), "420");
  EXPECT_EQ(profile->games->text(), "10");
  EXPECT_EQ(profile->winRatio->text(), "70%");
  EXPECT_FALSE(profile->rename->node()->activeSelf());  // not the player's own
  w->Tap(profile->close->node());
  w->Seconds(0.5f);
  EXPECT_FALSE(profile->popup->isOpen());

  // A row whose player has no document: the profile says so.
  w->Tap(section.rows[1]->node());
  ASSERT_TRUE(Until([&] { return !reader->loading(); }));
  w->Frames(2);
  EXPECT_TRUE(profile->popup->isOpen());
  EXPECT_FALSE(profile->content->activeSelf());
  EXPECT_EQ(profile->loadingText->text(), "Couldn't find this player");
  profile->popup->Close();
  w->Seconds(0.5f);

  // Last week's podium: the winner's place opens her profile too.
  boards->lastWeekResultsShown = true;
  boards->OnBoardLoaded("202651", false, Board());
  w->Seconds(0.5f);
  LastWeekPopup& lastWeek = *w->canvas->node()->GetComponent<LastWeekPopup>();
  ASSERT_TRUE(lastWeek.popup->isOpen());
  w->Tap(lastWeek.podium[0]);
  EXPECT_TRUE(profile->popup->isOpen());
  ASSERT_TRUE(Until([&] { return !reader->loading(); }));
  w->Frames(2);
  EXPECT_EQ(profile->name->text(), "Rosa");
}
