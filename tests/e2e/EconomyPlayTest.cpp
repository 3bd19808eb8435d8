// The economy as a new player meets it, in the game's window with the mouse (SDL mouse events the
// window turns into touches), against the embedded backend: PLAY from the menu, a match against
// the bot played to a win by a hand that reads the court, the won bag opened from its slot with
// its cards turned over, the daily club bag and the free coins for a rewarded ad bought in the
// store, and a spin of the wheel. The player's document is then read back by a new launch on the
// same backend: what the screens showed was saved.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include "app/GameWorld.h"
#include "app/OnlineServices.h"
#include "economy/BagRewardCard.h"
#include "economy/BagsManager.h"
#include "economy/CollectionManager.h"
#include "economy/StoreManager.h"
#include "flow/GameManager.h"
#include "match/AutoPlayer.h"
#include "match/ScoreHandler.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiScrollList.h"
#include "platform/engine/ui/UiTextField.h"
#include "platform/engine/ui/UiWidget.h"
#include "platform/ports/AdPlayback.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/settings/DeviceSettings.h"
#include "screens/BagSlotRow.h"
#include "screens/MainMenu.h"
#include "screens/MatchScreens.h"
#include "screens/OfferPopup.h"
#include "screens/PlaySection.h"
#include "screens/ResultsScreen.h"
#include "screens/account/LoginScreen.h"
#include "screens/bags/BagInfoPopup.h"
#include "screens/bags/BagOpeningScreen.h"
#include "screens/bags/WonBagPopup.h"
#include "screens/settings/AdScreen.h"
#include "screens/store/RewardedAdPopup.h"
#include "screens/store/SpinnerScreen.h"
#include "screens/store/StoreSection.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"
#include "services/LoginFlow.h"
#include "services/TimersManager.h"

namespace {
// The player's data folder of this run (runs side by side keep apart).
std::filesystem::path Folder() {
  return std::filesystem::temp_directory_path() /
         ("tt-e2e-economy-play-" + std::to_string(getpid()));
}

class EconomyPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::remove_all(Folder());
    SdlWindow::Options options;
    options.software = !std::getenv("DISPLAY");
    options.artFolder = TT_ART_FOLDER;
    options.width = 540;
    options.height = 960;
    ASSERT_TRUE(window.Open(options));
    services = OnlineServices::Start({"", Folder()});
    ASSERT_NE(services, nullptr);
    // This device has been through the tutorial already: the menu comes straight after sign-in.
    settings.SetInt(DataManager::lastVersionPref, DataManager::kDeviceSettingsVersion);
    settings.SetInt(DataManager::completedTutorialPref, 1);
    GameWorldOptions o;
    o.seed = 21;
    o.settings = &settings;
    o.online = services.get();
    o.menus = true;
    game = std::make_unique<GameWorld>(o);
    world = &game->world();
    world->SetAudio(&silent);
    window.Attach(*world);
    game->Build();
  }
  void TearDown() override {
    if (world) {
      window.Detach(*world);
      world->SetAudio(nullptr);
    }
    game.reset();
    services.reset();
    std::filesystem::remove_all(Folder());
  }
  // A mouse event at a screen pixel of the game (origin bottom-left).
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
  void Frame(bool draw = true) {
    window.PumpEvents(*world);
    world->Step(1.0f / 60.0f);
    if (draw) window.Present();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame(i % 4 == 0);
  }
  // Frames until a condition holds, with short real pauses for the backend's answers.
  bool Until(const std::function<bool()>& condition, double gameSeconds) {
    for (int i = 0; i < static_cast<int>(gameSeconds * 60); ++i) {
      if (condition()) return true;
      Frame(i % 4 == 0);
      if (i % 8 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
  }
  UiCanvas& Canvas() { return *UiCanvas::Of(game->menu()->node()); }
  // A click (down and up) on the middle of a node's rectangle.
  void Click(const Node* node) {
    UiCanvas& canvas = Canvas();
    // A finger taps once the node is laid out where it shows and nothing fading covers it.
    Vec2 point;
    for (int i = 0; i < 60; ++i) {
      Frame();
      point = canvas.node()->InverseTransformPoint(node->TransformPoint(RectOf(node)->center()));
      const UiWidget* top = canvas.WidgetAt(point);
      if (top && (IsUnder(top->node(), node) || IsUnder(node, top->node()))) break;
    }
    Vec2 at = canvas.CanvasToScreen(point);
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, at);
    Frames(3);
  }
  void Save(const std::string& what) {
    Frame();
    std::filesystem::path shot = std::filesystem::path(TT_SHOT_FOLDER) / ("play_" + what + ".png");
    std::filesystem::create_directories(shot.parent_path());
    EXPECT_TRUE(window.SaveScreenshot(shot)) << shot;
  }
  template <typename T>
  T* Screen() {
    return Canvas().node()->GetComponent<T>();
  }
  // Turns every card of the opening over with the mouse and closes it once all are revealed.
  void OpenTheCards(const std::string& what) {
    BagOpeningScreen* opening = Screen<BagOpeningScreen>();
    BagsManager& bags = *BagsManager::instance;
    ASSERT_TRUE(Until([&] { return opening->isOpen(); }, 2));
    ASSERT_TRUE(Until(
        [&] {
          for (int k = 0; k < bags.rewardsGlobalAmount; ++k)
            if (bags.rewardCards[static_cast<size_t>(k)]->scale < 0.99f) return false;
          return true;
        },
        3));
    for (int k = 0; k < bags.rewardsGlobalAmount; ++k) Click(opening->CardNode(k));
    ASSERT_TRUE(Until([&] { return bags.continueGroupShown; }, 8));
    for (int k = 0; k < bags.rewardsGlobalAmount; ++k) {
      const BagRewardCard& card = *bags.rewardCards[static_cast<size_t>(k)];
      EXPECT_EQ(card.revealState, 1);
      EXPECT_FALSE(card.nameText.empty());
      if (!card.itemRewardType.empty()) wonItems.push_back(card.rewardi);
    }
    Save(what);
    Click(opening->tapToContinue->node());
    ASSERT_TRUE(Until([&] { return !opening->isOpen(); }, 1));
  }

  SdlWindow window;
  MemorySettings settings;
  SilentAudioBackend silent;
  std::unique_ptr<OnlineServices> services;
  std::unique_ptr<GameWorld> game;
  World* world = nullptr;
  std::vector<std::string> wonItems;
};
}  // namespace

