// The bag, store and spinner screens in the real window (under Xvfb, else SDL's offscreen driver;
// in this process) at a phone's shape and at a tall phone's full size, driven by taps on the
// canvas: a bag in its slot, its information, its opening started and counting down, a time
// skip for a rewarded ad, opened for cash with its cards turned over, the won-bag pop-up, the
// store with its products, the offers when cash runs short, and the spinner's spin and prize.
// Each picture is kept in the build tree (or TT_ECONOMY_SHOTS) to be looked at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "MenuWorld.h"
#include "ScreenshotPicture.h"
#include "economy/BagRewardCard.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiScrollList.h"
#include "platform/phone/ProfanityFilter.h"
#include "platform/sdl/SdlWindow.h"
#include "screens/BagSlotRow.h"
#include "screens/MainMenu.h"
#include "screens/OfferPopup.h"
#include "screens/PlaySection.h"
#include "screens/bags/BagInfoPopup.h"
#include "screens/bags/BagOpeningScreen.h"
#include "screens/bags/WonBagPopup.h"
#include "screens/store/RewardedAdPopup.h"
#include "screens/store/SpinnerScreen.h"
#include "screens/store/StoreSection.h"

namespace {
std::filesystem::path ShotFolder() {
  const char* env = std::getenv("TT_ECONOMY_SHOTS");
  std::filesystem::path folder = env && *env ? env : TT_SHOT_FOLDER;
  std::filesystem::create_directories(folder);
  return folder;
}

struct WindowShape {
  const char* name;
  int width, height;
};

class EconomyWindowTest : public ::testing::TestWithParam<WindowShape> {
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
    MenuWorld::Options o;
    o.attach = [this](World& world) { window.Attach(world); };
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
  void Save(const std::string& what) {
    window.Attach(*w->world);
    w->Frames(1);
    std::filesystem::path file =
        ShotFolder() / (std::string("economy_") + GetParam().name + "_" + what + ".png");
    EXPECT_TRUE(window.SaveScreenshot(file)) << file;
    w->world->SetRenderer(nullptr);
  }

  SdlWindow window;
  std::unique_ptr<MenuWorld> w;
};
}  // namespace

