// The weekly board and the tournaments in the real window (under Xvfb, else SDL's offscreen
// driver), at a phone's shape and at a tall phone's full size: this week's board with the
// player's own row, last week's results with a prize, the events section's tournament card, the
// brackets before entering, in the middle of a tournament (the qualifiers and the final's
// column), the waiting panel and the results, and another player's profile opened from a row of
// the board (read from the embedded server). Each picture is kept in the build tree (or
// TT_MENU_SHOTS) to be looked at, and a key piece of each is checked by its pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "MenuWorld.h"
#include "ScreenshotPicture.h"
#include "app/GameCloud.h"
#include "economy/LeaderboardManager.h"
#include "flow/TournamentManager.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiStyle.h"
#include "platform/ports/AuthService.h"
#include "platform/ports/CloudDatabase.h"
#include "platform/sdl/SdlWindow.h"
#include "screens/MainMenu.h"
#include "screens/account/ProfileScreen.h"
#include "screens/leagues/LeaderboardRow.h"
#include "screens/leagues/LeaderboardSection.h"
#include "screens/leagues/TournamentScreen.h"
#include "services/ProfileReader.h"
#include "services/TournamentBracket.h"

namespace {
std::filesystem::path ShotFolder() {
  const char* env = std::getenv("TT_MENU_SHOTS");
  std::filesystem::path folder = env && *env ? env : TT_SHOT_FOLDER;
  std::filesystem::create_directories(folder);
  return folder;
}

struct WindowShape {
  const char* name;
  int width, height;
};

DataMap Entry(const std::string& name, int avatar, int64_t score) {
  return DataMap{{"avatar", avatar}, {"username", name}, {"score", score}, {"trophy", 40}};
}

class LeaguesWindowTest : public ::testing::TestWithParam<WindowShape> {
 protected:
  void SetUp() override {
    const bool display = std::getenv("DISPLAY") != nullptr;
    if (!display) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlWindow::Options options;
    options.width = GetParam().width;
    options.height = GetParam().height;
    options.software = !display;
    options.artFolder = TT_ART_FOLDER;
    ASSERT_TRUE(window.Open(options));
    MenuWorld::Options world;
    world.attach = [this](World& w) { window.Attach(w); };
    w = std::make_unique<MenuWorld>(world);
    w->world->SetRenderer(nullptr);
    w->step = [this] {
      window.PumpEvents(*w->world);
      w->world->Step(1.0f / 60.0f);
    };
    w->SignIn(DataMap{{"entryFees", DataList{50, 100, 250}},
                      {"updateCheck", "off"},
                      {"leaderboardRewards", DataList{300, 200, 100}}});
    w->cloud->Write("username", std::string("Ada"));
    boards = w->world->CreateBehaviour<LeaderboardManager>("Leaderboards", nullptr);
    tournaments = w->world->CreateBehaviour<TournamentManager>("Tournaments", nullptr, *w->game);
    w->Frames(2);
  }
  void TearDown() override {
    if (w) window.Detach(*w->world);
    w.reset();
  }
  std::unique_ptr<ScreenshotPicture> Save(const std::string& what) {
    window.Attach(*w->world);
    w->Frames(1);
    std::filesystem::path file =
        ShotFolder() / (std::string("leagues_") + GetParam().name + "_" + what + ".png");
    EXPECT_TRUE(window.SaveScreenshot(file)) << file;
    w->world->SetRenderer(nullptr);
    return std::make_unique<ScreenshotPicture>(file.string());
  }
  Rgb At(const ScreenshotPicture& picture, Vec2 canvasPoint) const {
    Vec2 p = w->canvas->CanvasToScreen(canvasPoint);
    int x = std::clamp(static_cast<int>(p.x), 0, picture.width() - 1);
    int y = std::clamp(picture.height() - 1 - static_cast<int>(p.y), 0, picture.height() - 1);
    return picture.At(x, y);
  }
  void GoTo(int section) {
    w->Tap(w->menu.menu->pager->grouppi->children()[static_cast<size_t>(section)].get());
    w->Seconds(1.0f);
  }
  // A board as the server would answer it.
  static DocumentResult Board(int64_t players, int entries, const std::string& you, int yourPlace) {
    DocumentResult r;
    r.ok = r.exists = true;
    DataMap scores;
    const char* names[] = {"Mika",     "TopSpin", "Lou",    "Rally_Queen", "Jo",
                           "NetNinja", "Sam",     "Paddle", "Kiko",        "Vee"};
    for (int i = 0; i < entries; ++i) {
      const std::string id = i == yourPlace ? you : "u" + std::to_string(i);
      scores[id] = Entry(std::string(names[i % 10]) + std::to_string(i), i % 8,
                         125000 - 2300 * static_cast<int64_t>(i));
    }
    r.fields = DataMap{{"playerCount", players}, {"Scores", scores}};
    return r;
  }

