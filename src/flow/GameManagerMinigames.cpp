// The flow around the minigames: the daily free Targets attempt, the entry card with its price,
// paying and starting, the results with a jackpot's count-up, replaying and leaving.
#include <cmath>
#include <string>

#include "common/Log.h"
#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "economy/StoreManager.h"
#include "flow/GameManager.h"
#include "game/AudioManager.h"
#include "game/MinigamePrizes.h"
#include "game/UtilitiesManager.h"
#include "match/MinigameCourt.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/settings/DeviceSettings.h"
#include "services/DataManager.h"
#include "services/TimersManager.h"

namespace {
// StartSequence and StopSequence find a sequence by its name, so leaving can stop the replay delay
// and the count-up that EndMinigame set going.
constexpr const char* kReplayDelay = "MinigameReplayDelay";
constexpr const char* kCountUp = "MinigameJackpotCountUp";
constexpr std::string_view kFreeTargets = "FreeTargets";

// Rounds half to even, as the count-up's figures are.
int RoundEven(double value) {
  // nearbyint follows the current rounding mode, which is half to even by default: for a win of
  // 25, 30% is 7.5 and gives 8, while 50% is 12.5 and gives 12.
  return static_cast<int>(std::nearbyint(value));
}

std::string Compact(int value) {
  return UtilitiesManager::HandleBigNumbers(value, true);
}

void PlayCamera(Animator* camera, std::string_view clip) {
  if (camera) camera->Play(clip);
}
}  // namespace

int GameManager::GetTargetsWin(bool free, int targetIndex) {
  return minigames::GetTargetsWin(free, targetIndex);
}

// Offers the free attempt only when both managers exist, enough games have been played and the
// timer still holds an amount. The attempt is used up when the card opens, not when play starts,
// so leaving the card does not give it back.
void GameManager::CheckForDailyMinigame() {
  DataManager* data = DataManager::instance;
  TimersManager* timers = TimersManager::instance;
  if (!data || !timers) return;
  if (data->GetStat(nullptr, DataManager::statsTotalGamesKey) < targetsGamesRequirement) return;
  if (timers->GetMiscTimerInfo(kFreeTargets, "Amount") <= 0) return;
  HandleTopBar(0, 0, 0, 0);
  // Set before MoveToMinigame, because UpdateMinigameInfo reads it there to show the free holder
  // instead of the price.
  setup_.freeMinigame = true;
  timers->ConsumeMiscTimer(kFreeTargets);
  MoveToMinigame(words::kModeTargets);
}

// Opens the entry card and stores the chosen mode, which StartMinigame later reads to find the
// price and start the game. The holder flags set here are only a starting point:
// UpdateMinigameInfo, called last, settles price against free from the free flag.
void GameManager::MoveToMinigame(std::string_view minigame) {
  Log::Info("Minigame: " + std::string(minigame));
  minigame_.selectedMinigameMode = std::string(minigame);
  minigame_.cardShown = true;
  minigame_.resultsFace = false;
  minigame_.buttonsShown = false;
  EnterExitHallTransitions(true, "Menu", minigame);
  // The minigame's hall shows behind its card: the targets flashing, the robot at home.
  if (ScoreHandler* score = ScoreHandler::instance)
    if (MinigameCourt* court = score->Nodes().minigames) court->EnterHall(minigame);
  minigame_.prizeHolderShown = minigame_.scoreHolderShown = false;
  minigame_.priceHolderShown = true;
  minigame_.freeHolderShown = false;
  const minigames::Price price = minigames::PriceOf(minigame);
  minigame_.price = price.amount;
  minigame_.priceKind = std::string(price.kind);
  UpdateMinigameInfo();
}