TEST_P(EconomyWindowTest, TheBagStoreAndSpinnerScreensAreDrawn) {
  MenuWorld& m = *w;
  // The colours and pictures of amounts, as the game has them.
  m.world->CreateBehaviour<UtilitiesManager>("Utilities", nullptr, ProfanityFilter::Shipped());
  m.SignIn();
  m.Seconds(1.5f);  // the timers fill the daily spins and bags
  const EconomyScreens::Parts& e = m.menu.economy;
  BagsManager& bags = *BagsManager::instance;
  PlaySection& play = *m.menu.play;

  // A won bag in the first slot, one ready in the last.
  ASSERT_TRUE(bags.ObtainBag(1));
  bags.SetBagInfo(3, "Status", DataValue("Ready"));
  bags.SetBagInfo(3, "Tier", DataValue(2));
  bags.EndGameAddBagVisuals(1);
  m.Seconds(0.5f);
  EXPECT_TRUE(e.wonBag->isOpen());
  Save("wonbag");
  bags.HideEndGameBagVisuals();
  m.Seconds(0.4f);
  Save("slots");

  // Its information, started, counting down.
  m.Tap(play.bags->slots[0].button->node());
  m.Seconds(0.4f);
  ASSERT_TRUE(e.bagInfo->isOpen());
  Save("baginfo_pending");
  m.Tap(e.bagInfo->start->node());
  m.Seconds(0.4f);
  EXPECT_EQ(bags.GetBagState(0), "Progress");
  Save("slots_progress");
  m.Tap(play.bags->slots[0].button->node());
  m.Seconds(0.4f);
  Save("baginfo_progress");

  // A time skip for a rewarded ad.
  m.Tap(e.bagInfo->reduce->node());
  m.Seconds(0.4f);
  ASSERT_TRUE(e.rewardedAd->isOpen());
  Save("adnotice");
  m.Tap(e.rewardedAd->watch->node());
  m.Seconds(0.5f);
  EXPECT_TRUE(e.rewardedAd->playing());
  Save("adplaying");
  m.Seconds(1.0f);

  // Opened for cash: the cards fly in and turn over.
  m.Tap(e.bagInfo->openNow->node());
  m.Seconds(0.35f);
  ASSERT_TRUE(e.bagOpening->isOpen());
  Save("opening_spit");
  m.Seconds(1.2f);
  Save("opening_cards");
  for (int k = 0; k < bags.rewardsGlobalAmount; ++k) m.Tap(e.bagOpening->CardNode(k));
  m.Seconds(1.0f);
  Save("opening_turning");
  m.Seconds(4.0f);
  EXPECT_TRUE(bags.continueGroupShown);
  Save("opening_revealed");
  m.Tap({0, -600});
  m.Seconds(0.4f);
  EXPECT_FALSE(e.bagOpening->isOpen());

  // The store, scrolled down through its products.
  m.Tap(m.menu.menu->pager->grouppi->children()[MainMenu::kStore].get());
  m.Seconds(1.0f);
  Save("store");
  // A bag's information: what it can hold.
  m.Tap(e.store->CardOf("Bag5")->info->node());
  m.Seconds(0.4f);
  ASSERT_TRUE(e.bagInfo->isOpen());
  EXPECT_FALSE(e.bagInfo->openNow->node()->activeSelf());
  Save("baginfo_store");
  m.Tap(e.bagInfo->close->node());
  m.Seconds(0.4f);
  e.store->list->ScrollTo(1500);
  m.Seconds(0.2f);
  Save("store_coins");
  e.store->list->ScrollTo(e.store->list->maxOffset());
  m.Seconds(0.2f);
  Save("store_chats");

  // The daily club bag taken: it opens at once, and the store says when the next comes.
  e.store->list->ScrollTo(0);
  m.Seconds(0.2f);
  StoreCard* club = e.store->CardOf("ClubBag");
  ASSERT_NE(club, nullptr);
  m.Tap(club->price->node());
  m.Seconds(1.5f);
  ASSERT_TRUE(e.bagOpening->isOpen());
  for (int k = 0; k < bags.rewardsGlobalAmount; ++k) m.Tap(e.bagOpening->CardNode(k));
  m.Seconds(4.5f);
  m.Tap({0, -600});
  m.Seconds(0.5f);
  EXPECT_EQ(e.store->CardOf("ClubBag"), nullptr);
  Save("store_clubtaken");

  // Cash runs short: the offers.
  e.store->list->ScrollTo(1500);
  m.Seconds(0.2f);
  StoreCard* coins = e.store->CardOf("Coins4");
  ASSERT_NE(coins, nullptr);
  m.Tap(coins->price->node());
  m.Seconds(0.4f);
  EXPECT_TRUE(m.menu.offers->isOpen());
  Save("offers");
  m.Tap(m.menu.offers->close->node());
  m.Seconds(0.4f);

  // The spinner: a free spin at once, the wheel slows onto its prize.
  e.store->list->ScrollTo(0);
  m.Seconds(0.2f);
  m.Tap(e.store->spin->node());
  m.Seconds(1.0f);
  ASSERT_TRUE(e.spinner->isOpen());
  Save("spinner_spinning");
  for (int i = 0; i < 60 * 30 && !e.spinner->prizeShown(); ++i) m.Frames(1);
  EXPECT_TRUE(e.spinner->prizeShown());
  m.Seconds(0.3f);
  Save("spinner_prize");
}

INSTANTIATE_TEST_SUITE_P(Shapes, EconomyWindowTest,
                         ::testing::Values(WindowShape{"540x960", 540, 960},
                                           WindowShape{"1080x2340", 1080, 2340}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), 'x', '_');
                           return name;
                         });
