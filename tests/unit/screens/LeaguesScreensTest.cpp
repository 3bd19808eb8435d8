// The weekly board and the tournament screens driven by synthetic touches: the events card opens
// the brackets, Enter pays and enters, Back closes; the leaderboard section fetches as it is
// entered and draws the rows the board brings; last week's results open by themselves and their
// button collects the prize.
#include <gtest/gtest.h>

#include "MenuWorld.h"
#include "economy/LeaderboardManager.h"
#include "flow/TournamentManager.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/ports/CloudDatabase.h"
#include "screens/MainMenu.h"
#include "screens/leagues/LastWeekPopup.h"
#include "screens/leagues/LeaderboardRow.h"
#include "screens/leagues/LeaderboardSection.h"
#include "screens/leagues/TournamentPairScript.h"
#include "screens/leagues/TournamentScreen.h"

namespace {
const Node* Tab(const MenuWorld& w, int section) {
  return w.menu.menu->pager->grouppi->children()[static_cast<size_t>(section)].get();
}
DocumentResult Board(int64_t players, const std::string& you, int yourPlace) {
  DocumentResult r;
  r.ok = r.exists = true;
  DataMap scores;
  for (int i = 0; i < 5; ++i)
    scores[i == yourPlace ? you : "u" + std::to_string(i)] =
        DataMap{{"avatar", i}, {"username", "P" + std::to_string(i)}, {"score", 5000 - 100 * i}};
  r.fields = DataMap{{"playerCount", players}, {"Scores", scores}};
  return r;
}
}  // namespace

TEST(LeaguesScreens, TheEventsCardOpensTheBracketsWhereEnterPaysAndBackCloses) {
  MenuWorld w;
  w.SignIn();
  auto* tournaments = w.world->CreateBehaviour<TournamentManager>("Tournaments", nullptr, *w.game);
  FlowPorts ports = w.game->ports();
  ports.tournaments = tournaments;
  w.game->SetPorts(ports);
  w.cloud->Write(DataManager::cashKey, 8);
  w.collection->LoadAmounts();
  w.Frames(2);
  TournamentScreen* screen = w.game->screens().tournamentScreen->GetComponent<TournamentScreen>();
  ASSERT_TRUE(screen);

  w.Tap(Tab(w, MainMenu::kEvents));
  w.Seconds(0.8f);
  w.Tap(w.menu.menu->Page(MainMenu::kEvents)->Find("TournamentCard"));
  w.Seconds(0.5f);
  ASSERT_TRUE(tournaments->ScreenShown());
  EXPECT_EQ(screen->brackets->currentHoriIndex, 3);  // opened on the final's column
  EXPECT_EQ(screen->playLabel->text(), "Enter  <sprite=1>5");
  EXPECT_EQ(screen->pairs[0][0]->shown[0].name, "Player");  // the placeholder bracket

  // Enter: 5 cash and the player in the first slot. The search cannot start here (no room
  // service): the screen offers to continue.
  w.Tap(screen->play->node());
  w.Seconds(0.5f);
  EXPECT_EQ(w.cloud->ReadAmount(DataManager::cashKey), 3);
  EXPECT_EQ(tournaments->GetTournamentLevel(), 1);
  EXPECT_FALSE(tournaments->inTournament);
  EXPECT_FALSE(screen->waiting->activeSelf());
  EXPECT_EQ(screen->brackets->currentHoriIndex, 0);  // scrolled to the qualifiers
  EXPECT_EQ(screen->pairs[0][0]->shown[0].name, "You");
  EXPECT_EQ(screen->pairs[0][0]->shown[1].name, "Waiting for results");
  EXPECT_EQ(screen->playLabel->text(), "Continue");
  EXPECT_TRUE(screen->play->node()->activeSelf());

  // A swipe goes to the next column; Back closes the screen on the menu.
  w.Swipe({300, 0}, 500);
  w.Seconds(0.5f);
  EXPECT_EQ(screen->brackets->currentHoriIndex, 1);
  w.world->input().PushKey(Key::Back);
  w.Seconds(0.5f);
  EXPECT_FALSE(tournaments->ScreenShown());
  EXPECT_TRUE(w.menu.menu->node()->activeSelf());
}

TEST(LeaguesScreens, TheLeaderboardDrawsTheBoardAndLastWeeksResultsCollectThePrize) {
  MenuWorld w;
  w.SignIn(DataMap{{"updateCheck", "off"}, {"leaderboardRewards", DataList{300, 200, 100}}});
  auto* boards = w.world->CreateBehaviour<LeaderboardManager>("Leaderboards", nullptr);
  w.Frames(2);
  LeaderboardSection& section = *w.menu.menu->Page(MainMenu::kLeaderboard)
                                     ->Find("Leaderboard")
                                     ->GetComponent<LeaderboardSection>();
  w.Tap(Tab(w, MainMenu::kLeaderboard));
  w.Seconds(0.8f);
  EXPECT_TRUE(boards->leaderboardShown);
  EXPECT_EQ(section.prizes->text(), "Top 3 win  <sprite=1>300 / <sprite=1>200 / <sprite=1>100");

  const std::string you = w.cloud->GetUserId();
  boards->OnBoardLoaded("202652", true, Board(700, you, 3));
  w.Frames(2);
  EXPECT_EQ(section.competitors->text(), "700 competitors");
  EXPECT_EQ(section.rows[0]->name->text(), "P0");
  EXPECT_TRUE(section.rows[0]->medal->node()->activeSelf());
  EXPECT_EQ(section.rows[3]->place->text(), "4.");
  EXPECT_EQ(section.rows[4]->score->text(), "4 600");
  EXPECT_FALSE(section.rows[5]->node()->activeSelf());  // five entries, five rows
  EXPECT_EQ(section.yourRow->place->text(), "4.");

  // Last week: second of 700; the results open by themselves and Collect pays once.
  w.cloud->Write(DataManager::cashKey, 3);
  w.collection->LoadAmounts();
  boards->lastWeekResultsShown = true;
  boards->OnBoardLoaded("202651", false, Board(700, you, 1));
  w.Seconds(0.5f);
  LastWeekPopup& popup = *w.canvas->node()->GetComponent<LastWeekPopup>();
  ASSERT_TRUE(popup.popup->isOpen());
  EXPECT_EQ(popup.closeLabel->text(), "Collect");
  EXPECT_EQ(popup.prizeText->text(), "<sprite=1> +200");
  w.Tap(popup.close->node());
  w.Seconds(0.5f);
  EXPECT_FALSE(popup.popup->isOpen());
  EXPECT_EQ(w.cloud->ReadAmount(DataManager::cashKey), 203);
  EXPECT_EQ(boards->GetWinningsState("202651"), "rewarded");
}
