/*
 * Runs the weekly board's page: a header with the prizes, a scrolling list of rows, the player's
 * own row and a notice for an empty board. Entering and leaving the page open and close the board
 * in the leaderboard manager, which holds the data. Update sets the layout each time and calls
 * Redraw only when the manager's revision changes or the manager comes or goes. The rows are a
 * fixed pool made in Build; Redraw fills, hides or folds them and creates none.
 */
#include "screens/leagues/LeaderboardSection.h"

#include <algorithm>
#include <string>

#include "economy/LeaderboardManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiScrollList.h"
#include "screens/MainMenu.h"
#include "screens/MessagePopup.h"
#include "screens/ScreenLook.h"
#include "screens/TopBar.h"
#include "screens/leagues/LeaderboardRow.h"

namespace {
constexpr float kHeaderHeight = 300.0f;
constexpr float kOwnRowHeight = 150.0f;
constexpr float kRowHeight = 130.0f;
// Part of each list row's height rather than the list's spacing, so a folded row leaves no gap
// behind.
constexpr float kRowGap = 14.0f;
constexpr const char* kRules =
    "Coins you win in matches count as your winnings of the week. Each opponent counts once a "
    "week. The best three at the week's end win cash.";
}  // namespace

LeaderboardSection* LeaderboardSection::Build(Node* page, UiCanvas& canvas) {
  Node* n = UiFactory::Box(page, "Leaderboard");
  auto* section = n->AddComponent<LeaderboardSection>();
  section->canvas = &canvas;

  section->header = ScreenLook::Panel(n, "Header", "panelCard")->node();
  section->title = ScreenLook::Label(section->header, "Title", "Weekly board", UiStyle::kHeading);
  RectOf(section->title->node())->FillWidth(1, 90, -30, 170);
  section->title->wrap = false;
  section->competitors =
      ScreenLook::Label(section->header, "Competitors", "", UiStyle::kBody, Text::Font::Body);
  RectOf(section->competitors->node())->FillWidth(1, 60, -122, 170);
  section->competitors->wrap = false;
  section->prizes = ScreenLook::Label(section->header, "Prizes", "", UiStyle::kBody,
                                      Text::Font::Display, UiStyle::kYellow);
  RectOf(section->prizes->node())->FillWidth(0, 70, 40, 40);
  section->prizes->wrap = false;
  section->rulesButton = ScreenLook::RoundButton(section->header, "Rules", "iconInfo");
  section->rulesButton->rect()->Place(UiAnchor::TopRight, {-20, -24}, {130, 140});
  section->lastWeekButton = ScreenLook::RoundButton(section->header, "LastWeek", "iconTimer");
  section->lastWeekButton->rect()->Place(UiAnchor::TopLeft, {20, -24}, {130, 140});

  section->rules = MessagePopup::Build(canvas, "LeaderboardRules", "iconLeaderboard",
                                       "Weekly board", kRules, "OK");
  section->rules->onConfirm = [section] {
    // The rules are opened and closed in the manager and in the popup side by side, so that the
    // two agree. Without a manager the popup still works by itself.
    if (LeaderboardManager* boards = LeaderboardManager::instance) boards->CloseLeaderboardsRules();
    section->rules->Close();
  };
  section->rulesClicked_ = section->rulesButton->clicked.Connect([section] {
    if (LeaderboardManager* boards = LeaderboardManager::instance) boards->OpenLeaderboardsRules();
    section->rules->Open();
  });
  section->lastWeekClicked_ = section->lastWeekButton->clicked.Connect([] {
    // Only the manager is told; LastWeekPopup opens by itself when it finds lastWeekResultsShown
    // set.
    if (LeaderboardManager* boards = LeaderboardManager::instance) boards->OpenLastWeeksResults();
  });

  section->list = UiFactory::ScrollList(n, "Rows");
  // The list culls its rows itself: a row without data is folded to no height instead.
  section->list->spacing = 0.0f;
  for (int i = 0; i < LeaderboardManager::kRows; ++i) {
    Node* row = section->list->AddRow("Row" + std::to_string(i), kRowHeight + kRowGap);
    LeaderboardRow* entry = LeaderboardRow::Build(row, "Entry");
    // A list row is 130 + 14 = 144 high. The entry is inset by 7 at the top and bottom, which
    // leaves 14 between neighbouring cards.
    RectOf(entry->node())->Fill(0, kRowGap * 0.5f, 0, kRowGap * 0.5f);
    section->rows.push_back(entry);
  }
  Node* own = UiFactory::Box(n, "YourRow");
  section->yourRow = LeaderboardRow::Build(own, "Entry");
  section->notice = ScreenLook::Label(n, "Notice", "", UiStyle::kBody, Text::Font::Body);
  return section;
}

