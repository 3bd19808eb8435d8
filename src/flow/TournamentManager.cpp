/*
 * Carries the player through the knockout by two stored values, a signed level and the bracket
 * text. PlayTournament takes the entry fee and sets level 1, FindTournament searches for a match,
 * OnTournamentMatchStart makes the level negative, and OnTournamentMatchEnd, which needs that
 * negative level, records the scores and moves the level on. After a delay TournamentEndOrder
 * either searches again or shows the results. Changes raise revision so that the screen redraws.
 */
#include "flow/TournamentManager.h"

#include <cstdlib>

#include "common/Log.h"
#include "common/Random.h"
#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "flow/GameManager.h"
#include "game/AudioManager.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/Node.h"
#include "services/CloudManager.h"
#include "services/DataManager.h"
#include "services/TournamentBracket.h"

TournamentManager* TournamentManager::instance = nullptr;

namespace {
constexpr std::string_view kMatchStart = "MatchStart";
constexpr std::string_view kMatchWon = "MatchWon";
constexpr std::string_view kMatchLost = "MatchLost";
}  // namespace

TournamentManager::TournamentManager(GameManager& game) : game_(game) {}

TournamentManager::~TournamentManager() {
  // Cleared only when it still points here, so a manager that has taken over since keeps its
  // place.
  if (instance == this) instance = nullptr;
}

void TournamentManager::Awake() {
  instance = this;
  fakeOpponentHistory = TournamentBracket::Fresh();
}

// Without a cloud manager the state comes from the local map, where a missing key gives an empty
// value.
DataValue TournamentManager::ReadData(std::string_view key) const {
  if (CloudManager* cloud = CloudManager::instance) return cloud->Read(key);
  const DataValue* value = data::Find(offlineData_, key);
  return value ? *value : DataValue();
}

void TournamentManager::WriteData(std::string_view key, DataValue value) {
  if (CloudManager* cloud = CloudManager::instance) {
    cloud->Write(key, std::move(value));
  } else {
    offlineData_[std::string(key)] = std::move(value);
  }
}

// ---------------------------------------------------------------- stored state

int TournamentManager::GetTournamentLevel() const {
  return ReadData(kLevelKey).ReadInt32();
}

bool TournamentManager::HasEnteredTournament() const {
  return GetTournamentLevel() > 0;
}

bool TournamentManager::ShowMockupBrackets() const {
  // The two flags keep the real bracket on show after the last match, when the level is already
  // back to 0, until CloseResults clears them.
  return !HasEnteredTournament() && !finalJustEnded && !tournamentJustEnded;
}

int TournamentManager::GetTournamentScoreLimit() const {
  // The sign is dropped, so a stage has the same limit before and during its match: level 3 and
  // level -3 both give 7. Level 0 falls back to the first stage's 5.
  const int stage = std::abs(GetTournamentLevel());
  if (stage < 1 || stage > kStages) return kStageScoreLimits[0];
  return kStageScoreLimits[static_cast<size_t>(stage - 1)];
}

std::string_view TournamentManager::StageTitle(int stage) {
  if (stage < 1 || stage > kStages) return {};
  return kStageTitles[static_cast<size_t>(stage - 1)];
}

// Moves the stored level along: from 2, a start gives -2, and a win then gives 3, while a loss
// gives 0. A win in stage 4 also gives 0, as no stage follows. An unknown action writes the level
// back unchanged.
void TournamentManager::HandleTournamentLevel(std::string_view action) {
  Log::Info("Handle tourney level with action " + std::string(action));
  const int level = GetTournamentLevel();
  const int stage = std::abs(level);
  int next = level;
  if (action == kMatchStart) {
    // Expects a positive level, since negating -2 would make the stage look not yet begun.
    next = -level;
  } else if (action == kMatchWon) {
    next = stage >= kStages ? 0 : stage + 1;
  } else if (action == kMatchLost) {
    next = 0;
  }
  WriteData(kLevelKey, next);
  ++revision;
}

