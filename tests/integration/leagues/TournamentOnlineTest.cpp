// A tournament played through by two headless games against one room service: both enter
// (5 cash each) and meet in the tournament pool; each match starts in the mode "Tournament" with
// the stage's score limit on both courts and ends with the bracket text written on each side.
// The winner goes on stage by stage; the loser is placed, enters again and meets the winner in
// the pool once more, up to the final.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CourtPortsOfManagers.h"
#include "MatchmakingWorld.h"
#include "RoomsTestKit.h"
#include "flow/TournamentManager.h"
#include "match/MatchScene.h"
#include "match/ScoreHandler.h"
#include "services/TournamentBracket.h"

namespace {

// A player's game with its court and the tournament manager as the flow's and the court's.
struct TournamentPlayer {
  TournamentPlayer(const std::string& name, const RoomClientConfig& config, uint64_t seed)
      : w(name, config, seed) {
    w.Use();
    GameManager& game = w.controller();
    tournaments = w.game.world->CreateBehaviour<TournamentManager>("Tournaments", nullptr, game);
    CourtPorts court = game.node()->AddComponent<CourtPortsOfManagers>(game)->Ports();
    court.tournaments = tournaments;
    score = MatchScene::Build(*w.game.world, court).score;
    FlowPorts flow = game.ports();
    flow.tournaments = tournaments;
    game.SetPorts(flow);
    game.screens().tournamentScreen = w.game.world->CreateNode("TournamentScreen");
    game.screens().waitingScreen = w.game.world->CreateNode("waitingScreen");
    // The collection's start clears its counters before the data is taken, as at sign-in.
    w.game.Frames(1);
    w.game.cloud->Write(DataManager::cashKey, 40);
    w.game.collection->LoadAmounts();
    w.statics.Save();
  }
  std::string Slot(int slot) {
    w.Use();
    return TournamentBracket::GetDataSegmentFromData(slot, tournaments->GetTournamentData("You"));
  }
  int Level() {
    w.Use();
    return tournaments->GetTournamentLevel();
  }

  MatchmakingWorld w;
  TournamentManager* tournaments = nullptr;
  ScoreHandler* score = nullptr;
};

class TournamentOnlineTest : public ::testing::Test {
 protected:
  TestService service;
  RoomClientConfig config = service.ClientConfig();
};

}  // namespace

