#include "app/GameWorld.h"

#include <functional>
#include <vector>

#include "app/OnlineServices.h"
#include "app/PlayerNotices.h"
#include "app/QuickMatch.h"
#include "economy/BagsManager.h"
#include "economy/ChallengeManager.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/LeaderboardManager.h"
#include "economy/LineupManager.h"
#include "economy/NotiBalls.h"
#include "economy/RankManager.h"
#include "economy/StoreManager.h"
#include "economy/UnlocksManager.h"
#include "flow/FlowScene.h"
#include "flow/GameManager.h"
#include "flow/IntroScript.h"
#include "flow/LoadSceneManager.h"
#include "flow/SceneLoader.h"
#include "flow/TournamentManager.h"
#include "flow/TutorialManager.h"
#include "game/AudioManager.h"
#include "game/UtilitiesManager.h"
#include "match/MatchScene.h"
#include "match/ScoreHandler.h"
#include "platform/cloud/PlatformGameServices.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/net/RoomClient.h"
#include "platform/phone/ProfanityFilter.h"
#include "screens/MatchScreens.h"
#include "screens/MenuScreens.h"
#include "screens/account/LoginScreen.h"
#include "screens/account/ProfileScreen.h"
#include "services/AdsManager.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"
#include "services/LoginFlow.h"
#include "services/NotificationsManager.h"
#include "services/ProfileReader.h"
#include "services/SettingsManager.h"
#include "services/SocialManager.h"
#include "services/TimersManager.h"

static_assert(UtilitiesManager::kAllWordCategories == ProfanityFilter::kAllCategories,
              "the utilities check names against every category of the word list");

namespace {
// The intro covers everything while the game scene is built behind it.
constexpr int kIntroOrder = 1000;
// How long an ad of the stand-in network plays before it can be closed with its reward.
constexpr float kAdSeconds = 5.0f;

// The intro scene: a backdrop, the game's name, the loading loop and the loading bar.
void BuildIntro(World& w, SceneLoader& loader) {
  Node* intro = w.CreateNode("Intro", &w.uiRoot());
  intro->SetActive(false);  // its parts are bound before it wakes
  auto* script = intro->AddComponent<IntroScript>(loader);
  intro->AddComponent<Sprite>("panel", Vec2{4000.0f, 4000.0f}, kIntroOrder)->color =
      Color::FromBytes(24, 30, 64);
  Node* title = w.CreateNode("Logo", intro);
  title->localPosition = {0.0f, 160.0f};
  Text* name = title->AddComponent<Text>("Tabletide Zeder", 130.0f);
  name->order = kIntroOrder + 1;
  script->logoSound = intro->AddComponent<AudioSource>();
  script->logoSound->clip = "logo";
  script->loadingLoop = w.CreateNode("LoadingLoop", intro);
  script->loadingLoop->localPosition = {0.0f, -260.0f};
  script->loadingLoop->AddComponent<Text>("Loading", 56.0f)->order = kIntroOrder + 1;
  script->loadingLoop->SetActive(false);
  Node* barBack = w.CreateNode("LoadingBarBack", intro);
  barBack->localPosition = {0.0f, -360.0f};
  barBack->AddComponent<Sprite>("panel", Vec2{820.0f, 56.0f}, kIntroOrder + 1)->color =
      Color::FromBytes(12, 16, 36);
  script->loadingBar = w.CreateNode("LoadingBar", barBack);
  script->loadingBar->localPosition = {-400.0f, 0.0f};
  script->loadingBar->localScale = {0.0f, 1.0f};
  Sprite* bar =
      script->loadingBar->AddComponent<Sprite>("panel", Vec2{800.0f, 36.0f}, kIntroOrder + 2);
  bar->pivot = {0.0f, 0.5f};
  bar->color = Color::FromBytes(90, 200, 120);
  intro->SetActive(true);
}
}  // namespace