std::string TournamentManager::GetTournamentData(std::string_view side) const {
  if (side != words::kYou) return {};
  const DataValue stored = ReadData(kDataKey);
  const std::string* text = stored.AsText();
  return text ? *text : std::string();
}

// Rewrites the whole stored text with one slot replaced. A text that does not split into exactly
// kSlots segments, such as an empty one, is swapped for a fresh bracket first, which gives up its
// earlier entries.
void TournamentManager::InsertTournamentData(int slot, std::string_view segment) {
  std::string text = GetTournamentData(words::kYou);
  if (TournamentBracket::Split(text).size() != TournamentBracket::kSlots)
    text = TournamentBracket::Fresh();
  WriteData(kDataKey, TournamentBracket::InsertTournamentData(text, slot, segment));
  ++revision;
}

// Besides clearing the stored level and bracket, this fills every slot of the invented history, so
// a bot can be asked for its half at any stage.
void TournamentManager::ResetTournamentData() {
  WriteData(kLevelKey, 0);
  WriteData(kDataKey, TournamentBracket::Fresh());
  std::vector<std::string> fake;
  for (int i = 0; i < TournamentBracket::kSlots; ++i) {
    const std::string name = "Player" + std::to_string(random().Range(0, 10000));
    const int avatar = random().Range(0, 20);
    const int flag = random().Range(0, 2);
    const int score = random().Range(0, 7);
    fake.push_back(TournamentBracket::TurnPlayerInfoToData(name, avatar, flag, score));
  }
  fakeOpponentHistory = TournamentBracket::Join(fake);
  ++revision;
}

// Writes an entry into the slot that belongs to the stored level, so it must run before the level
// moves on. The score kAdvanced means the player goes through, and aims at the next stage instead.
void TournamentManager::AddInfo(std::string_view player, int score) {
  const int level = std::abs(GetTournamentLevel());
  const bool advanced = score == TournamentBracket::kAdvanced;
  const int stage = advanced ? level + 1 : level;
  // An advancing opponent is filed on the player's own side: after a loss in stage 2 the opponent
  // takes the stage 3 slot the player would have had. A stage without a slot writes nothing.
  const std::optional<int> slot =
      TournamentBracket::SlotFor(stage, player == words::kYou || advanced);
  if (!slot) return;
  Log::Info("Add info at tournament stage " + std::to_string(stage) + " to slot " +
            std::to_string(*slot));
  const std::string name = game_.GetPlayerInfo(player, words::kInfoName).ToText();
  const int avatar = game_.GetPlayerInfo(player, words::kInfoAvatarIndex).ReadInt32();
  InsertTournamentData(*slot, TournamentBracket::TurnPlayerInfoToData(name, avatar, 0, score));
}

void TournamentManager::OnReceiveHistoryFromOpponent(std::string_view text) {
  const std::string history = text == "Fake" ? fakeOpponentHistory : std::string(text);
  struct Copy {
    int from, to;
  };
  std::vector<Copy> copies;
  // The opponent's slots move up by a fixed offset into the other part of the player's bracket: by
  // 1 in stage 1, by 3 in stage 2 and by 7 in stage 3, so source slot 4 lands in slot 11. Other
  // levels copy nothing.
  switch (std::abs(GetTournamentLevel())) {
    case 1:
      copies = {{0, 1}};
      break;
    case 2:
      copies = {{0, 3}, {1, 4}, {2, 5}};
      break;
    case 3:
      copies = {{0, 7}, {1, 8}, {3, 10}, {4, 11}, {2, 9}, {5, 12}, {6, 13}};
      break;
    default:
      break;
  }
  for (const Copy& c : copies) {
    // Each segment is rebuilt from its fields, so a peer's text cannot shift the slots.
    const std::string segment = TournamentBracket::GetDataSegmentFromData(c.from, history);
    // The empty-slot name skips the filter, so that it stays recognisable as empty.
    std::string name = TournamentBracket::GetSpecificDataFromSegment("Name", segment);
    if (UtilitiesManager* utilities = UtilitiesManager::instance;
        utilities && name != TournamentBracket::kEmptyName)
      name = utilities->FilterUsername(name);
    InsertTournamentData(
        c.to, TournamentBracket::TurnPlayerInfoToData(
                  name, TournamentBracket::Number("Avatar", segment, 0), 0,
                  TournamentBracket::Number("Score", segment, TournamentBracket::kNotPlayed)));
  }
}

