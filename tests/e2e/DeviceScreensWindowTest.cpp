// The device services' screens in the real window (under Xvfb, else SDL's offscreen driver; in
// this process) at a phone's shape and a tall phone's full size: the settings screen with its
// switches on and off, a rewarded ad counting down and watched, an interstitial, and the rate
// prompt. Each picture is kept in the build tree (or TT_DEVICE_SHOTS) to be looked at, and the
// switches are checked by their pixels.
#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "MenuWorld.h"
#include "ScreenshotPicture.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiToggle.h"
#include "platform/phone/StandInAdNetwork.h"
#include "platform/sdl/SdlWindow.h"
#include "screens/TopBar.h"
#include "screens/settings/AdScreen.h"
#include "screens/settings/RateScreen.h"
#include "screens/settings/SettingsScreen.h"
#include "services/AdsManager.h"
#include "services/SettingsManager.h"
#include "services/SocialManager.h"

namespace {
std::filesystem::path ShotFolder() {
  const char* env = std::getenv("TT_DEVICE_SHOTS");
  std::filesystem::path folder = env && *env ? env : TT_SHOT_FOLDER;
  std::filesystem::create_directories(folder);
  return folder;
}

struct WindowShape {
  const char* name;
  int width, height;
};

class DeviceScreensWindowTest : public ::testing::TestWithParam<WindowShape> {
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
    network.waitForClose = true;
    network.watchSeconds = 5.0f;
    MenuWorld::Options o;
    o.adPlayback = &network;
    o.attach = [this](World& world) {
      window.Attach(world);
      world.CreateBehaviour<AdsManager>("Ads", nullptr, &network);
      world.CreateBehaviour<SocialManager>("Social", nullptr, nullptr);
    };
    w = std::make_unique<MenuWorld>(o);
    w->world->SetRenderer(nullptr);
    w->step = [this] {
      window.PumpEvents(*w->world);
      w->world->Step(1.0f / 60.0f);
    };
  }
  void TearDown() override {
    if (w) window.Detach(*w->world);
    w.reset();
  }
  std::unique_ptr<ScreenshotPicture> Save(const std::string& what) {
    window.Attach(*w->world);
    w->Frames(1);
    std::filesystem::path file =
        ShotFolder() / (std::string("device_") + GetParam().name + "_" + what + ".png");
    EXPECT_TRUE(window.SaveScreenshot(file)) << file;
    w->world->SetRenderer(nullptr);
    return std::make_unique<ScreenshotPicture>(file.string());
  }
  // The picture's pixel (y down) at the middle of a node.
  Rgb At(const ScreenshotPicture& picture, const Node* node) const {
    Vec2 p = w->canvas->CanvasToScreen(w->Center(node));
    return picture.At(static_cast<int>(p.x), picture.height() - 1 - static_cast<int>(p.y));
  }

  SdlWindow window;
  StandInAdNetwork network;
  std::unique_ptr<MenuWorld> w;
};
}  // namespace

TEST_P(DeviceScreensWindowTest, TheSettingsAdAndRateScreensAreDrawn) {
  MenuWorld& m = *w;
  m.SignIn();
  m.Seconds(0.5f);
  SettingsScreen& settings = *m.menu.settings;
  m.Tap(m.menu.topBar->gearButton->node());
  m.Seconds(0.5f);
  ASSERT_TRUE(settings.isOpen());
  {
    auto shot = Save("settings");
    // A switch that is on has a green track.
    Rgb on = At(*shot, settings.music->track->node());
    EXPECT_GT(on.g, on.r + 40) << "the music switch is drawn on";
  }
  m.Tap(settings.music->node());
  m.Tap(settings.batterySaver->node());
  m.Seconds(0.3f);
  {
    auto shot = Save("settings_off");
    Rgb off = At(*shot, settings.music->track->node());
    EXPECT_LT(std::abs(off.g - off.r), 40) << "the music switch is drawn off";
  }
  m.Tap(settings.close->node());
  m.Seconds(0.4f);

  AdsManager& ads = *AdsManager::instance;
  bool paid = false;
  ads.ShowRewardedAd("Coins0", [&paid](bool rewarded) { paid = rewarded; });
  m.Seconds(2.0f);
  Save("ad_rewarded");
  m.Seconds(3.5f);
  Save("ad_watched");
  m.Tap(m.menu.ad->close->node());
  m.Seconds(0.4f);
  EXPECT_TRUE(paid);
  ads.ShowMidroll();
  m.Seconds(1.0f);
  Save("ad_interstitial");
  m.Tap(m.menu.ad->close->node());
  m.Seconds(0.4f);

  m.data->SetStats(DataManager::statsWinsKey, 2, false);
  ASSERT_TRUE(SettingsManager::instance->PromptRateGame());
  m.Seconds(0.5f);
  Save("rate");
  EXPECT_TRUE(m.menu.rate->popup->isOpen());
}

INSTANTIATE_TEST_SUITE_P(Shapes, DeviceScreensWindowTest,
                         ::testing::Values(WindowShape{"540x960", 540, 960},
                                           WindowShape{"1080x2340", 1080, 2340}),
                         [](const auto& info) { return std::string(info.param.name); });