GameWorld::GameWorld(const GameWorldOptions& options)
    : notifications_(options.notificationDisplay),
      online_(options.online),
      intro_(options.intro),
      menus_(options.menus),
      startNotices_(options.notices),
      world_(options.seed) {
  world_.SetSettings(options.settings ? options.settings : &memorySettings_);
  // Online the analytics go to the backend (kept on disk while it is away). Offline there is no
  // account to count them for and the session keeps nothing, so none are reported.
  flowPorts_.analytics = online_ ? online_->analytics() : nullptr;
  // Online the match end reports achievements to the platform's services (the stand-in).
  if (online_) flowPorts_.gameServices = &online_->platform();
  // Offline the match end adds to a record kept in memory; online the player's data takes over.
  courtPorts_.record = &offlineRecord_;
}

void GameWorld::Build() {
  const std::vector<Step> steps{&GameWorld::BuildSharedManagers, &GameWorld::BuildCourt,
                                &GameWorld::BuildOnlineManagers, &GameWorld::FinishBuild};
  if (!intro_) {
    for (Step step : steps) (this->*step)();
    return;
  }
  auto* loader = world_.CreateBehaviour<SceneLoader>("SceneLoader", nullptr);
  loader->AddScene(0, {[loader](World& w) {
                     w.CreateBehaviour<LoadSceneManager>("LoadSceneManager", nullptr, *loader);
                   }});
  loader->AddScene(1, {[loader](World& w) { BuildIntro(w, *loader); }});
  std::vector<std::function<void(World&)>> game;
  for (Step step : steps) game.push_back([this, step](World&) { (this->*step)(); });
  loader->AddScene(2, std::move(game));
  loader->LoadScene(0);
}

GameWorld::~GameWorld() {
  // The last save goes out through the online side before the managers go.
  if (online_) online_->Detach();
  // The managers go with the world; the parts built after them may already be gone.
  managerPorts_ = ManagerPorts{};
  onlineCount_.Disconnect();
  settingsCount_.Disconnect();
  joinedCount_.Disconnect();
}

void GameWorld::BuildSharedManagers() {
  world_.CreateBehaviour<AudioManager>("AudioManager", nullptr);
  utilities_ =
      world_.CreateBehaviour<UtilitiesManager>("Utilities", nullptr, ProfanityFilter::Shipped());
  // The phone's services: the switches and the settings screen, notifications while away, ads
  // drawn by the ad screen (closed by the player) and sharing through the clipboard.
  flowPorts_.settings = world_.CreateBehaviour<SettingsManager>("Settings", nullptr);
  world_.CreateBehaviour<NotificationsManager>("Notifications", nullptr, &notifications_);
  adVideos_.waitForClose = true;
  adVideos_.watchSeconds = kAdSeconds;
  world_.CreateBehaviour<AdsManager>("Ads", nullptr, &adVideos_);
  share_.app = &world_.app();
  world_.CreateBehaviour<SocialManager>("Social", nullptr, &share_);
  // The guided first match: started by the flow, told of the court's moments.
  auto* tutorial = world_.CreateBehaviour<TutorialManager>("TutorialManager", nullptr);
  flowPorts_.tutorial = tutorial;
  courtPorts_.tutorial = tutorial;
}

