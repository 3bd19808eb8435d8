// Tournaments played through the flow controller: the stage's match starts in the mode
// "Tournament" with the stage's score limit on the court, its points land in the bracket, the
// sequence after it goes on to the next stage or ends with the placement and the rewards.
#include <gtest/gtest.h>

#include <string>

#include "MatchEndWorld.h"
#include "flow/TournamentManager.h"
#include "services/TournamentBracket.h"

namespace {

// The match-end world with the real tournament manager as the flow's and the court's.
struct TournamentWorld : MatchEndWorld {
  TournamentManager* tournaments = nullptr;
  Node* screen = nullptr;

  TournamentWorld() {
    tournaments = world->CreateBehaviour<TournamentManager>("Tournaments", nullptr, *game);
    FlowPorts flow = recorded.ports();
    flow.tournaments = tournaments;
    game->SetPorts(flow);
    CourtPorts court = game->node()->GetComponent<CourtPortsOfManagers>()->Ports();
    court.tournaments = tournaments;
    score->SetPorts(court);
    screen = world->CreateNode("TournamentScreen");
    screen->SetActive(false);
    game->screens().tournamentScreen = screen;
    cloud->Write(DataManager::usernameKey, std::string("Ada"));
    SetCash(12);
  }
  void SetCash(int32_t cash) {
    cloud->Write(DataManager::cashKey, cash);
    collection->LoadAmounts();
  }
  int32_t Cash() const { return cloud->ReadAmount(DataManager::cashKey); }
  int Level() const { return tournaments->GetTournamentLevel(); }
  std::string Slot(int slot) const {
    return TournamentBracket::GetDataSegmentFromData(slot, tournaments->GetTournamentData("You"));
  }
  int SlotScore(int slot) const { return TournamentBracket::Number("Score", Slot(slot), -999); }
  // The search found a bot: the stage's match starts and is played point by point; then the
  // sequence after it runs out.
  void PlayStage(std::string_view points) {
    game->setup().tournamentMode = true;
    game->OnBothPlayersJoined(true);
    backend->RunFor(5.0);  // the waiting screen's phases, then the serve
    scoreLimits.push_back(score->Rally().scoreLimit);
    Play(points);
    backend->RunFor(6.0);
  }
  std::vector<int> scoreLimits;
};

}  // namespace

TEST(TournamentFlow, AWonQualifierLeadsToTheQuarterFinalWhoseLossEndsInEighthPlace) {
  TournamentWorld w;
  w.tournaments->OpenCloseTournamentScreen();
  EXPECT_TRUE(w.screen->activeSelf());
  EXPECT_TRUE(w.tournaments->ShowMockupBrackets());
  EXPECT_EQ(w.tournaments->playButtonText, "Enter");

  // Entering takes 5 cash, and the player stands in the first slot.
  w.tournaments->PlayTournament();
  EXPECT_EQ(w.Cash(), 7);
  EXPECT_EQ(w.Level(), 1);
  EXPECT_EQ(w.Stat(DataManager::statsTotalTourneysKey), 1);
  EXPECT_EQ(w.Slot(0), "Ada/0/0/-1");
  // No room service here: the search goes back to the screen, still entered.
  EXPECT_EQ(w.tournaments->playButtonText, "Continue");
  EXPECT_FALSE(w.tournaments->inTournament);

  // Qualifiers, won 5-3 against a bot whose invented half fills the pair.
  w.PlayStage("YYOYOOYY");
  EXPECT_EQ(w.SlotScore(0), 105);
  EXPECT_EQ(w.SlotScore(1), 3);
  EXPECT_NE(TournamentBracket::GetSpecificDataFromSegment("Name", w.Slot(1)), "?");
  EXPECT_EQ(w.Level(), 2);
  EXPECT_TRUE(w.screen->activeSelf());  // the sequence brought the screen back
  EXPECT_EQ(w.tournaments->titleText, "Quarter-final");
  EXPECT_EQ(w.tournaments->bracketColumn, 1);  // scrolled on to the quarter-finals
  // The next stage was searched at once: the player already stands in slot 2.
  EXPECT_EQ(w.SlotScore(2), -1);

  // Quarter-final, lost 2-6: the opponent advances into slot 6 and the tournament is over.
  w.PlayStage("OYOOYOOO");
  EXPECT_EQ(w.SlotScore(2), 2);
  EXPECT_EQ(w.SlotScore(5), 6);
  EXPECT_EQ(w.SlotScore(6), TournamentBracket::kAdvanced);
  EXPECT_EQ(w.Level(), 0);
  EXPECT_TRUE(w.tournaments->tournamentJustEnded);
  EXPECT_TRUE(w.tournaments->resultsPanelShown);
  EXPECT_EQ(w.tournaments->placementText, "You placed 8th");
  ASSERT_GE(w.tournaments->rewardSlots.size(), 1u);
  EXPECT_EQ(w.tournaments->rewardSlots[0].amountText, "375");
  EXPECT_EQ(w.tournaments->rewardSlots[0].slotAnim, 1);
  EXPECT_EQ(w.scoreLimits, (std::vector<int>{5, 6}));

  // Closing the results starts a fresh bracket.
  w.tournaments->CloseResults();
  EXPECT_EQ(w.tournaments->GetTournamentData("You"), TournamentBracket::Fresh());
  EXPECT_TRUE(w.tournaments->ShowMockupBrackets());
}

