#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/DataValue.h"
#include "economy/UnlockRewardSlot.h"
#include "game/Tournaments.h"
#include "platform/engine/Behaviour.h"

class GameManager;
class Node;

// The knockout tournaments: 16 players, four online matches in a row ("Qualifiers",
// "Quarter-final", "Semi-final", "Final", played to 5, 6, 7 and 10 points). Entering costs 5 cash;
// a win leads to the next stage, a loss or the final ends it with a placement and rewards. The
// stage ("TournamentLevel") and the player's half of the bracket ("TournamentData", the text of
// TournamentBracket) live in the player's data, so an entered tournament survives a restart; a
// stage begun and never finished (a negative level) is lost at the next opening of the screen.
//
// The screen is the flow controller's tournament screen: this manager shows and hides it and
// keeps what it shows (the panels, the play button's word, the title, the results); the
// brackets screen reads it each frame and draws the bracket texts of GetTournamentData.
class TournamentManager : public Behaviour, public Tournaments {
 public:
  static constexpr int kEntryCash = 5;
  static constexpr int kStages = 4;
  static constexpr std::array<std::string_view, kStages> kStageTitles = {
      "Qualifiers", "Quarter-final", "Semi-final", "Final"};
  static constexpr std::array<int, kStages> kStageScoreLimits = {5, 6, 7, 10};
  static constexpr std::string_view kLevelKey = "TournamentLevel";
  static constexpr std::string_view kDataKey = "TournamentData";

  // The game's one tournament manager, or nullptr.
  static TournamentManager* instance;

  // The flow controller must outlive the manager.
  explicit TournamentManager(GameManager& game);
  ~TournamentManager() override;

  // --- The screen ---
  // Opens the tournament screen, or closes it (back to the menu).
  void OpenCloseTournamentScreen() override;
  // The play button: enters (paying 5 cash) or continues the entered tournament.
  void PlayTournament();
  // Starts searching for the next match.
  void FindTournament();
  // The results' close button: a fresh bracket.
  void CloseResults();
  // Back from a search that could not start ("NotReady"), was cancelled ("Cancel") or whose
  // connection dropped ("Disconnect").
  void ReturnToTournamentScreen(std::string_view reason) override;
  // True while the tournament screen is shown.
  bool ScreenShown() const;

  // --- The matches ---
  // A tournament match started: the stage is marked as begun.
  void OnTournamentMatchStart() override;
  // A tournament match ended; the sequence after it follows.
  void OnTournamentMatchEnd(std::string_view winner, int yourScore, int opponentScore) override;
  // Copies the opponent's half ("Fake" for a bot) into the player's free slots.
  void OnReceiveHistoryFromOpponent(std::string_view text) override;
  // The points needed to win a match of the current stage.
  int TournamentScoreLimit() const override { return GetTournamentScoreLimit(); }
  int GetTournamentScoreLimit() const;

  // --- The stored state ---
  // True when a tournament is entered (the level is above 0).
  bool HasEnteredTournament() const;
  // True while the bracket shows its placeholder (not entered, no tournament just ended).
  bool ShowMockupBrackets() const;
  // The stored level: 0 out, 1..4 the next stage, -n the stage n begun.
  int GetTournamentLevel() const;
  // Changes the level: "MatchStart", "MatchWon", "MatchLost".
  void HandleTournamentLevel(std::string_view action);
  // Writes a player's entry ("You" or "Opponent") into the current stage's slot.
  void AddInfo(std::string_view player, int score);
  // A fresh bracket, level 0, and a new invented half for a bot opponent.
  void ResetTournamentData();
  // Replaces one slot of the stored bracket.
  void InsertTournamentData(int slot, std::string_view segment);
  // The stored bracket for "You"; empty text for any other side.
  std::string GetTournamentData(std::string_view side) const override;
  // The title of a stage (1..4); empty for another number.
  static std::string_view StageTitle(int stage);
  // The placement after a tournament ended at a stage with a point difference; draws from the
  // game's random numbers in the first stage.
  int Placement(int stage, bool won, int difference);
  // "1st", "2nd", "3rd", "4th", ...
  static std::string PlacementText(int placement);
  // The rewards of a placement, in the order they are shown.
  static std::vector<std::string> RewardsFor(int placement);

  // --- What the screen shows ---
  bool inTournament = false;  // a tournament match is being searched or played
  bool finalJustEnded = false;
  bool tournamentJustEnded = false;
  std::string finalWinner;  // "You" or "Opponent" after a final
  std::string fakeOpponentHistory;
  bool waitingPanelShown = false;
  bool resultsPanelShown = false;
  bool playButtonShown = true;
  bool closeButtonShown = true;
  std::string playButtonText = "Enter";  // "Continue" once entered
  std::string titleText = "Tournament";
  std::string placementText;  // "You placed 8th"
  int placement = 0;
  std::vector<UnlockRewardSlot> rewardSlots;
  // The waiting panel: the player, the opponent once found.
  std::string waitingYourName;
  int waitingYourAvatar = 0;
  std::string waitingOpponentName;
  bool waitingForOpponent = false;
  // The column the bracket view scrolls to (stage - 1; 3 the final), and whether at once; the
  // count of requests lets the screen see a new one for the same column.
  int bracketColumn = 3;
  bool bracketColumnInstant = true;
  int bracketScrolls = 0;
  // Grows on every change of the bracket or the screen's state (the screen redraws).
  int revision = 0;

  void Awake() override;

 private:
  // Scrolls the bracket view to a column.
  void BracketsMenuMoveTo(int column, bool instant);
  // Shows the screen's buttons and title for the stored state.
  void UpdateTournamentScreen();
  Sequence TournamentEndOrder(std::string winner, int stage, int yourPoints, int opponentPoints);
  void FinishTournament(std::string_view winner, int stage, int yourPoints, int opponentPoints);
  Sequence RevealReward(size_t slot, float wait);
  void ShowScreen(bool shown);
  DataValue ReadData(std::string_view key) const;
  void WriteData(std::string_view key, DataValue value);

  GameManager& game_;
  DataMap offlineData_;  // the state of a game without player data
};