TEST_F(EconomyPlay, ANewPlayerWinsABagOpensItBuysInTheStoreSpinsAndItIsAllSaved) {
  // A new guest chooses a nickname with the mouse and the keyboard.
  LoginScreen* login = Screen<LoginScreen>();
  ASSERT_NE(login, nullptr);
  // (the login screen offers its ways in when the automatic sign-in has none to offer)
  ASSERT_TRUE(Until(
      [&] { return login->naming->ActiveInHierarchy() || login->methods->ActiveInHierarchy(); },
      20));
  if (!login->naming->ActiveInHierarchy()) Click(login->guestButton->node());
  ASSERT_TRUE(Until([&] { return login->naming->ActiveInHierarchy(); }, 20));
  Frames(20);
  Save("nickname");
  Click(login->nicknameField->node());
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "Tester", sizeof(text.text.text));
  SDL_PushEvent(&text);
  Frames(3);
  Click(login->nicknameConfirm->node());
  ASSERT_TRUE(Until([&] { return services->login()->state() == LoginFlow::State::InMenu; }, 20));
  ASSERT_TRUE(Until([&] { return !login->popup->node()->ActiveInHierarchy(); }, 3));
  ASSERT_TRUE(Until(
      [&] {
        CloudManager* cloud = CloudManager::instance;
        return services->loaded() && cloud && cloud->loadedData && cloud->foundSettings;
      },
      20));
  Frames(90);  // the timers fill the daily bag and spins
  MainMenu& menu = *game->menu();
  PlaySection& play = *menu.play;
  CollectionManager& collection = *CollectionManager::instance;
  BagsManager& bags = *BagsManager::instance;
  StoreManager& store = *StoreManager::instance;
  CloudManager& cloud = *CloudManager::instance;
  Node* screensNode = world->uiRoot().FindDeep("MatchScreens");
  ASSERT_NE(screensNode, nullptr);
  const ResultsScreen& results = *screensNode->GetComponent<MatchScreens>()->results;

  // PLAY, and matches against the bot until one is won.
  auto* hand = world->CreateBehaviour<AutoPlayer>("mouseHand", nullptr);
  hand->skill = 1.0f;
  hand->pointerSink = [&](int, PointerAction action, Vec2 pixel) {
    Mouse(action == PointerAction::Down ? SDL_MOUSEBUTTONDOWN
          : action == PointerAction::Up ? SDL_MOUSEBUTTONUP
                                        : SDL_MOUSEMOTION,
          pixel);
  };
  std::vector<GameEnd> ends;
  Connection counted =
      GameManager::instance->gameEnded.Connect([&](const GameEnd& end) { ends.push_back(end); });
  Click(play.play->node());
  bool won = false;
  for (int match = 0; match < 4 && !won; ++match) {
    const size_t before = ends.size();
    const bool ended = Until([&] { return ends.size() > before; }, 600);
    if (!ended) Save("no_end");
    ASSERT_TRUE(ended) << "match " << match;
    won = ends.back().winner == "You";
    // The hand lets go of the mouse between matches.
    hand->node()->SetActive(false);
    if (won) {
      ASSERT_TRUE(Until([&] { return Screen<WonBagPopup>()->isOpen(); }, 15));
      Frames(20);
      Save("wonbag");
    }
    ASSERT_TRUE(Until([&] { return results.buttons->ActiveInHierarchy(); }, 20));
    Click(won ? results.menu->node() : results.playAgain->node());
    if (!won) hand->node()->SetActive(true);
  }
  ASSERT_TRUE(won);
  const bool back = Until([&] { return menu.node()->ActiveInHierarchy(); }, 5);
  if (!back) Save("not_back");
  ASSERT_TRUE(back);
  Frames(30);
  EXPECT_TRUE(play.bags->HoldsBag(0));
  EXPECT_EQ(bags.GetBagState(0), "Pending");
  Save("slots");

  // The won bag: its information, opened now for cash, its cards turned over.
  const int32_t cashBefore = collection.RequestAmount("SpecialCurrency");
  Click(play.bags->slots[0].button->node());
  BagInfoPopup* info = Screen<BagInfoPopup>();
  ASSERT_TRUE(Until([&] { return info->isOpen(); }, 1));
  Frames(20);
  Save("baginfo");
  const int32_t price = bags.premiumPrice;
  Click(info->openNow->node());
  OpenTheCards("opening");
  EXPECT_EQ(bags.GetBagState(0), "Empty");
  int32_t cashInBag = 0;
  for (const std::string& reward : bags.currentRewards)
    if (reward.rfind("SpecialCurrency_", 0) == 0) cashInBag += std::stoi(reward.substr(16));
  EXPECT_EQ(collection.RequestAmount("SpecialCurrency"), cashBefore - price + cashInBag);

  // The store: the daily club bag, then the free coins for a rewarded ad.
  Click(menu.pager->grouppi->children()[MainMenu::kStore].get());
  Frames(60);
  StoreSection* section = menu.Page(MainMenu::kStore)->Find("Store")->GetComponent<StoreSection>();
  section->list->ScrollTo(300);
  Frames(10);
  Save("store");
  StoreCard* club = section->CardOf("ClubBag");
  ASSERT_NE(club, nullptr);
  Click(club->price->node());
  OpenTheCards("clubbag");
  EXPECT_EQ(TimersManager::instance->GetMiscTimerInfo("ClubBag", "Amount"), 0);
  Frames(10);
  EXPECT_EQ(section->CardOf("ClubBag"), nullptr);

  section->list->ScrollTo(1300);
  Frames(10);
  StoreCard* free = section->CardOf("Coins0");
  ASSERT_NE(free, nullptr);
  Click(free->price->node());
  RewardedAdPopup* ad = Screen<RewardedAdPopup>();
  ASSERT_TRUE(Until([&] { return ad->isOpen(); }, 1));
  Frames(15);
  const int32_t coinsBeforeAd = collection.RequestAmount("Currency");
  Click(ad->watch->node());
  // The ad screen counts the ad down; closed once it has played, the ad pays.
  AdScreen* adScreen = Screen<AdScreen>();
  ASSERT_NE(adScreen, nullptr);
  ASSERT_TRUE(Until([&] { return adScreen->popup->isOpen(); }, 1));
  ASSERT_TRUE(Until([&] { return adScreen->playback && adScreen->playback->playing(); }, 2));
  Frames(30);
  Save("ad");
  ASSERT_TRUE(Until([&] { return adScreen->playback->secondsLeft() <= 0.0f; }, 8));
  Click(adScreen->close->node());
  ASSERT_TRUE(Until([&] { return !adScreen->popup->isOpen(); }, 2));
  Frames(10);
  EXPECT_EQ(collection.RequestAmount("Currency"), coinsBeforeAd + 100);

  // A spin of the wheel from the play section's side button.
  Click(menu.pager->grouppi->children()[MainMenu::kPlay].get());
  Frames(60);
  Click(play.spinner->node());
  SpinnerScreen* spinner = Screen<SpinnerScreen>();
  ASSERT_TRUE(Until([&] { return spinner->isOpen() && store.spinningInProgress; }, 2));
  ASSERT_TRUE(Until([&] { return spinner->prizeShown(); }, 40));
  Frames(20);
  Save("spinner_prize");
  const std::string prizeType = store.winningRewardType;
  const int32_t prize = store.winningRewardInt;
  const int32_t coinsBeforePrize = collection.RequestAmount("Currency");
  const int32_t cashBeforePrize = collection.RequestAmount("SpecialCurrency");
  if (prizeType == "Bag") {
    OpenTheCards("spinner_bag");
  } else {
    ASSERT_TRUE(Until([&] { return !store.spinningInProgress; }, 4));
    EXPECT_EQ(collection.RequestAmount(prizeType),
              (prizeType == "Currency" ? coinsBeforePrize : cashBeforePrize) + prize);
  }
  ASSERT_TRUE(Until([&] { return !store.spinningInProgress; }, 4));
  Click(spinner->close->node());
  ASSERT_TRUE(Until([&] { return !spinner->isOpen(); }, 1));
  EXPECT_EQ(TimersManager::instance->GetMiscTimerInfo("FreeSpinner", "Amount"), 4);

  // What the screens showed, saved: a new launch on the same backend reads it back.
  const int32_t coins = collection.RequestAmount("Currency");
  const int32_t cash = collection.RequestAmount("SpecialCurrency");
  const int64_t opened = DataManager::instance->GetStat(nullptr, DataManager::statsBagsOpened);
  EXPECT_GE(opened, prizeType == "Bag" ? 3 : 2);
  cloud.SaveGameNow();
  Frames(30);
  window.Detach(*world);
  world->SetAudio(nullptr);
  game.reset();
  world = nullptr;
  services.reset();

  services = OnlineServices::Start({"", Folder()});
  ASSERT_NE(services, nullptr);
  GameWorldOptions o;
  o.seed = 3;
  o.online = services.get();
  GameWorld again(o);
  HeadlessBackend backend(again.world());
  again.Build();
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!services->loaded() && std::chrono::steady_clock::now() < end) {
    backend.RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(services->loaded());
  CloudManager& reread = *CloudManager::instance;
  EXPECT_EQ(reread.ReadAmount("coins"), coins);
  EXPECT_EQ(reread.ReadAmount("cash"), cash);
  EXPECT_GE(DataManager::instance->GetStat(nullptr, DataManager::statsWinsKey), 1);
  EXPECT_EQ(DataManager::instance->GetStat(nullptr, DataManager::statsBagsOpened), opened);
  EXPECT_EQ(BagsManager::instance->GetBagState(0), "Empty");
  for (const std::string& item : wonItems) {
    const size_t cut = item.find('_');
    EXPECT_TRUE(CollectionManager::instance->IsItemOwned(item.substr(0, cut),
                                                         std::stoi(item.substr(cut + 1))))
        << item;
  }
  const DataValue timers = reread.Read(DataManager::timersKey);
  const DataMap* map = timers.AsMap();
  ASSERT_NE(map, nullptr);
  const DataMap* clubTimer = data::FindMap(*map, "ClubBag");
  ASSERT_NE(clubTimer, nullptr);
  EXPECT_EQ(data::Int32(*clubTimer, "Amount"), 0);
  services->Detach();
}