// ---------------------------------------------------------------- the screen

void TournamentManager::ShowScreen(bool shown) {
  if (Node* screen = game_.screens().tournamentScreen) screen->SetActive(shown);
  ++revision;
}

bool TournamentManager::ScreenShown() const {
  const Node* screen = game_.screens().tournamentScreen;
  return screen && screen->activeSelf();
}

void TournamentManager::BracketsMenuMoveTo(int column, bool instant) {
  bracketColumn = column;
  bracketColumnInstant = instant;
  ++bracketScrolls;
}

void TournamentManager::UpdateTournamentScreen() {
  // During a search or match the buttons and the waiting panel are left as FindTournament set
  // them.
  if (!inTournament) {
    closeButtonShown = true;
    playButtonShown = true;
    waitingPanelShown = false;
  }
  playButtonText = HasEnteredTournament() ? "Continue" : "Enter";
  const std::string_view title = StageTitle(std::abs(GetTournamentLevel()));
  // Level 0 has no title, so the last stage's title stays up after a tournament ends.
  if (!title.empty()) titleText = std::string(title);
  ++revision;
}

void TournamentManager::OpenCloseTournamentScreen() {
  // A stage begun and never finished (the app closed during it) loses the tournament.
  if (GetTournamentLevel() < 0) ResetTournamentData();
  if (ScreenShown()) {
    ShowScreen(false);
    game_.ReturnToMenu(true);
    return;
  }
  ShowScreen(true);
  UpdateTournamentScreen();
  BracketsMenuMoveTo(3, false);
  waitingPanelShown = false;
  resultsPanelShown = false;
  playButtonShown = true;
  closeButtonShown = true;
  game_.UpdateStatusTexts("");
}

void TournamentManager::PlayTournament() {
  // An entered tournament goes straight to the search, without paying again.
  if (HasEnteredTournament()) {
    FindTournament();
    return;
  }
  CollectionManager* collection = CollectionManager::instance;
  if (!collection) {
    // Without the player's data (offline) there is nothing to pay with.
    game_.ShowPopUpMessage("Tournaments are played online");
    return;
  }
  // Payment comes before the reset, so a refused payment leaves the stored bracket as it was.
  if (!collection->ModifyAmount(words::kAmountSpecialCurrency, -kEntryCash, nullptr)) return;
  ResetTournamentData();
  // Must follow the reset, which sets the level to 0.
  WriteData(kLevelKey, 1);
  FindTournament();
  if (DataManager* data = DataManager::instance)
    data->SetStats(DataManager::statsTotalTourneysKey, 1, true);
}

void TournamentManager::FindTournament() {
  // Set before UpdateTournamentScreen below, which would otherwise bring the buttons back and hide
  // the waiting panel.
  inTournament = true;
  // Puts the player into the current stage's slot as not yet played; OnTournamentMatchEnd later
  // writes the score into the same slot.
  AddInfo(words::kYou, TournamentBracket::kNotPlayed);
  game_.HandleTopBar(0, 0, 0, 0);
  waitingPanelShown = true;
  closeButtonShown = false;
  playButtonShown = false;
  // Columns count from 0 and stages from 1, so level 1 scrolls to column 0.
  BracketsMenuMoveTo(std::abs(GetTournamentLevel()) - 1, false);
  waitingYourName = game_.GetPlayerInfo(words::kYou, words::kInfoName).ToText();
  waitingYourAvatar = game_.GetPlayerInfo(words::kYou, words::kInfoAvatarIndex).ReadInt32();
  waitingOpponentName.clear();
  waitingForOpponent = true;
  UpdateTournamentScreen();
  game_.FindTournament();
}