TEST_F(TournamentOnlineTest, TwoPlayersPlayATournamentThroughStageByStage) {
  TournamentPlayer ann("ann", config, 21), bo("bo", config, 22);
  std::vector<MatchmakingWorld*> both{&ann.w, &bo.w};
  ann.w.Use();
  ann.tournaments->PlayTournament();
  // Ann waits alone in a room of the tournament pool.
  ASSERT_TRUE(RunWorldsUntil(
      {&ann.w}, [&] { return ann.w.client->room() && ann.w.client->room()->playerCount() == 1; }));
  EXPECT_EQ(ann.w.client->room()->customProperties.at("level"), NetValue(std::string("mmt")));
  EXPECT_EQ(ann.w.game.cloud->ReadAmount(DataManager::cashKey), 35);

  const int limits[] = {5, 6, 7, 10};
  for (int stage = 1; stage <= 4; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    // Bo enters (again, after each lost stage) and is paired with Ann in the pool.
    bo.w.Use();
    if (stage > 1) bo.tournaments->CloseResults();
    bo.tournaments->PlayTournament();
    const int joins = ann.w.joins;
    ASSERT_TRUE(RunWorldsUntil(
        both, [&] { return ann.w.joins > joins && bo.w.joins > 0; }, 10));
    ASSERT_TRUE(RunWorldsUntil(
        both,
        [&] {
          ann.w.Use();
          const bool annOn = ann.score->IsGameOn();
          bo.w.Use();
          return annOn && bo.score->IsGameOn() && ann.w.controller().HasGotOpponentInfo() &&
                 bo.w.controller().HasGotOpponentInfo();
        },
        10));
    EXPECT_EQ(ann.Level(), -stage);  // the stage has begun
    // The two sides swapped their bracket halves: Bo, in his qualifier, stands in the first
    // slot Ann copies his half into (slot 1, 3 or 7 by her stage); Ann comes into Bo's slot 1
    // with her own first entry (her won qualifier after the first stage).
    if (stage < 4) {
      const int copied = stage == 1 ? 1 : stage == 2 ? 3 : 7;
      EXPECT_TRUE(RunWorldsUntil(
          both, [&] { return ann.Slot(copied) == "bo/0/0/-1"; }, 5));
    }
    const std::string annFirst = stage == 1 ? "ann/0/0/-1" : "ann/0/0/105";
    EXPECT_TRUE(RunWorldsUntil(
        both, [&] { return bo.Slot(1) == annFirst; }, 5));
    ann.w.Use();
    EXPECT_EQ(ann.score->Rally().scoreLimit, limits[stage - 1]);
    EXPECT_EQ(ann.score->Setup().currentGameMode, "Tournament");
    bo.w.Use();
    EXPECT_EQ(bo.score->Rally().scoreLimit, 5);  // Bo's own qualifier

    // Ann wins; each side's court ends the match as it decided it.
    const int annPoints = limits[stage - 1];
    const int boPoints = 3;
    ann.w.Use();
    ann.score->ForceEndGame();
    ann.w.controller().OnGameEnd("You", annPoints, boPoints, annPoints, false);
    bo.w.Use();
    bo.score->ForceEndGame();
    bo.w.controller().OnGameEnd("Opponent", boPoints, 5, 5, false);
    RunWorldsFrames(both, 6 * 60);

    // Ann's half: her won entry, Bo's points beside it; Bo's: his points, Ann advanced.
    const int own = TournamentBracket::SlotFor(stage, true).value();
    const std::optional<int> theirs = TournamentBracket::SlotFor(stage, false);
    EXPECT_EQ(ann.Slot(own), "ann/0/0/" + std::to_string(100 + annPoints));
    if (theirs) {
      EXPECT_EQ(ann.Slot(*theirs), "bo/0/0/" + std::to_string(boPoints));
    }
    EXPECT_EQ(bo.Slot(0), "bo/0/0/" + std::to_string(boPoints));
    EXPECT_EQ(bo.Slot(1), "ann/0/0/5");
    EXPECT_EQ(bo.Slot(2), "ann/0/0/-100");
    EXPECT_EQ(bo.Level(), 0);
    bo.w.Use();
    EXPECT_TRUE(bo.tournaments->resultsPanelShown);
    if (stage < 4) {
      EXPECT_EQ(ann.Level(), stage + 1);
      // Ann is searching the next stage's opponent in the pool.
      ASSERT_TRUE(RunWorldsUntil(
          both, [&] { return ann.w.client->room() && ann.w.client->room()->playerCount() == 1; },
          10));
      EXPECT_EQ(ann.Slot(TournamentBracket::SlotFor(stage + 1, true).value()), "ann/0/0/-1");
    }
  }
  // Ann won the final: first place, the top prize and the statistic.
  ann.w.Use();
  EXPECT_EQ(ann.Level(), 0);
  EXPECT_EQ(ann.tournaments->placementText, "You placed 1st");
  EXPECT_EQ(ann.w.game.data->GetStat(nullptr, DataManager::statsTourneyWinsKey), 1);
  EXPECT_EQ(ann.w.game.cloud->ReadAmount(DataManager::coinsKey), 300 + 10000);
  bo.w.Use();
  EXPECT_EQ(bo.w.game.data->GetStat(nullptr, DataManager::statsTotalTourneysKey), 4);
  EXPECT_EQ(bo.w.game.cloud->ReadAmount(DataManager::cashKey), 40 - 4 * 5);
}
