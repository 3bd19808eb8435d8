// The match screens in the real window (SDL's offscreen driver, in this process), at a phone's
// and a tall phone's shape: the search, the versus screen, the match's overlay with its quick
// messages, the silent opponent's countdown, the leave and lost-connection pop-ups, the results
// while their rewards come and once they are paid, and the offer when every bag slot is taken.
// Each picture is kept in the build tree (or TT_MATCH_SHOTS) to be looked at; a few places are
// checked by their colour.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ScreensWorld.h"
#include "ScreenshotPicture.h"
#include "common/Words.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiStyle.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "protocol/RoomTypes.h"
#include "screens/MatchHud.h"
#include "screens/NextMatch.h"
#include "screens/ResultsScreen.h"
#include "screens/ScreenKit.h"

namespace {
std::filesystem::path ShotFolder() {
  const char* env = std::getenv("TT_MATCH_SHOTS");
  std::filesystem::path folder = env && *env ? env : TT_SHOT_FOLDER;
  std::filesystem::create_directories(folder);
  return folder;
}

int Distance(Rgb a, Color b) {
  return std::abs(a.r - static_cast<int>(b.r * 255)) + std::abs(a.g - static_cast<int>(b.g * 255)) +
         std::abs(a.b - static_cast<int>(b.b * 255));
}

struct WindowShape {
  const char* name;
  int width, height;
};

class MatchScreensWindowTest : public ::testing::TestWithParam<WindowShape> {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlWindow::Options options;
    options.width = GetParam().width;
    options.height = GetParam().height;
    options.software = true;
    options.artFolder = TT_ART_FOLDER;
    ASSERT_TRUE(window.Open(options));
    window.Attach(s.world);
    s.Build();
    Frames(1);
    s.SignIn();
  }
  void TearDown() override { window.Detach(s.world); }
  // Runs frames without drawing them (the software renderer is slow at a tall phone's size).
  void Frames(int n) {
    s.world.SetRenderer(nullptr);
    for (int i = 0; i < n; ++i) {
      window.PumpEvents(s.world);
      s.world.Step(1.0f / 60.0f);
    }
    s.world.SetRenderer(&window.renderer());
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  // Draws the frame and saves it.
  std::filesystem::path Save(const std::string& what) {
    window.PumpEvents(s.world);
    s.world.Step(1.0f / 60.0f);
    std::filesystem::path file =
        ShotFolder() / ("match_" + std::string(GetParam().name) + "_" + what + ".png");
    EXPECT_TRUE(window.SaveScreenshot(file)) << file;
    return file;
  }
  // The picture's pixel (y down) at a canvas point.
  Rgb At(const ScreenshotPicture& picture, Vec2 canvasPoint) const {
    Vec2 p = s.canvas->CanvasToScreen(canvasPoint);
    int x = std::clamp(static_cast<int>(p.x), 0, picture.width() - 1);
    int y = std::clamp(picture.height() - 1 - static_cast<int>(p.y), 0, picture.height() - 1);
    return picture.At(x, y);
  }
  void Play(std::string_view points) {
    for (char p : points) {
      if (!s.score->IsGameOn()) break;
      s.score->Score(p == 'Y' ? s.score->LocalRole() : s.score->OpponentRole());
      Frames(1);
    }
  }

  SdlWindow window;
  ScreensWorld s;
};

TEST_P(MatchScreensWindowTest, EveryMatchScreenIsDrawnAndSaved) {
  GameManager& game = *s.game;
  // The search, as the flow shows it while it waits for an opponent.
  game.OnEnterWaitingScreen();
  game.screens().waitingScreen->SetActive(true);
  game.UpdateStatusTexts("Waiting for opponent..");
  game.matchmakingView().playerCountText = "1 284";
  game.matchmakingView().playerCountHolderShown = true;
  Seconds(7.0);
  Save("search");
  game.screens().waitingScreen->SetActive(false);
  game.StopAllSequences();

  // The versus screen with the pot, then the match.
  s.screens->starter->StartSearch();
  Seconds(3.3);
  Save("versus");
  Seconds(2.3);
  ASSERT_TRUE(s.score->IsGameOn());
  Play("YO");
  game.ReceiveIngameMessage("Well played!");
  Seconds(0.2);
  ScreenshotPicture match(Save("match").string());
  ASSERT_TRUE(match.ok());
  // The plates are in their sides' colours, each name on its own side.
  const MatchHud& hud = *s.screens->hud;
  Vec2 yours = s.CanvasCenter(hud.yourPlate) + Vec2{0, -60};
  EXPECT_LT(Distance(At(match, yours), ScreenKit::kYourSide), 90);
  Vec2 theirs = s.CanvasCenter(hud.opponentPlate) + Vec2{0, -60};
  EXPECT_LT(Distance(At(match, theirs), ScreenKit::kOpponentSide), 90);
  game.SendIngameMessage("Nice shot!");
  game.HideShowMessageOptions(true);
  Seconds(0.2);
  Save("messages");
  game.HideShowMessageOptions(false);
  game.OpenLeaveGameMenu();
  Seconds(0.4);
  Save("leave");
  game.CloseLeaveGameMenu();
  Seconds(0.4);

  // The results while the rewards come, and once the lobby's buttons are there.
  Play("YYYY");
  Seconds(4.5);
  Save("results_rewards");
  Seconds(8.0);
  ASSERT_TRUE(s.screens->results->buttons->ActiveInHierarchy());
  ScreenshotPicture results(Save("results").string());
  ASSERT_TRUE(results.ok());
  // "Play again" reads as the confirm green.
  const Node* again = s.screens->results->playAgain->node();
  Vec2 face = s.CanvasCenter(again) + Vec2{-200, 10};
  EXPECT_LT(Distance(At(results, face), UiStyle::kGreen), 60);

  // The lost connection.
  game.matchmakingView().disconnectScreenReason = "Disconnected";
  game.matchmakingView().disconnectScreenReason2 = "check your connection";
  game.screens().disconnectScreen->SetActive(true);
  Seconds(0.4);
  Save("disconnect");
  game.CloseDisconnectScreen();
  Seconds(0.4);

  // Every bag slot taken: the won bag is offered.
  s.screens->starter->PlayAgain();
  if (s.unlocks->screenOpen) s.unlocks->CloseUnlockScreen();
  Seconds(5.5);
  ASSERT_TRUE(s.score->IsGameOn());
  for (int tier = 0; tier < 4; ++tier) s.bags->ObtainBag(0);
  Play("YYYYY");
  Seconds(9.0);
  Save("slots_full");
}

TEST_P(MatchScreensWindowTest, TheSilentOpponentsCountdownIsDrawn) {
  s.game->setup().currentHallIndex = 0;
  s.game->screens().ingameUi->SetActive(true);
  s.game->results().ingameLeaveButtonShown = true;
  s.score->OnEnterHall(words::kModeNormal, false, true, true, false);
  for (int i = 0; i < 60 * 14; ++i) {
    s.score->Rally().yourTurn = false;
    Frames(1);
  }
  ASSERT_TRUE(s.screens->hud->forfeitPanel->ActiveInHierarchy());
  Save("silent");
}

INSTANTIATE_TEST_SUITE_P(Shapes, MatchScreensWindowTest,
                         ::testing::Values(WindowShape{"540x960", 540, 960},
                                           WindowShape{"1080x2340", 1080, 2340},
                                           WindowShape{"540x1170", 540, 1170},
                                           WindowShape{"400x1200", 400, 1200}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), 'x', '_');
                           return name;
                         });
}  // namespace