void GameWorld::BuildCourt() {
  if (menus_) {
    // The hall behind the court, the court the match plays on and the flow controller; the
    // menu, built last, starts the matches.
    world_.CreateNode("Hall")->AddComponent<Sprite>("hallBackground", Vec2{24.0f, 34.0f}, -100);
    world_.CreateNode("PlayArea")->AddComponent<Sprite>("court", Vec2{13.0f, 24.0f}, -90);
    GameManager* game = world_.CreateBehaviour<GameManager>("GameManager", nullptr);
    courtPorts_.host = game;
    MatchScene::Build(world_, courtPorts_);
  } else {
    // Without the menus the window opens straight into a match against the bot.
    quickMatch_ = QuickMatch::Build(world_, courtPorts_, offlineRecord_, online_ != nullptr);
  }
  game_ = GameManager::instance;
  score_ = ScoreHandler::instance;
  courtPorts_.host = game_;
  if (SettingsManager* settings = SettingsManager::instance) settings->flow = game_;
  if (SocialManager* social = SocialManager::instance) social->flow = game_;
  if (game_) {
    // The flow controller carries the minigames' flow itself.
    flowPorts_.minigames = game_;
    // The tournaments keep their stage in the player's data and play their matches through the
    // flow controller; the court asks them for the stage's score limit.
    tournamentManager_ =
        world_.CreateBehaviour<TournamentManager>("TournamentManager", nullptr, *game_);
    flowPorts_.tournaments = tournamentManager_;
    courtPorts_.tournaments = tournamentManager_;
    // Offline the weekly board is there all the same, to say it needs a connection; online it
    // is built with the player's data.
    if (!online_) {
      leaderboardManager_ = world_.CreateBehaviour<LeaderboardManager>("Leaderboards", nullptr);
      flowPorts_.leaderboards = leaderboardManager_;
    }
    if (score_) score_->SetPorts(courtPorts_);
    game_->SetPorts(flowPorts_);
    FlowScene::Build(world_, *game_);
    // The screens from a search to the results; with the menus they share the menus' canvas,
    // built last.
    if (score_ && !menus_) MatchScreens::Build(world_, *UiCanvas::Create(world_), *game_, *score_);
  }
  if (AudioManager* audio = AudioManager::instance) {
    audio->EnterExitHall(true);
    audio->HandleHallAmbience(0);
  }
}

void GameWorld::BuildOnlineManagers() {
  if (!online_) return;
  Node* managers = world_.CreateNode("OnlineManagers");
  // The managers told when the data is there, then the store itself.
  // What the managers ask of the flow controller, the court, the ads and analytics.
  managerPorts_.flow = game_;
  managerPorts_.court = score_;
  managerPorts_.match = score_;
  managerPorts_.analytics = flowPorts_.analytics;
  managerPorts_.ads = &ads_;
  auto* timers = world_.CreateBehaviour<TimersManager>("Timers", managers, managerPorts_);
  auto* collection =
      world_.CreateBehaviour<CollectionManager>("Collection", managers, managerPorts_);
  auto* bags = world_.CreateBehaviour<BagsManager>("Bags", managers, managerPorts_);
  auto* store = world_.CreateBehaviour<StoreManager>("Store", managers, managerPorts_);
  auto* lineups = world_.CreateBehaviour<LineupManager>("Lineups", managers, managerPorts_);
  auto* unlocks = world_.CreateBehaviour<UnlocksManager>("Unlocks", managers);
  auto* challenges =
      world_.CreateBehaviour<ChallengeManager>("Challenges", managers, managerPorts_);
  auto* notiBalls = world_.CreateBehaviour<NotiBalls>("NotiBalls", managers);
  auto* halls = world_.CreateBehaviour<HallManager>("Halls", managers, managerPorts_);
  world_.CreateBehaviour<RankManager>("Ranks", managers);
  auto* data = world_.CreateBehaviour<DataManager>("Data", managers, halls, collection);
  CloudManager* cloud = world_.CreateBehaviour<CloudManager>("Cloud", managers, managerPorts_);
  // The listeners connect in the managers' order, which is the order they hear in.
  timers->Subscribe(*cloud);
  collection->Subscribe(*cloud);
  bags->Subscribe(*cloud, *timers);
  store->Subscribe(*timers);
  lineups->Subscribe(*cloud);
  unlocks->Subscribe(*data);
  notiBalls->Subscribe(*data);
  halls->Subscribe(*cloud, *data);
  // From here on the court asks the player's data, the hall table, the collection, this
  // match's challenges and the remote settings.
  courtPorts_.record = data;
  courtPorts_.halls = halls;
  courtPorts_.items = collection;
  courtPorts_.counters = challenges;
  courtPorts_.settings = cloud;
  if (score_) score_->SetPorts(courtPorts_);
  // What the notifications for the time away count down to.
  if (NotificationsManager* notifications = NotificationsManager::instance) {
    notifications->openingBagsTimeLeft = [bags] {
      std::vector<int32_t> left;
      for (int slot = 0; slot < BagsManager::kSlotCount; ++slot) {
        const DataValue state = bags->GetBagInfo(slot, "Status");
        const std::string* text = state.AsText();
        if (text && *text == "Progress")
          left.push_back(bags->GetTimeLeft("BagSlot_" + std::to_string(slot)));
      }
      return left;
    };
    notifications->freeSpinTimeLeft = [timers] { return timers->GetTimeLeft("FreeSpinner"); };
  }
  // The weekly winnings and their board, told by the match end; the online counter it loads goes
  // to the flow controller's count.
  leaderboardManager_ = world_.CreateBehaviour<LeaderboardManager>("Leaderboards", managers);
  flowPorts_.leaderboards = leaderboardManager_;
  if (game_) {
    game_->SetPorts(flowPorts_);
    GameManager* game = game_;
    LeaderboardManager* boards = leaderboardManager_;
    onlineCount_ = boards->onlineCountLoaded.Connect(
        [game](int64_t count) { game->ReceiveOnlinePlayersCount(count); });
    // The online counter: loaded once the settings say whether it shows, and when both players
    // of a match joined, which also stores the count of the region the match is played in.
    settingsCount_ = cloud->settingsLoaded.Connect([boards](bool found) {
      if (found) boards->LoadOnlineCount();
    });
    joinedCount_ = game->playersJoined.Connect([game, boards](bool bot) {
      const RoomClient* client = game->matchmaking().roomClient;
      if (!bot && client) boards->SaveOnlineCount(client->region(), client->regionPlayerCount());
      boards->LoadOnlineCount();
    });
  }
  online_->Attach(world_, *cloud, managers);
}