void TournamentManager::ReturnToTournamentScreen(std::string_view reason) {
  Log::Info("Return to tournament screen: " + std::string(reason));
  // The search is over (it could not start, was cancelled or lost its connection); the player
  // stays entered and may continue.
  inTournament = false;
  waitingPanelShown = false;
  game_.HandleTopBar(1, 1, 1, 1);
  ShowScreen(true);
  // With inTournament cleared, this shows the play and close buttons again, and the play button
  // reads "Continue" while the level is above 0.
  UpdateTournamentScreen();
}

void TournamentManager::CloseResults() {
  finalJustEnded = tournamentJustEnded = false;
  finalWinner.clear();
  // Sets the level to 0, so with both flags cleared ShowMockupBrackets turns true.
  ResetTournamentData();
  UpdateTournamentScreen();
  resultsPanelShown = false;
}

// ---------------------------------------------------------------- the matches

void TournamentManager::OnTournamentMatchStart() {
  HandleTournamentLevel(kMatchStart);
  BracketsMenuMoveTo(std::abs(GetTournamentLevel()) - 1, false);
  waitingOpponentName = game_.GetPlayerInfo(words::kOpponent, words::kInfoName).ToText();
  waitingForOpponent = false;
}

void TournamentManager::OnTournamentMatchEnd(std::string_view winner, int yourScore,
                                             int opponentScore) {
  // Only a stage that began ends: a stray end (a court still running) changes nothing.
  if (GetTournamentLevel() >= 0) {
    Log::Warning("A tournament match ended with no stage begun; ignored");
    return;
  }
  const bool won = winner == words::kYou;
  // The bonus marks the win inside the stored score: a 5 to 3 win is filed as 5 plus kWonBonus,
  // while the opponent's 3 is filed plain.
  const int yourEntry = yourScore + (won ? TournamentBracket::kWonBonus : 0);
  Log::Info("Adding your " + std::to_string(yourEntry) + " and opponents " +
            std::to_string(opponentScore));
  AddInfo(words::kYou, yourEntry);
  AddInfo(words::kOpponent, opponentScore);
  // Kept apart because HandleTournamentLevel changes the level below, while the sequence still
  // needs the stage just played.
  const int stage = std::abs(GetTournamentLevel());
  finalJustEnded = stage == kStages;
  if (finalJustEnded) {
    finalWinner = std::string(winner);
    tournamentJustEnded = true;
  } else {
    finalWinner.clear();
  }
  // Runs before the level falls to 0, as AddInfo takes the next stage's slot from it.
  if (!won) AddInfo(words::kOpponent, TournamentBracket::kAdvanced);
  if (won) {
    HandleTournamentLevel(kMatchWon);
    if (finalJustEnded) {
      if (DataManager* data = DataManager::instance)
        data->SetStats(DataManager::statsTourneyWinsKey, 1, true);
    }
  } else {
    HandleTournamentLevel(kMatchLost);
    // A loss in any stage ends the tournament, so the flag is set here too and not just after a
    // final.
    tournamentJustEnded = true;
  }
  ++revision;
  StartSequence("TournamentEndOrder",
                TournamentEndOrder(std::string(winner), stage, yourScore, opponentScore));
}

// The winner is taken as a string of its own, because the sequence goes on after the caller's view
// may be gone. Leaving the room comes two seconds after the match, and the next search or the
// results another two seconds later.
Sequence TournamentManager::TournamentEndOrder(std::string winner, int stage, int yourPoints,
                                               int opponentPoints) {
  co_await Wait(2.0f);
  ShowScreen(true);
  BracketsMenuMoveTo(stage - 1, true);
  waitingPanelShown = false;
  game_.LeaveTournamentRoom();
  co_await Wait(1.0f);
  co_await Wait(1.0f);
  // The level has already moved on: after a win in stage 2 it is 3, and FindTournament files the
  // player for stage 3.
  if (winner == words::kYou && stage != kStages) {
    FindTournament();
  } else {
    FinishTournament(winner, stage, yourPoints, opponentPoints);
  }
}