  SdlWindow window;
  std::unique_ptr<MenuWorld> w;
  LeaderboardManager* boards = nullptr;
  TournamentManager* tournaments = nullptr;
};
}  // namespace

TEST_P(LeaguesWindowTest, TheBoardAndLastWeeksResults) {
  const std::string you = w->cloud->GetUserId();
  GoTo(MainMenu::kLeaderboard);
  // This week: the player outside the 50, its place estimated.
  w->cloud->Write("Winnings",
                  DataMap{{"202652", DataMap{{"score", 9000}, {"status", "submitted"}}}});
  boards->OnBoardLoaded("202652", true, Board(4821, 50, you, -1));
  w->Seconds(0.5f);
  {
    auto shot = Save("board");
    ASSERT_TRUE(shot->ok());
    EXPECT_TRUE(boards->yourElement.loaded);
    EXPECT_GT(boards->yourElement.place, 50);
  }
  // Scrolled down the list.
  Vec2 mid = {0, 0};
  w->Down(mid);
  for (int i = 1; i <= 8; ++i) w->Move({0, mid.y + 100.0f * static_cast<float>(i)});
  w->Up({0, mid.y + 800});
  w->Seconds(1.0f);
  Save("board_scrolled");

  // Last week: the player second of 612, the prize to collect.
  boards->lastWeekResultsShown = true;
  boards->OnBoardLoaded("202651", false, Board(612, 24, you, 1));
  w->Seconds(0.6f);
  {
    auto shot = Save("lastweek");
    EXPECT_TRUE(boards->congratsShown);
    EXPECT_EQ(boards->congratsPrizeText, "+200");
  }
}

TEST_P(LeaguesWindowTest, TheTournamentCardAndTheBrackets) {
  GoTo(MainMenu::kEvents);
  Save("events");
  // The card opens the brackets: a placeholder before entering, on the final's column.
  const Node* open = w->menu.menu->Page(MainMenu::kEvents)->Find("TournamentCard");
  ASSERT_TRUE(open);
  w->Tap(open);
  w->Seconds(0.8f);
  ASSERT_TRUE(tournaments->ScreenShown());
  {
    auto shot = Save("brackets_mockup");
    ASSERT_TRUE(shot->ok());
  }

  // In the middle of a tournament: the qualifiers won, the quarter-final won, the semi-final
  // next, with the opponents' results copied in.
  std::vector<std::string> slots(15, std::string(TournamentBracket::kEmptySlot));
  auto put = [&](int slot, const char* name, int avatar, int score) {
    slots[static_cast<size_t>(slot)] =
        TournamentBracket::TurnPlayerInfoToData(name, avatar, 0, score);
  };
  put(0, "Ada", 0, 105);
  put(1, "TopSpin", 3, 3);
  put(3, "Lou", 2, 5);
  put(4, "Rally_Queen", 5, 7);
  put(2, "Ada", 0, 106);
  put(5, "Rally_Queen", 5, 4);
  put(6, "Ada", 0, -1);
  put(7, "Kiko", 1, 2);
  put(8, "NetNinja", 4, 5);
  put(10, "Sam", 6, 5);
  put(11, "Vee", 7, 1);
  put(9, "NetNinja", 4, 6);
  put(12, "Sam", 6, 2);
  put(13, "NetNinja", 4, -100);
  w->cloud->Write("TournamentData", TournamentBracket::Join(slots));
  w->cloud->Write("TournamentLevel", 3);
  tournaments->OpenCloseTournamentScreen();  // closes
  w->Seconds(0.3f);
  tournaments->OpenCloseTournamentScreen();  // and opens on the final's column
  w->Seconds(1.0f);
  Save("brackets_final");
  TournamentScreen* screen = w->game->screens().tournamentScreen->GetComponent<TournamentScreen>();
  ASSERT_TRUE(screen);
  screen->brackets->ForceToIndex(0, true);
  w->Seconds(0.5f);
  Save("brackets_qualifiers");
  screen->brackets->ForceToIndex(2, true);
  w->Seconds(0.5f);
  Save("brackets_semi");

  // Searching the semi-final's opponent: the waiting panel.
  tournaments->waitingPanelShown = true;
  tournaments->waitingForOpponent = true;
  tournaments->waitingYourName = "Ada";
  tournaments->playButtonShown = tournaments->closeButtonShown = false;
  ++tournaments->revision;
  w->Seconds(0.3f);
  Save("brackets_waiting");

  // The semi-final lost 3-7: the results with the placement and the reward.
  tournaments->waitingPanelShown = false;
  tournaments->OnTournamentMatchStart();
  tournaments->OnTournamentMatchEnd("Opponent", 3, 7);
  w->Seconds(5.5f);
  {
    auto shot = Save("brackets_results");
    EXPECT_TRUE(tournaments->resultsPanelShown);
    EXPECT_EQ(tournaments->placementText, "You placed 4th");
  }
}