// Rebuilds the card from the stored scores, the mode and the free flag, so it must run after any
// of them change. Targets shows its prize line, Robots its scores, and another mode leaves the
// whole info holder hidden.
void GameManager::UpdateMinigameInfo() {
  DeviceSettings* settings = world()->settings();
  const int last = settings ? settings->GetInt(DataManager::robotsLastScore, 0) : 0;
  const int64_t best = DataManager::instance
                           ? DataManager::instance->GetStat(nullptr, DataManager::robotsHiscoreKey)
                           : 0;
  minigame_.robotsLastScoreText = std::to_string(last);
  minigame_.robotsHiscoreText = std::to_string(best);
  minigame_.priceHolderShown = !setup_.freeMinigame;
  minigame_.freeHolderShown = setup_.freeMinigame;
  minigame_.prizeInfoShown = minigame_.scoreInfoShown = false;
  if (minigame_.selectedMinigameMode == words::kModeTargets) {
    minigame_.prizeInfoShown = true;
    minigame_.targetsWinUpToText = Compact(GetTargetsWin(setup_.freeMinigame, 4));
  } else if (minigame_.selectedMinigameMode == words::kModeRobots) {
    // A best score of 0 counts as not played yet, so the score block stays hidden until a first
    // score is stored.
    minigame_.scoreInfoShown = best != 0;
  }
  minigame_.infoHolderShown = minigame_.prizeInfoShown || minigame_.scoreInfoShown;
}

// Relies on MoveToMinigame having chosen the mode. A free attempt skips the payment block and
// needs no collection; a paid one first compares the balance with the price, then takes the
// amount. The free flag stays set during play and is cleared by EndMinigame, so a replay has to be
// paid for.
void GameManager::StartMinigame() {
  const minigames::Price price = minigames::PriceOf(minigame_.selectedMinigameMode);
  CollectionManager* collection = CollectionManager::instance;
  if (!setup_.freeMinigame) {
    // Without a collection the balance counts as 0, so a price above 0 ends in the store's
    // can't-afford handling.
    const int32_t have = collection ? collection->RequestAmount(price.kind) : 0;
    if (have < price.amount) {
      if (StoreManager::instance)
        StoreManager::instance->HandleCantAfford(price.amount, price.kind);
      return;
    }
    // Paid before the attempt starts: a refused payment starts nothing.
    if (!collection || !collection->ModifyAmount(price.kind, -price.amount)) return;
  }
  minigame_.cardShown = false;
  minigame_.resultsFace = false;
  minigame_.buttonsShown = false;
  minigame_.skipButtonShown = true;
  ShowScreen(screens_.minigameResultsScreen, false);
  HandleStartGame(false, false, minigame_.selectedMinigameMode, false);
  minigame_.phasedInMinigame = true;
}

// The skip button lasts only until the first shot; the next StartMinigame brings it back.
void GameManager::MinigameShotMade() {
  minigame_.skipButtonShown = false;
}

// Ends the attempt and, unless the reason is "Left", shows and stores its result. For Targets, win
// is an amount of currency; for Robots it is the score. The info refresh comes last so that it
// reads the scores just saved and the cleared free flag, which makes the card show the price
// again.
void GameManager::EndMinigame(std::string_view reason, int win) {
  // 1.
  if (ScoreHandler::instance) ScoreHandler::instance->OnMinigameEnd();
  setup_.freeMinigame = false;
  minigame_.skipButtonShown = false;
  // 2.–5.
  if (reason != "Left") {
    if (ScoreHandler* score = ScoreHandler::instance)
      if (score->YourMovementScript()) score->YourMovementScript()->node()->SetActive(false);
    HandleTopBar(1, 0, 1, 0);
    minigame_.cardShown = true;
    minigame_.resultsFace = true;
    minigame_.buttonsShown = false;
    ShowScreen(screens_.minigameResultsScreen, true);
    const std::string mode = CurrentGameMode();
    if (mode == words::kModeTargets) {
      minigame_.prizeHolderShown = true;
      minigame_.scoreHolderShown = false;
      minigame_.minigameWinningsText = Compact(win);
      minigame_.winningsScale = 1.0f;
      // The full win is credited before any count-up, so leaving during the animation costs the
      // player nothing.
      if (CollectionManager* collection = CollectionManager::instance)
        collection->ModifyAmount(words::kAmountCurrency, win, collection->defaultSource);
      if (reason == "Jackpot") {
        if (DataManager* data = DataManager::instance)
          data->SetStats(DataManager::statsTotalJackpotsKey, 1, true);
        // Replaces the full figure with the count-up's first one: a jackpot of 1000 starts at 200.
        minigame_.minigameWinningsText = Compact(RoundEven(win * 0.2));
        if (AudioManager* audio = AudioManager::instance) audio->MinigameJackpotAudio();
        StartSequence(kCountUp, JackpotCountUp(win));
        PlayCamera(screens_.cameraAnimator, "CameraWinShake");
      } else {
        EnableMinigameReplayButton();
      }
    } else if (mode == words::kModeRobots) {
      minigame_.scoreHolderShown = true;
      minigame_.prizeHolderShown = false;
      minigame_.robotScoreText = std::to_string(win) + " ";
      if (screens_.robotScoreText) screens_.robotScoreText->text.clear();
      DataManager* data = DataManager::instance;
      // Only a strictly higher score replaces the best one, while the last score below is saved
      // even when there is no data manager.
      if (data && win > data->GetStat(nullptr, DataManager::robotsHiscoreKey))
        data->SetStats(DataManager::robotsHiscoreKey, win, false);
      if (DeviceSettings* settings = world()->settings())
        settings->SetInt(DataManager::robotsLastScore, win);
      EnableMinigameReplayButton();
    }
  }
  // 6.
  UpdateMinigameInfo();
}