void GameWorld::FinishBuild() {
  UiCanvas* loginCanvas = nullptr;
  LoginScreen::Inputs loginInputs;
  if (menus_ && game_) {
    MenuScreens::Inputs inputs;
    inputs.waitForRoomService = online_ != nullptr;
    // Built behind the intro, the menu shows once the intro has gone.
    inputs.cover = world_.uiRoot().Find("Intro");
    inputs.adPlayback = &adVideos_;
    MenuScreens::Parts menu = MenuScreens::Build(world_, *game_, inputs);
    menu_ = menu.menu;
    menuParts_ = menu;
    // From a search to the results and back, on the menu's canvas.
    MatchScreens* match = nullptr;
    if (score_ && menu.canvas) match = MatchScreens::Build(world_, *menu.canvas, *game_, *score_);
    matchScreens_ = match;
    loginCanvas = menu.canvas;
    loginInputs.starter = menu.starter;
    // The profiles: the own from the top bar, the opponent's from the versus screen.
    if (ProfileReader* reader = ProfileReader::instance; reader && menu.canvas) {
      ProfileScreen::Inputs profile{game_, menu.topBar, match ? match->versus : nullptr,
                                    online_ ? online_->login() : nullptr};
      ProfileScreen::Build(*menu.canvas, *reader, profile);
    }
  }
  if (online_ && online_->login()) {
    // The login screen over the menu; the quick match shows only its pop-up about a kept
    // sign-in.
    loginInputs.game = game_;
    loginInputs.askForName = loginInputs.cover = menus_;
    LoginScreen::Build(loginCanvas ? *loginCanvas : *UiCanvas::Create(world_, "LoginCanvas"),
                       *online_->login(), loginInputs);
    // Entering the game from the login screen: a new player starts the tutorial, a regular may
    // see last week's board or get the daily free minigame.
    if (menus_ && game_) {
      GameManager* game = game_;
      entered_ = online_->login()->stateChanged.Connect(
          [game, last = LoginFlow::State::AutomaticSignIn](LoginFlow::State state) mutable {
            if (state == LoginFlow::State::InMenu && last == LoginFlow::State::Entering)
              game->OnLoginToTabletideZaroz("Guest");
            last = state;
          });
    }
  }
  std::vector<std::string> messages = std::move(startNotices_);
  if (online_) {
    for (const std::string& notice : online_->notices()) messages.push_back(notice);
  }
  notices_ =
      world_.CreateBehaviour<PlayerNotices>("PlayerNotices", nullptr, game_, std::move(messages));
  built_ = true;
}
