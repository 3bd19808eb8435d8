/*
 * Runs the frame around a match: start-up, the way between menu and halls, pop-ups and tool-tips,
 * and the hand-over of focus changes to the ScoreHandler. Awake finds the two figures that Start
 * then hides and dresses, so Awake has to come first. Login and the way out of a hall both go
 * through ReturnToMenu, which puts shared state back to its menu values. Timed steps run as named
 * sequences, and screens left unbound are skipped.
 */
#include <functional>

#include "common/Log.h"
#include "common/Words.h"
#include "economy/BagsManager.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/NotiBalls.h"
#include "economy/StoreManager.h"
#include "economy/UnlocksManager.h"
#include "flow/GameManager.h"
#include "flow/InterfaceControl.h"
#include "game/AudioManager.h"
#include "game/Leaderboards.h"
#include "game/Minigames.h"
#include "game/SettingsPanel.h"
#include "game/Tutorial.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/settings/DeviceSettings.h"
#include "services/DataManager.h"

GameManager* GameManager::instance = nullptr;

namespace {
constexpr std::string_view kSourceMenu = "Menu";
constexpr std::string_view kSourcePlay = "Play";
// The pop-up and tool-tip sequences, one of each at most.
constexpr const char* kPopUpTimer = "PopUpTimer";
constexpr const char* kToolTipTimer = "ToolTipTimer";
constexpr const char* kHallTransition = "HallTransition";

// Answers null for a null node as well as for a missing child, so calls can be nested without
// checks between them.
Node* ChildAt(Node* node, size_t index) {
  if (!node || node->children().size() <= index) return nullptr;
  return node->children()[index].get();
}

Text* TextOf(Node* node) {
  return node ? node->GetComponent<Text>() : nullptr;
}

// Takes null so that callers can pass a GetComponent result straight in; PlayClip below does the
// same.
void SetState(Animator* animator, int state) {
  if (animator) animator->SetInteger("State", state);
}

void PlayClip(Animator* animator, std::string_view clip) {
  if (animator) animator->Play(clip);
}

const char* BoolWord(bool value) {
  return value ? "True" : "False";
}

// Visits the active nodes of a tree until the visitor answers true.
bool AnyActive(const Node& node, const std::function<bool(const Node&)>& visit) {
  // An inactive node rules out its whole subtree, so a control that is active itself but sits
  // under a hidden screen is not visited.
  if (!node.activeSelf()) return false;
  if (visit(node)) return true;
  for (const auto& child : node.children())
    if (AnyActive(*child, visit)) return true;
  return false;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Start-up.

void GameManager::Awake() {
  World& w = *world();
  // The device settings brought to this build's layout.
  if (DeviceSettings* settings = w.settings()) DataManager::ClearOutdatedDeviceSettings(*settings);
  // The menus run with one finger at the menu frame rate.
  w.input().multiTouchEnabled = false;
  w.app().targetFrameRate = menuFrameRate;
  // One menu section spans the screen.
  const Screen& screen = w.screen();
  // The layout height times the screen's aspect ratio: on a screen twice as wide as high, the
  // section is two layout heights wide. The check avoids a division by zero and leaves the width
  // as it was.
  if (screen.height > 0)
    screens_.universalSectionWidth = Screen::kLayoutHeight / static_cast<float>(screen.height) *
                                     static_cast<float>(screen.width);
  ShowScreen(screens_.menuUi, true);
  instance = this;
  // The two figures of the table; the first is the local player's.
  screens_.yourPlayerHolder = ChildAt(screens_.playerPool, 0);
  screens_.enemyPlayerHolder = ChildAt(screens_.playerPool, 1);
  // The local figure is marked only when both exist. A pool with too few children is logged, while
  // a pool that was not bound at all passes silently.
  if (screens_.yourPlayerHolder && screens_.enemyPlayerHolder) {
    if (auto* movement = screens_.yourPlayerHolder->GetComponent<Movement>())
      movement->myCharacter = true;
  } else if (screens_.playerPool) {
    Log::Warning("the player pool holds fewer than two figures");
  }
}

void GameManager::Start() {
  if (CollectionManager::instance) CollectionManager::instance->OnStart();
  ShowScreen(screens_.ballHolder, false);
  // Either pointer is null when Awake found no such figure.
  for (Node* holder : {screens_.yourPlayerHolder, screens_.enemyPlayerHolder}) {
    if (!holder) continue;
    holder->SetActive(false);
    // Item 0 of every kind, agility 0, until a match dresses the figure.
    if (auto* movement = holder->GetComponent<Movement>())
      movement->UpdateCharacterSkinAndStats(0, 0, 0, 0, 0, 0, 0);
  }
  if (AudioManager::instance) AudioManager::instance->EnterExitHall(false);
}

void GameManager::OnDestroy() {
  // The last controller to wake owns the pointer. An older one destroyed afterwards must not clear
  // it, or the running game would lose its controller.
  if (instance != this) return;
  instance = nullptr;
  // The figures go with this game's scene.
  screens_.yourPlayerHolder = nullptr;
  screens_.enemyPlayerHolder = nullptr;
}

void GameManager::Update() {
  matchEnd_.timeSinceLastMidroll += deltaTime();
  // Any new press dismisses the tool-tip.
  for (const Touch& touch : world()->input().touches()) {
    // Only the start of a touch counts, so a finger that was already down does not dismiss the
    // tool-tip. One new press is enough, hence the break.
    if (touch.phase == TouchPhase::Began) {
      ForceHideTooltip();
      break;
    }
  }
}

void GameManager::OnLoginToTabletideZaroz(std::string_view /*type*/) {
  Log::Info("******** ON LOGIN TO TABLETIDE ZAROZ");
  // The menu is set up first because the tutorial, the results or the minigame offer come on top
  // of it.
  ReturnToMenu(false);
  DeviceSettings* settings = world()->settings();
  const int completedTutorial =
      settings ? settings->GetInt(DataManager::completedTutorialPref, 0) : 0;
  const int64_t gamesPlayed = DataManager::instance ? DataManager::instance->GetStat(
                                                          nullptr, DataManager::statsTotalGamesKey)
                                                    : 0;
  // Both counts must be zero. A device with no finished tutorial but 12 recorded games skips it.
  // When the tutorial applies, neither last week's results nor the daily minigame is checked.
  if (completedTutorial == 0 && gamesPlayed == 0) {
    if (ports_.tutorial) ports_.tutorial->StartTutorial();
    return;
  }
  // At most one of the two is offered: results that were shown hold the minigame back. Without a
  // leaderboards port the check counts as not shown, and the minigame gets its turn.
  const bool resultsShown = ports_.leaderboards && ports_.leaderboards->CheckForLastWeeksResults();
  if (!resultsShown && ports_.minigames) ports_.minigames->CheckForDailyMinigame();
}

// ---------------------------------------------------------------------------------------------
// Screens.

void GameManager::ShowScreen(Node* screen, bool shown) {
  if (screen) screen->SetActive(shown);
}

void GameManager::ReturnToMenu(bool /*checkForNews*/) {
  Log::Info("******** RETURN MENU");
  World& w = *world();
  w.input().multiTouchEnabled = false;
  w.app().targetFrameRate = menuFrameRate;
  // Ends the private and tournament choices, so IsPrivateMatch answers false until a mode is
  // chosen again.
  setup_.privateMode = false;
  setup_.tournamentMode = false;
  // The counters are permitted and the text updates released before UpdateCollection, so that the
  // refresh already runs under the menu's rules.
  if (CollectionManager* collection = CollectionManager::instance) {
    collection->currency.permitted = true;
    collection->specialCurrency.permitted = true;
    collection->trophy.permitted = true;
    collection->pauseAllTextUpdates = false;
    collection->UpdateCollection();
  }
  if (ports_.settings) ports_.settings->UpdateSettings(true);
  HandleTopBar(1, 1, 1, 1);
  for (Node* hidden :
       {screens_.ballHolder, screens_.yourPlayerHolder, screens_.enemyPlayerHolder,
        screens_.hallWorld, screens_.ingameUi, screens_.minigameUI, screens_.specialBarUI})
    ShowScreen(hidden, false);
  ShowScreen(screens_.menuUi, true);
  if (AudioManager::instance) AudioManager::instance->EnterExitHall(false);
  if (ports_.settings) ports_.settings->UpdateSettings(true);
  if (HallManager::instance) HallManager::instance->UpdatePlaylistVisuals();
  if (BagsManager::instance) BagsManager::instance->UpdateBagSlots();
  if (AudioManager::instance) AudioManager::instance->ChangeMusic("Menu");
  // The waiting screen's scrolling avatars and the private code's reveal effect.
  StopSequence("WaitingScreenAvatarScroll");
  StopSequence("CodeGeneratingEffect");
  if (UnlocksManager::instance) UnlocksManager::instance->CheckForUnlocks();
  // The flag is cleared before the prompt, so one request asks once. Without a settings panel it
  // stays set for a later return.
  if (matchEnd_.askForRateWhenReturingToMenu && ports_.settings) {
    matchEnd_.askForRateWhenReturingToMenu = false;
    ports_.settings->ShowRatePrompt();
  }
  if (StoreManager* store = StoreManager::instance) {
    store->UpdateSpinnerSideButton();
    store->UpdateStore();
  }
  if (NotiBalls::instance) NotiBalls::instance->UpdateNotificationBalls();
}

void GameManager::HandleTopBar(float cash, float player, float coins, float trophies) {
  // The waiting screen keeps only the coins.
  const bool waiting = screens_.waitingScreen && screens_.waitingScreen->activeSelf();
  // Hiding by force wins over the request, even over 2. With (1, 0, 1, 0) cash and coins show
  // while player and trophies hide; if the waiting screen is active, cash hides too. A value other
  // than 0, 1 or 2 also hides the counter.
  auto apply = [](Node* counter, float request, bool forcedHidden) {
    if (!counter) return;
    if (forcedHidden) {
      counter->SetActive(false);
    } else if (request != 2.0f) {
      counter->SetActive(request == 1.0f);
    }
  };
  apply(screens_.topBarCash, cash, waiting);
  apply(screens_.topBarPlayer, player, waiting);
  apply(screens_.topBarCoins, coins, false);
  apply(screens_.topBarTrophies, trophies, waiting);
}

void GameManager::UpdateStatusTexts(std::string_view status) {
  for (Text* text : screens_.statusTexts)
    if (text) text->text = std::string(status);
}

void GameManager::OpenQuitScreen() {
  ShowScreen(screens_.quitAppScreen, true);
}

void GameManager::CloseQuitScreen() {
  ShowScreen(screens_.quitAppScreen, false);
}

void GameManager::QuitFromQuitScreen() {
  Log::Info("Quitting the game");
  world()->app().Quit();
}

void GameManager::OpenLeaveGameMenu() {
  ShowScreen(screens_.leaveGameScreen, true);
}

void GameManager::CloseLeaveGameMenu() {
  ShowScreen(screens_.leaveGameScreen, false);
}

void GameManager::CloseDisconnectScreen() {
  ShowScreen(screens_.disconnectScreen, false);
}

bool GameManager::IsTouchOverUIObject(Vec2 touchPos) const {
  // InterfaceControl is tested in layout coordinates, but the toolkit canvas takes the raw touch
  // point. Both are captured, and swapping them would test the wrong place.
  const Vec2 point = world()->screen().PixelToLayout(touchPos);
  return AnyActive(world()->uiRoot(), [point, touchPos](const Node& node) {
    for (const auto& component : node.components()) {
      auto* control = dynamic_cast<const InterfaceControl*>(component.get());
      // Controls that are disabled or on another layer let the touch through to the court.
      if (control && control->enabled() && control->layer == interfaceLayer &&
          control->Contains(point))
        return true;
      // A screen built with the interface toolkit answers for what it drew.
      auto* canvas = dynamic_cast<const UiCanvas*>(component.get());
      if (canvas && canvas->enabled() && canvas->IsOverInterface(touchPos)) return true;
    }
    // False sends AnyActive on to this node's children.
    return false;
  });
}

// ---------------------------------------------------------------------------------------------
// Pop-up messages and tool-tips.

void GameManager::ShowPopUpMessage(std::string_view message) {
  // An empty message leaves a pop-up that is already showing, and its timer, untouched.
  if (message.empty()) return;
  if (!screens_.popUpHolder) return;
  screens_.popUpHolder->SetActive(true);
  // The text is found by position, as the second child of the holder's first child, so reordering
  // those nodes in the scene loses the message.
  if (Text* text = TextOf(ChildAt(ChildAt(screens_.popUpHolder, 0), 1)))
    text->text = std::string(message);
  // Starting under the same name restarts the wait, so the newest message gets its full time: with
  // messages at 0 and 2 seconds, the pop-up hides at 4.5.
  StartSequence(kPopUpTimer, HidePopUpLater());
  PlayClip(screens_.popUpHolder->GetComponent<Animator>(), "PopUpShow");
  if (AudioManager::instance) AudioManager::instance->PlayRequestedClip("popUp", 1.0f);
}

Sequence GameManager::HidePopUpLater() {
  co_await Wait(popUpSeconds);
  ShowScreen(screens_.popUpHolder, false);
}

void GameManager::ShowToolTip(std::string_view message, Vec2 position) {
  if (message.empty() || !screens_.toolTip) return;
  screens_.toolTip->SetActive(true);
  if (Node* bubble = ChildAt(screens_.toolTip, 0)) {
    // The 25 is added before the conversion and so counts in screen pixels, not layout units: a
    // hint at (100, 200) is placed from (100, 225).
    bubble->SetWorldPosition(world()->screen().PixelToLayout({position.x, position.y + 25.0f}));
    if (Text* text = TextOf(ChildAt(ChildAt(bubble, 1), 1))) text->text = std::string(message);
  }
  StartSequence(kToolTipTimer, HideToolTipLater());
}

Sequence GameManager::HideToolTipLater() {
  co_await Wait(popUpSeconds);
  ShowScreen(screens_.toolTip, false);
}

void GameManager::ForceHideTooltip() {
  // Update calls this on every new press, so it returns early when no tool-tip is up.
  if (!screens_.toolTip || !screens_.toolTip->activeSelf()) return;
  screens_.toolTip->SetActive(false);
  // The hide timer has nothing left to do once the tool-tip is gone.
  StopSequence(kToolTipTimer);
}

// ---------------------------------------------------------------------------------------------
// Halls.

void GameManager::EnterExitHallTransitions(bool enter, std::string_view source,
                                           std::string_view destination) {
  // The views are copied into strings because the sequence goes on after this call returns, when
  // the caller's text may no longer exist.
  StartSequence(kHallTransition,
                HallTransition(enter, std::string(source), std::string(destination)));
}

// Works in three steps: set the curtain going, swap screens and hall once the wait is over, then
// put the curtain back. The parameters are held by value, since they are read again after the
// wait.
Sequence GameManager::HallTransition(bool enter, std::string source, std::string destination) {
  Log::Info(std::string(BoolWord(enter)) + " " + source + " " + destination);
  // A free minigame chosen in the menu opens at once, without the curtain.
  const bool freeFromMenu = enter && setup_.freeMinigame && source == kSourceMenu;
  // State 1 is the curtain for the swap and state 0 its rest. The free minigame stays at 0 and
  // also skips the second of waiting below.
  SetState(screens_.transitionAnimator, freeFromMenu ? 0 : 1);
  if (!enter) PlayClip(screens_.cameraAnimator, "CameraExitHall");
  if (!freeFromMenu) co_await Wait(1.0f);

  if (AudioManager::instance) AudioManager::instance->EnterExitHall(enter);
  if (screens_.robotScoreText) screens_.robotScoreText->text.clear();
  if (enter) {
    ShowScreen(screens_.menuUi, false);
    // The tutorial does without the minigame interface.
    if (destination != words::kModeTutorial) ShowScreen(screens_.minigameUI, true);
    PlayClip(screens_.cameraAnimator, "CameraEnterHall");
    if (HallManager::instance) HallManager::instance->ActivateHall(destination, 0);
    // A starting point that the branches below may override. Entering from "Menu" keeps cash and
    // coins unless the minigame is free; entering from "Play" hides all four counters.
    HandleTopBar(1, 0, 1, 0);
    if (source == kSourceMenu) {
      // The minigame's entry card.
      ShowScreen(screens_.minigameResultsScreen, true);
      if (screens_.minigameResultsScreen)
        SetState(screens_.minigameResultsScreen->GetComponent<Animator>(), 2);
      if (setup_.freeMinigame) HandleTopBar(0, 0, 0, 0);
    }
    // From "Play" there is no entry card: the ScoreHandler takes over at once. It comes after
    // ActivateHall, so the hall is already chosen.
    if (source == kSourcePlay) {
      if (ScoreHandler::instance) {
        ScoreHandler::instance->OnEnterHall(destination, false, true, false, false);
      }
      HandleTopBar(0, 0, 0, 0);
    }
  } else {
    ShowScreen(screens_.menuUi, true);
    ShowScreen(screens_.minigameUI, false);
    ShowScreen(screens_.tutorialUI, false);
    // Besides the screens, this resets the input, frame rate, mode flags and top bar. The results
    // screen is not among those it hides, so it is closed separately afterwards.
    ReturnToMenu(true);
    ShowScreen(screens_.minigameResultsScreen, false);
  }
  // Runs on both ways, after the swap, so the change of screens is finished before the curtain
  // goes.
  SetState(screens_.transitionAnimator, 0);
}

std::string GameManager::CurrentGameMode() const {
  return ScoreHandler::instance ? ScoreHandler::instance->Setup().currentGameMode
                                : std::string(words::kModeNormal);
}

// ---------------------------------------------------------------------------------------------
// App focus.

void GameManager::OnApplicationFocus(bool focused) {
  if (focused)
    ResumeApplication();
  else
    LeaveApplication();
}

void GameManager::LeaveApplication() {
  // Without a ScoreHandler, as when no court is built, a focus change has no effect here.
  if (ScoreHandler::instance) ScoreHandler::instance->HandleLeaveApp();
}

void GameManager::ResumeApplication() {
  if (ScoreHandler::instance) ScoreHandler::instance->HandleReturnApp();
}
