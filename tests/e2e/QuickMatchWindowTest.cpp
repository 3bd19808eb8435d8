// The quick match in the game's window: a whole match against the bot played with the mouse,
// as SDL mouse events the window turns into touches, to its results; "Play again" starts the
// next match. Under Xvfb when a display is there, else on SDL's offscreen driver. The results'
// picture is kept in the build tree.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameWorld.h"
#include "flow/GameManager.h"
#include "game/AudioManager.h"
#include "match/AutoPlayer.h"
#include "match/ScoreHandler.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/settings/DeviceSettings.h"
#include "screens/MatchScreens.h"
#include "screens/ResultsScreen.h"

namespace {
class QuickMatchWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlWindow::Options options;
    options.software = !std::getenv("DISPLAY");
    options.artFolder = TT_ART_FOLDER;
    ASSERT_TRUE(window.Open(options));
    world.SetAudio(&silent);
    window.Attach(world);
  }
  void TearDown() override {
    window.Detach(world);
    world.SetAudio(nullptr);
  }
  // A mouse event at a screen pixel of the game (origin bottom-left), in window points.
  void Mouse(Uint32 type, Vec2 pixel) {
    SDL_Event e{};
    e.type = type;
    int x = static_cast<int>(std::lround(pixel.x));
    int y = static_cast<int>(std::lround(window.pixelHeight() - pixel.y));
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
  }
  void Frame(bool draw) {
    window.PumpEvents(world);
    world.Step(1.0f / 60.0f);
    if (draw) window.Present();
  }

  SdlWindow window;
  MemorySettings settings;
  GameWorld game{GameWorldOptions{21, &settings}};
  World& world = game.world();
  SilentAudioBackend silent;
};
}  // namespace

TEST_F(QuickMatchWindow, AMatchAgainstTheBotIsPlayedToItsEndWithTheMouse) {
  game.Build();
  GameManager* game = GameManager::instance;
  ScoreHandler* score = ScoreHandler::instance;
  ASSERT_NE(game, nullptr);
  ASSERT_NE(score, nullptr);
  // The player's hand: it reads the court and moves the mouse like a person.
  auto* player = world.CreateBehaviour<AutoPlayer>("mouseHand", nullptr);
  player->skill = 0.9f;
  // The swipes it made: presses released away from where they went down.
  int swipes = 0;
  Vec2 pressedAt;
  player->pointerSink = [&](int, PointerAction action, Vec2 pixel) {
    if (action == PointerAction::Down) pressedAt = pixel;
    if (action == PointerAction::Up && Vec2::Distance(pressedAt, pixel) > 20.0f) ++swipes;
    Mouse(action == PointerAction::Down ? SDL_MOUSEBUTTONDOWN
          : action == PointerAction::Up ? SDL_MOUSEBUTTONUP
                                        : SDL_MOUSEMOTION,
          pixel);
  };

  std::vector<GameEnd> ends;
  Connection counted = game->gameEnded.Connect([&](const GameEnd& end) { ends.push_back(end); });
  long frame = 0;
  for (; frame < 60 * 60 * 20 && ends.empty(); ++frame) Frame(frame % 4 == 0);
  ASSERT_EQ(ends.size(), 1u) << "no end after " << frame << " frames";
  int you = ends[0].yourScore, bot = ends[0].opponentScore;
  int high = std::max(you, bot), low = std::min(you, bot);
  EXPECT_GE(high, 5);
  EXPECT_TRUE((high == 5 && low <= 3) || high - low == 2) << you << "-" << bot;
  EXPECT_GT(swipes, 5);
  // The player's own shots went through the mouse and the window's input: each ball the player
  // strikes sounds the player's racket (the bot's strokes sound other clips).
  const auto& played = AudioManager::instance->mainSource->history;
  EXPECT_GT(std::count(played.begin(), played.end(), "racket2"), 3);

  // The results with the rewards, then their buttons once the rewards are paid.
  Node* screensNode = world.uiRoot().FindDeep("MatchScreens");
  ASSERT_NE(screensNode, nullptr);
  MatchScreens& screens = *screensNode->GetComponent<MatchScreens>();
  const ResultsScreen& results = *screens.results;
  for (int i = 0; i < 60 * 15 && !results.buttons->ActiveInHierarchy(); ++i) Frame(i % 4 == 0);
  ASSERT_TRUE(results.buttons->ActiveInHierarchy());
  Frame(true);
  std::filesystem::path shot = std::filesystem::path(TT_SHOT_FOLDER) / "quickMatchResults.png";
  std::filesystem::create_directories(shot.parent_path());
  EXPECT_TRUE(window.SaveScreenshot(shot));
  std::printf("match %d-%d after %ld frames; results saved: %s\n", you, bot, frame, shot.c_str());

  // "Play again" starts the next match.
  UiCanvas* canvas = UiCanvas::Of(results.playAgain->node());
  ASSERT_NE(canvas, nullptr);
  const Node* again = results.playAgain->node();
  Vec2 button = canvas->CanvasToScreen(
      canvas->node()->InverseTransformPoint(again->TransformPoint(RectOf(again)->center())));
  Mouse(SDL_MOUSEBUTTONDOWN, button);
  Frame(true);
  Mouse(SDL_MOUSEBUTTONUP, button);
  Frame(true);
  Frame(true);
  EXPECT_NE(screens.phase(), LobbyPhase::Results);
  // The next match starts behind its short pre-match sequence.
  for (int i = 0; i < 60 * 5 && !score->IsGameOn(); ++i) Frame(i % 4 == 0);
  EXPECT_TRUE(score->IsGameOn());
  EXPECT_EQ(score->Rally().yourScore + score->Rally().opponentScore, 0);
}