TEST(TournamentFlow, TheFinalPlaysToTenAndItsWinnerTakesTheTopPrize) {
  TournamentWorld w;
  w.tournaments->PlayTournament();
  for (int stage = 1; stage <= 3; ++stage) w.PlayStage("YYYYYYY");
  EXPECT_EQ(w.Level(), 4);
  EXPECT_EQ(w.tournaments->GetTournamentScoreLimit(), 10);
  const int32_t coins = w.Coins();
  w.PlayStage("YYYYYYYYYY");
  EXPECT_EQ(w.scoreLimits, (std::vector<int>{5, 6, 7, 10}));
  EXPECT_EQ(w.SlotScore(14), 110);
  EXPECT_EQ(w.tournaments->finalWinner, "You");
  EXPECT_EQ(w.tournaments->placementText, "You placed 1st");
  EXPECT_EQ(w.Stat(DataManager::statsTourneyWinsKey), 1);
  EXPECT_EQ(w.Coins(), coins + 10000);
  ASSERT_GE(w.tournaments->rewardSlots.size(), 2u);
  EXPECT_EQ(w.tournaments->rewardSlots[0].amountText, "1000");
  // A normal match afterwards plays to 5 again.
  w.PlayMatch("YYYYY");
  EXPECT_EQ(w.score->Rally().scoreLimit, 5);
}

TEST(TournamentFlow, AStageBegunAndNeverFinishedIsLostAtTheNextOpening) {
  TournamentWorld w;
  w.tournaments->PlayTournament();
  w.PlayStage("YYYYY");
  w.PlayStage("YYYYYY");
  // The semi-final starts, and the game goes away before it ends.
  w.game->setup().tournamentMode = true;
  w.game->OnBothPlayersJoined(true);
  EXPECT_EQ(w.Level(), -3);
  w.screen->SetActive(false);
  w.tournaments->OpenCloseTournamentScreen();
  EXPECT_EQ(w.Level(), 0);
  EXPECT_EQ(w.tournaments->GetTournamentData("You"), TournamentBracket::Fresh());
  EXPECT_EQ(w.tournaments->playButtonText, "Enter");
  // A match end with no stage begun (a court left running) changes nothing.
  w.tournaments->OnTournamentMatchEnd("You", 5, 0);
  EXPECT_EQ(w.Level(), 0);
  EXPECT_EQ(w.tournaments->GetTournamentData("You"), TournamentBracket::Fresh());
}

TEST(TournamentFlow, PlacementsAndRewards) {
  TournamentWorld w;
  struct Case {
    int stage;
    bool won;
    int difference;
    int lowest, highest;  // the placement's range
  } cases[] = {{1, false, 1, 9, 10},  {1, false, 2, 11, 12}, {1, false, 3, 13, 14},
               {1, false, 5, 15, 16}, {2, false, 0, 5, 5},   {2, false, 3, 7, 7},
               {2, false, 4, 8, 8},   {3, false, 3, 3, 3},   {3, false, 4, 4, 4},
               {4, false, 1, 2, 2},   {4, true, 1, 1, 1}};
  for (const Case& c : cases) {
    for (int draw = 0; draw < 8; ++draw) {
      const int placement = w.tournaments->Placement(c.stage, c.won, c.difference);
      EXPECT_GE(placement, c.lowest) << c.stage << " " << c.difference;
      EXPECT_LE(placement, c.highest) << c.stage << " " << c.difference;
    }
  }
  EXPECT_EQ(TournamentManager::RewardsFor(1),
            (std::vector<std::string>{"Experience_1000", "Currency_10000"}));
  EXPECT_EQ(TournamentManager::RewardsFor(2),
            (std::vector<std::string>{"Experience_750", "Currency_1000"}));
  EXPECT_EQ(TournamentManager::RewardsFor(3), (std::vector<std::string>{"Experience_500"}));
  EXPECT_EQ(TournamentManager::RewardsFor(16), (std::vector<std::string>{"Experience_175"}));
  EXPECT_EQ(TournamentManager::PlacementText(11), "11th");
  EXPECT_EQ(TournamentManager::PlacementText(2), "2nd");
  // Without the cash to enter nothing changes.
  w.SetCash(4);
  w.tournaments->PlayTournament();
  EXPECT_EQ(w.Level(), 0);
  EXPECT_EQ(w.Cash(), 4);
}
