// The menus in the real window (under Xvfb, else SDL's offscreen driver; in this process), at a
// phone's shape and at a tall phone's full size: the play section, PLAY refused for want of coins
// with the coin offers, a locked hall, the hall list and information, the collection and the
// three sections still to come, the settings and leave questions, the unlock screen, the
// new-version screen and the menu played offline. Each picture is kept in the build tree (or
// TT_MENU_SHOTS) to be looked at, and the key pieces are checked by their pixels.
#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "MenuWorld.h"
#include "ScreenshotPicture.h"
#include "common/Words.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiStyle.h"
#include "platform/sdl/SdlWindow.h"
#include "screens/HallCard.h"
#include "screens/HallListPopup.h"
#include "screens/MainMenu.h"
#include "screens/MessagePopup.h"
#include "screens/NewVersionScreen.h"
#include "screens/OfferPopup.h"
#include "screens/PlaySection.h"
#include "screens/TopBar.h"
#include "screens/UnlockScreen.h"
#include "screens/collection/LobbyItemButtons.h"
#include "screens/collection/LobbyItemList.h"
#include "screens/settings/SettingsScreen.h"

namespace {
std::filesystem::path ShotFolder() {
  const char* env = std::getenv("TT_MENU_SHOTS");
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

class MenuWindowTest : public ::testing::TestWithParam<WindowShape> {
 protected:
  void SetUp() override {
    // Under a display the window draws as the game does (OpenGL); offscreen, in software.
    const bool display = std::getenv("DISPLAY") != nullptr;
    if (!display) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlWindow::Options options;
    options.width = GetParam().width;
    options.height = GetParam().height;
    options.software = !display;
    options.artFolder = TT_ART_FOLDER;
    ASSERT_TRUE(window.Open(options));
  }
  void TearDown() override {
    if (w) window.Detach(*w->world);
    w.reset();
  }
  // The game's world for the menus, drawn in the window.
  MenuWorld& Make(bool managers = true) {
    MenuWorld::Options options;
    options.managers = managers;
    options.attach = [this](World& world) { window.Attach(world); };
    w = std::make_unique<MenuWorld>(options);
    // Frames between pictures are not drawn (the software renderer is slow at full size).
    w->world->SetRenderer(nullptr);
    w->step = [this] {
      window.PumpEvents(*w->world);
      w->world->Step(1.0f / 60.0f);
    };
    return *w;
  }
  // Draws a frame, saves the window's picture under a name and reads it back.
  std::unique_ptr<ScreenshotPicture> Save(const std::string& what) {
    window.Attach(*w->world);
    w->Frames(1);
    std::filesystem::path file =
        ShotFolder() / (std::string("menu_") + GetParam().name + "_" + what + ".png");
    EXPECT_TRUE(window.SaveScreenshot(file)) << file;
    w->world->SetRenderer(nullptr);
    return std::make_unique<ScreenshotPicture>(file.string());
  }
  // A point of the top bar's backing, between the name and the coins.
  Vec2 TopBarPoint() const {
    Vec2 c = w->Center(w->menu.topBar->coins);
    return {c.x - 200, c.y + 40};
  }
  static int Brightness(Rgb c) { return c.r + c.g + c.b; }
  // The picture's pixel (y down) at a canvas point.
  Rgb At(const ScreenshotPicture& picture, Vec2 canvasPoint) const {
    Vec2 p = w->canvas->CanvasToScreen(canvasPoint);
    int x = std::clamp(static_cast<int>(p.x), 0, picture.width() - 1);
    int y = std::clamp(picture.height() - 1 - static_cast<int>(p.y), 0, picture.height() - 1);
    return picture.At(x, y);
  }
  // A point of the PLAY button's face, left of its label.
  Vec2 PlayFace() const {
    Vec2 c = w->Center(w->menu.play->play->node());
    return {c.x - 250, c.y + 20};
  }

  SdlWindow window;
  std::unique_ptr<MenuWorld> w;
};
}  // namespace

TEST_P(MenuWindowTest, TheMenusScreensAreDrawnWithTheirKeyPieces) {
  MenuWorld& m = Make();
  m.SignIn();
  m.Seconds(0.5f);
  PlaySection& play = *m.menu.play;
  int barBrightness = 0;
  {
    auto shot = Save("play");
    ASSERT_TRUE(shot->ok());
    EXPECT_LT(Distance(At(*shot, PlayFace()), UiStyle::kGreen), 60);
    barBrightness = Brightness(At(*shot, TopBarPoint()));
  }
  // The selected skin's button opens the lobby's list of skins.
  m.Tap(play.items->slots[0].button->node());
  m.Seconds(0.5f);
  EXPECT_TRUE(play.itemList->isOpen());
  Save("lobbylist");
  play.itemList->Close();
  m.Seconds(0.5f);

  // Cash won flies to its counter.
  ASSERT_TRUE(m.collection->ModifyAmount(words::kAmountSpecialCurrency, 5, nullptr));
  m.Seconds(0.35f);
  Save("symbols");
  m.Seconds(2.0f);

  // Too few coins: PLAY says so and the coin offers open over a dimmed menu.
  m.SetCoins(30);
  m.Tap(play.play->node());
  m.Seconds(0.5f);
  {
    auto shot = Save("offers");
    EXPECT_TRUE(m.menu.offers->isOpen());
    EXPECT_LT(Brightness(At(*shot, TopBarPoint())), barBrightness * 6 / 10);
  }
  // Closed again: the refusal's message is still up and PLAY says coins are short.
  m.Tap(m.menu.offers->close->node());
  m.Seconds(0.4f);
  EXPECT_TRUE(play.hint->activeSelf());
  Save("short");
  m.Seconds(3.0f);
  m.SetCoins(300);

  // A locked hall: the card greyed with its padlock, PLAY grey.
  m.Tap(play.card->next->node());
  m.Seconds(0.3f);
  {
    auto shot = Save("locked");
    Rgb face = At(*shot, PlayFace());
    EXPECT_LT(std::abs(face.r - face.b), 40) << "PLAY is not grey for a locked hall";
  }
  m.Tap(play.card->previous->node());

  // The hall list, then the hall's information.
  m.Tap(play.listButton->node());
  m.Seconds(0.5f);
  Save("halllist");
  m.Tap(m.menu.hallList->rows[0].node);
  m.Seconds(0.4f);
  m.Tap(play.card->info->node());
  m.Seconds(0.5f);
  Save("hallinfo");
  m.world->input().PushKey(Key::Back);
  m.Seconds(0.4f);

  // The other sections: the collection, and those still to come.
  const char* names[] = {"store", "collection", "play", "events", "leaderboard"};
  for (int section :
       {MainMenu::kStore, MainMenu::kCollection, MainMenu::kEvents, MainMenu::kLeaderboard}) {
    m.Tap(m.menu.menu->pager->grouppi->children()[static_cast<size_t>(section)].get());
    m.Seconds(1.0f);
    Save(std::string("section_") + names[section]);
  }
  m.Tap(m.menu.menu->pager->grouppi->children()[MainMenu::kPlay].get());
  m.Seconds(1.0f);

  // The settings and the leave question.
  m.menu.settings->Open();
  m.Seconds(0.4f);
  Save("settings");
  m.menu.settings->Close();
  m.menu.quit->Open();
  m.Seconds(0.4f);
  Save("quit");
  m.menu.quit->Close();
  m.Seconds(0.3f);

  // The unlock screen: a new rank with its cards turned, then a new hall.
  m.unlocks->AddToUnlocksQueue("Rank_1");
  m.unlocks->AddToUnlocksQueue("Hall_1");
  m.game->ReturnToMenu(false);
  m.Seconds(2.2f);
  EXPECT_TRUE(m.menu.unlocks->isOpen());
  Save("unlock_rank");
  m.Tap({0, 0});
  m.Seconds(1.6f);
  Save("unlock_hall");
  m.Tap({0, 0});
  m.Seconds(0.5f);
  EXPECT_FALSE(m.menu.unlocks->isOpen());

  // The new-version screen covers everything.
  m.cloud->newVersionScreenShown = true;
  m.Seconds(0.5f);
  {
    auto shot = Save("newversion");
    EXPECT_GT(Distance(At(*shot, PlayFace()), UiStyle::kGreen), 120);
  }
}

TEST_P(MenuWindowTest, OfflineTheMenuOffersAPracticeMatch) {
  MenuWorld& m = Make(false);
  m.Seconds(0.5f);
  auto shot = Save("offline");
  ASSERT_TRUE(shot->ok());
  EXPECT_LT(Distance(At(*shot, PlayFace()), UiStyle::kGreen), 60);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuWindowTest,
                         ::testing::Values(WindowShape{"540x960", 540, 960},
                                           WindowShape{"1080x2340", 1080, 2340}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), 'x', '_');
                           return name;
                         });