void LeaderboardSection::OnEnter() {
  if (LeaderboardManager* boards = LeaderboardManager::instance) boards->OpenLeaderboards();
  // Makes the next Update redraw the page even if the board has not changed since the last visit;
  // -1 also differs from the -2 that stands for no manager.
  drawn_ = -1;
}

void LeaderboardSection::OnLeave() {
  if (LeaderboardManager* boards = LeaderboardManager::instance) boards->CloseLeaderboards();
}

void LeaderboardSection::Update() {
  // Below the top bar, above the bottom bar.
  const float top = (canvas ? ScreenLook::SafeTop(*canvas) : UiStyle::kSafeMargin) +
                    TopBar::kHeight + UiStyle::kGap;
  // Placed anew in each Update, ahead of the redraw test, so the layout follows a change of the
  // safe area without waiting for new data.
  RectOf(header)->FillWidth(1, kHeaderHeight, -top, UiStyle::kSafeMargin);
  RectOf(yourRow->node()->parent())
      ->FillWidth(0, kOwnRowHeight, UiStyle::kGap, UiStyle::kSafeMargin);
  // The list takes what is left between the header and the own row. That row starts one gap up and
  // is 150 high, and another gap follows, hence the two gaps in the bottom inset.
  RectOf(list->node())
      ->Fill(UiStyle::kSafeMargin - 8, kOwnRowHeight + 2 * UiStyle::kGap, UiStyle::kSafeMargin - 8,
             top + kHeaderHeight + UiStyle::kGap);
  RectOf(notice->node())
      ->Fill(UiStyle::kSafeMargin * 2, kOwnRowHeight + 200, UiStyle::kSafeMargin * 2,
             top + kHeaderHeight + 200);
  LeaderboardManager* boards = LeaderboardManager::instance;
  const int revision = boards ? boards->revision : -2;
  // The manager's presence is compared as well as the revision, so its arrival or loss leads to a
  // redraw whatever number the revision holds.
  if (revision != drawn_ || (boards != nullptr) != hadManager_) Redraw();
}

void LeaderboardSection::Redraw() {
  LeaderboardManager* boards = LeaderboardManager::instance;
  hadManager_ = boards != nullptr;
  drawn_ = boards ? boards->revision : -2;
  if (!boards) {
    for (LeaderboardRow* row : rows) {
      row->node()->SetActive(false);
      // The list row is the entry's parent. Hiding the entry alone would leave its height in the
      // list, so the parent is folded as well.
      RectOf(row->node()->parent())->size.y = 0.0f;
    }
    yourRow->node()->parent()->SetActive(false);
    competitors->SetText("");
    prizes->SetText("");
    notice->node()->SetActive(true);
    notice->SetText("Sign in and win matches online to join the weekly board.");
    lastWeekButton->node()->SetActive(false);
    return;
  }
  lastWeekButton->node()->SetActive(true);
  competitors->SetText(boards->playerCountText);
  std::string prizeText = "Top 3 win";
  bool anyPrize = false;
  for (int p = 0; p < 3; ++p) {
    const int prize = boards->GetRewardForPlacement(p);
    if (prize > 0) anyPrize = true;
    // Prizes of 5, 3 and 1 read "Top 3 win  5 / 3 / 1", with the sprite tag before each number.
    // One prize above zero is enough to show the line, and then zeros are printed too.
    prizeText += (p == 0 ? "  " : " / ") + std::string("<sprite=1>") + std::to_string(prize);
  }
  prizes->SetText(anyPrize ? prizeText : "Win matches to climb the board");
  int shown = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    // The index is tested first, as the pool may be longer than the manager's rows. While the
    // manager holds another week's board, shownCurrent is false and the whole pool is folded.
    const bool has = i < boards->rows.size() &&
                     (boards->rows[i].shown || boards->rows[i].loading) && boards->shownCurrent;
    rows[i]->node()->SetActive(has);
    // The height comes from the data, with the gap added as in Build: 130 gives 144.
    RectOf(rows[i]->node()->parent())->size.y = has ? boards->rows[i].height + kRowGap : 0.0f;
    if (has) {
      rows[i]->Show(boards->rows[i]);
      ++shown;
    }
  }
  // The container is hidden when there is neither data nor a load under way; Show still runs, so
  // the entry does not keep an earlier player.
  yourRow->node()->parent()->SetActive(boards->yourElement.loaded || boards->yourElement.loading);
  yourRow->Show(boards->yourElement);
  // Loading rows count as shown, so the notice appears only when the list has no row at all.
  notice->node()->SetActive(shown == 0);
  notice->SetText(boards->fetchingScores ? "Loading the board.."
                                         : "No winnings yet this week. Win a match to be first!");
}