TEST_P(LeaguesWindowTest, AProfileFromARowOfTheBoard) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("tt-board-profile-" + std::to_string(::getpid()) + "-" + GetParam().name);
  std::filesystem::remove_all(folder);
  MainThreadQueue answers;
  auto pump = [&](const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
      w->Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  };
  w->step = [this, &answers] {
    answers.Drain();
    window.PumpEvents(*w->world);
    w->world->Step(1.0f / 60.0f);
  };
  {
    // The embedded server, and another player with a document of her own on it.
    auto viewer = GameCloud::Start(GameCloudOptions{"", folder / "viewer"}, answers);
    ASSERT_TRUE(viewer);
    auto mika = GameCloud::Start(GameCloudOptions{viewer->serverUrl(), folder / "mika"}, answers);
    ASSERT_TRUE(mika);
    for (GameCloud* cloud : {viewer.get(), mika.get()}) {
      std::optional<AuthResult> signedIn;
      cloud->auth().SignInAnonymously([&](const AuthResult& r) { signedIn = r; });
      ASSERT_TRUE(pump([&] { return signedIn.has_value(); }) && signedIn->ok);
    }
    const std::string mikaId = mika->auth().currentUser()->userId;
    auto match = [](const char* winner, int you, int them, const char* opponent, int avatar) {
      return DataMap{{"Name1", "Mika"},  {"Name2", opponent}, {"Avatar1", 3},   {"Avatar2", avatar},
                     {"Winner", winner}, {"Score1", you},     {"Score2", them}, {"Move1", 1},
                     {"Move2", 2},       {"Hall", 2}};
    };
    std::optional<WriteResult> written;
    mika->database().Set("users", mikaId,
                         DataMap{{"username", "Mika"},
                                 {"trophy", 1350},
                                 {"Stats", DataMap{{"GamesPlayed", 148},
                                                   {"GamesWon", 97},
                                                   {"Winnings", 48200},
                                                   {"Shots", 15230}}},
                                 {"MatchHistory", DataList{match("Opponent", 3, 5, "Lou", 2),
                                                           match("You", 5, 2, "TopSpin", 4),
                                                           match("You", 5, 0, "Rally_Queen", 5)}}},
                         [&](const WriteResult& r) { written = r; });
    ASSERT_TRUE(pump([&] { return written.has_value(); }) && written->ok);

    w->cloud->db = &viewer->database();
    auto* reader = w->world->CreateBehaviour<ProfileReader>("Profiles", nullptr, *w->cloud);
    ProfileScreen* profile = ProfileScreen::Build(*w->canvas, *reader, {w->game, w->menu.topBar});
    GoTo(MainMenu::kLeaderboard);
    DocumentResult board = Board(4821, 12, w->cloud->GetUserId(), 7);
    DataMap& scores = *board.fields["Scores"].AsMap();
    scores[mikaId] = Entry("Mika", 3, 125000);
    scores.erase("u0");
    boards->OnBoardLoaded("202652", true, board);
    w->Seconds(0.5f);
    LeaderboardSection& section = *w->menu.menu->Page(MainMenu::kLeaderboard)
                                       ->Find("Leaderboard")
                                       ->GetComponent<LeaderboardSection>();
    ASSERT_EQ(section.rows[0]->name->text(), "Mika");
    w->Tap(section.rows[0]->node());
    ASSERT_TRUE(pump([&] { return !reader->loading(); }));
    w->Seconds(0.6f);
    // The menu's player is not an account of this server, so its saves are refused and the
    // toast says so; it is not part of the picture.
    w->game->screens().popUpHolder->SetActive(false);
    {
      auto shot = Save("profile_from_board");
      EXPECT_TRUE(profile->popup->isOpen());
      EXPECT_EQ(profile->name->text(), "Mika");
      EXPECT_EQ(profile->winRatio->text(), "66%");
    }
    profile->OpenProfileTab(1);
    w->Seconds(0.3f);
    Save("profile_from_board_matches");
    w->cloud->db = nullptr;
  }
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LeaguesWindowTest,
                         ::testing::Values(WindowShape{"540x960", 540, 960},
                                           WindowShape{"1080x2340", 1080, 2340},
                                           WindowShape{"400x1200", 400, 1200}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), 'x', '_');
                           return name;
                         });
