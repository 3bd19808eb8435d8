#pragma once

#include <string>
#include <string_view>
#include <vector>

// The flow controller's calls into parts of the game that are not built yet: the tutorial, the
// leaderboard results, the daily minigame, the settings screen, the bag slots, the unlock screen,
// the rate prompt, the spinner and store, the notification markers, the tournament screen and the
// minigame flow. Each does the least that keeps the flow going and records the call, until the
// part it stands for takes it over.
class FlowLinks {
 public:
  // Answers and records, adjustable by tests.
  struct State {
    // Whether last week's leaderboard results had something to show.
    bool lastWeeksResultsShown = false;
    // Set by a won match: the rate-the-game prompt comes with the next return to the menu.
    bool askForRateWhenReturingToMenu = false;
    // Seconds since the last interstitial video (counted down by the flow controller).
    float timeSinceLastMidroll = 0.0f;
    // Every call, in order, as "StartTutorial", "UpdateSettings:1", "MoveToMinigame:Targets".
    std::vector<std::string> calls;
  };
  // The shared answers and records.
  static State& state();
  // Back to the defaults (tests).
  static void Reset();
  // How many times a call was recorded.
  static int Count(std::string_view call);

  // Starts the guided tutorial match.
  static void StartTutorial();
  // Shows last week's leaderboard results; true when there was something to show.
  static bool CheckForLastWeeksResults();
  // Offers the daily free minigame.
  static void CheckForDailyMinigame();
  // Refreshes the settings screen.
  static void UpdateSettings(bool refresh);
  // Refreshes the bag slots of the menu.
  static void UpdateBagSlots();
  // Shows the unlocks reached while away from the menu.
  static void CheckForUnlocks();
  // Shows the rate-the-game prompt.
  static void ShowRatePrompt();
  // Refreshes the spinner's side button.
  static void UpdateSpinnerSideButton();
  // Refreshes the store.
  static void UpdateStore();
  // Refreshes the menu's notification markers.
  static void UpdateNotificationBalls();
  // Opens the tournament screen, or closes it when open.
  static void OpenCloseTournamentScreen();
  // Takes the player to a minigame's entry card ("Targets", "BagHunt", "Robots").
  static void MoveToMinigame(std::string_view minigame);
  // Counts the time since the last interstitial down by a frame's seconds.
  static void CountDownMidroll(float seconds);

 private:
  static void Record(std::string call);
};