// Carries on from the 20% already on the card: a win of 1000 shows 300, 400 and so on to 900, then
// 1000. The first change comes after 0.52 seconds and the full figure after about 3.95. Only the
// text and scale change here, not the balance.
Sequence GameManager::JackpotCountUp(int win) {
  co_await Wait(0.03f);
  co_await Wait(0.49f);
  for (int step = 3; step <= 9; ++step) {
    minigame_.minigameWinningsText = Compact(RoundEven(win * step / 10.0));
    // Step 3 gives a scale of 1.05 and step 9 gives 1.35, so the final 1.4 continues the same
    // growth.
    minigame_.winningsScale = 1.0f + 0.05f * static_cast<float>(step - 2);
    co_await Wait(0.49f);
  }
  minigame_.minigameWinningsText = Compact(win);
  minigame_.winningsScale = 1.4f;
  PlayCamera(screens_.cameraAnimator, "CameraWinShake");
  // Started only now, so the buttons can't appear while the figure is still climbing.
  EnableMinigameReplayButton();
}

void GameManager::EnableMinigameReplayButton() {
  StartSequence(kReplayDelay, ReplayButtonDelay());
}

// The card changes state after 1.25 seconds and the buttons appear 0.25 seconds later, 1.5 in all.
// The buttons come last, so a replay can't be pressed before the card has moved on.
Sequence GameManager::ReplayButtonDelay() {
  co_await Wait(1.25f);
  if (screens_.minigameResultsScreen)
    if (Animator* card = screens_.minigameResultsScreen->GetComponent<Animator>())
      card->SetInteger("State", 1);
  co_await Wait(0.25f);
  if (ScoreHandler* score = ScoreHandler::instance)
    if (MinigameCourt* court = score->Nodes().minigames) court->FlashTargets(false, true);
  minigame_.buttonsShown = true;
}

// Works both during play and from the card. The sequences are stopped first, otherwise a pending
// delay could turn the buttons back on after the player has left.
void GameManager::LeaveFromMinigame() {
  minigame_.phasedInMinigame = false;
  setup_.freeMinigame = false;
  StopSequence(kReplayDelay);
  StopSequence(kCountUp);
  if (AudioManager* audio = AudioManager::instance) audio->MinigameDrumRoll(0.0f);
  // With "Left", a running attempt ends without a results card, winnings or a saved score; when no
  // game is on, there is nothing to end.
  if (ScoreHandler::instance && ScoreHandler::instance->IsGameOn()) EndMinigame("Left", 0);
  minigame_.cardShown = false;
  minigame_.resultsFace = false;
  minigame_.buttonsShown = false;
  minigame_.skipButtonShown = false;
  EnterExitHallTransitions(false, "", "");
  if (ScoreHandler* score = ScoreHandler::instance)
    if (MinigameCourt* court = score->Nodes().minigames) court->EnterHall(words::kModeNormal);
}