// Turns the stage and the point difference into a place, where a bigger defeat means a lower one.
// A 3 to 6 loss in stage 2 differs by 3 and gives place 7. Stages 1 to 3 ignore the won flag, as
// TournamentEndOrder finishes there only after a loss; the final ignores the difference.
int TournamentManager::Placement(int stage, bool won, int difference) {
  switch (stage) {
    case 1:
      if (difference < 2) return random().Range(9, 11);
      // The upper bound is left out, so a difference of 2 draws 11 or 12 and neighbouring bands do
      // not overlap.
      if (difference == 2) return random().Range(11, 13);
      if (difference == 3) return random().Range(13, 15);
      return random().Range(15, 17);
    case 2:
      if (difference < 2) return 5;
      if (difference == 2) return 6;
      if (difference == 3) return 7;
      return 8;
    case 3:
      return difference < 4 ? 3 : 4;
    case 4:
      return won ? 1 : 2;
    default:
      return 0;
  }
}

// Only exactly 1, 2 and 3 get their own endings, which keeps 11th, 12th and 13th right. Placement
// gives at most 16, so 21 does not come up.
std::string TournamentManager::PlacementText(int placement) {
  const char* suffix = "th";
  if (placement == 1) suffix = "st";
  if (placement == 2) suffix = "nd";
  if (placement == 3) suffix = "rd";
  return std::to_string(placement) + suffix;
}

std::vector<std::string> TournamentManager::RewardsFor(int placement) {
  // Falls by 25 a place: place 3 earns 500, place 5 earns 450 and place 16 earns 175. The floor of
  // 100 would act from place 20 on, and the first two places replace the formula altogether.
  int xp = 575 - 25 * placement;
  if (xp < 100) xp = 100;
  if (placement == 1) xp = 1000;
  if (placement == 2) xp = 750;
  std::vector<std::string> rewards{"Experience_" + std::to_string(xp)};
  if (placement == 1) rewards.emplace_back("Currency_10000");
  if (placement == 2) rewards.emplace_back("Currency_1000");
  return rewards;
}

void TournamentManager::FinishTournament(std::string_view winner, int stage, int yourPoints,
                                         int opponentPoints) {
  inTournament = false;
  resultsPanelShown = true;
  waitingPanelShown = false;
  Log::Info("Finishing tournament as " + std::string(winner) + " at level " +
            std::to_string(stage));
  // The difference is taken without its sign, since the stage and the won flag already tell who
  // lost.
  placement = Placement(stage, winner == words::kYou, std::abs(opponentPoints - yourPoints));
  placementText = "You placed " + PlacementText(placement);
  const std::vector<std::string> rewards = RewardsFor(placement);
  // Slots are reused between tournaments, so all are hidden first; a second slot left from a
  // better placement would otherwise stay on show beside a single reward.
  for (UnlockRewardSlot& slot : rewardSlots) slot.shown = false;
  for (size_t i = 0; i < rewards.size(); ++i) {
    if (rewardSlots.size() <= i) rewardSlots.emplace_back();
    UnlockRewardSlot& slot = rewardSlots[i];
    slot.shown = true;
    slot.slotAnim = 0;
    slot.Spawn(rewards[i]);
    // The index gives each reward its own sequence name, and the waits stagger them: 0.25 seconds
    // for the first, 0.5 for the second.
    StartSequence("RevealReward" + std::to_string(i),
                  RevealReward(i, 0.25f + 0.25f * static_cast<float>(i)));
  }
  closeButtonShown = true;
  game_.HandleTopBar(1, 1, 1, 1);
  ++revision;
}

Sequence TournamentManager::RevealReward(size_t slot, float wait) {
  co_await Wait(wait);
  if (AudioManager* audio = AudioManager::instance) audio->PlayRequestedClip("bagReveal", 0.25f);
  // The slot is looked up by index after the wait, because a reference into the vector would not
  // survive its growing meanwhile.
  if (slot < rewardSlots.size()) rewardSlots[slot].slotAnim = 1;
  ++revision;
}
