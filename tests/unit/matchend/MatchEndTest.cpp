// Settling a normal match against the bot: the stakes at the start, coins, trophies, statistics,
// win streak and bag at the end; private matches, leaving early and a dropped connection.
#include <gtest/gtest.h>

#include "MatchEndWorld.h"
#include "flow/GameHistoryElement.h"
#include "flow/MatchHistory.h"
#include "game/UtilitiesManager.h"
#include "platform/phone/ProfanityFilter.h"
#include "protocol/RoomTypes.h"

namespace {
struct Settled {
  int32_t coins, trophies;
  int64_t played, won, winnings, hallWins, flawless, streak, best;
  std::string trophyText;
  bool bag;
};

Settled Read(const MatchEndWorld& w) {
  return {w.Coins(),
          w.Trophies(),
          w.Stat(DataManager::statsTotalGamesKey),
          w.Stat(DataManager::statsWinsKey),
          w.Stat(DataManager::statsTotalWinningsKey),
          w.Stat("HallWins0"),
          w.Stat(DataManager::statsFlawlessGamesKey),
          w.Stat(DataManager::statsCurrentWinStreakKey),
          w.Stat(DataManager::statsBestWinStreakKey),
          w.game->results().addTrophyAmount,
          w.bags->GetBagState(0) == "Pending"};
}
}  // namespace

TEST(MatchEndTest, ABotMatchSettlesCoinsTrophiesStatisticsAndStreak) {
  struct Case {
    const char* points;
    int32_t trophiesBefore;
    int64_t streakBefore, bestBefore;
    Settled after;
  };
  const Case cases[] = {
      // A flawless win: fee 100 taken, pot 200 paid; +30 trophies; a tier-1 bag.
      {"YYYYY", 150, 2, 2, {400, 180, 1, 1, 200, 1, 1, 3, 3, "+30<sprite=3>", true}},
      // A win in which the opponent scored is not flawless; the best streak stays higher.
      {"YOYOYOYYY", 150, 0, 4, {400, 180, 1, 1, 200, 1, 0, 1, 4, "+30<sprite=3>", true}},
      // A win near the hall's limit gives only what the limit leaves.
      {"YYYYY", 390, 0, 0, {400, 400, 1, 1, 200, 1, 1, 1, 1, "+10<sprite=3>", true}},
      // A loss costs the fee and the hall's loss, and ends the streak.
      {"OOOYOYO", 150, 3, 3, {200, 120, 1, 0, 0, 0, 0, 0, 3, "-30<sprite=3>", false}},
      // A loss never takes the player below the floor of the current rank.
      {"OOOOO", 110, 0, 0, {200, 100, 1, 0, 0, 0, 0, 0, 0, "-10<sprite=3>", false}},
  };
  for (const Case& c : cases) {
    MatchEndWorld w;
    w.SetAmounts(300, c.trophiesBefore);
    w.data->SetStats(DataManager::statsCurrentWinStreakKey, static_cast<int32_t>(c.streakBefore),
                     false);
    w.data->SetStats(DataManager::statsBestWinStreakKey, static_cast<int32_t>(c.bestBefore), false);
    w.StartMatch();
    // The stakes are taken when the match starts; the streak is held back until it is decided.
    EXPECT_EQ(w.Coins(), 200) << c.points;
    EXPECT_EQ(w.game->matchEnd().openBet, MatchEndWorld::kFee);
    EXPECT_EQ(w.Stat(DataManager::statsCurrentWinStreakKey), 0);
    EXPECT_EQ(w.game->GetCurrentWinStreak(), c.streakBefore);
    w.Play(c.points);
    ASSERT_EQ(w.gameEnds.size(), 1u) << c.points;
    w.Settle();

    const Settled s = Read(w);
    const Settled& e = c.after;
    EXPECT_EQ(s.coins, e.coins) << c.points;
    EXPECT_EQ(s.trophies, e.trophies) << c.points;
    EXPECT_EQ(s.played, e.played) << c.points;
    EXPECT_EQ(s.won, e.won) << c.points;
    EXPECT_EQ(s.winnings, e.winnings) << c.points;
    EXPECT_EQ(s.hallWins, e.hallWins) << c.points;
    EXPECT_EQ(s.flawless, e.flawless) << c.points;
    EXPECT_EQ(s.streak, e.streak) << c.points;
    EXPECT_EQ(s.best, e.best) << c.points;
    EXPECT_EQ(s.trophyText, e.trophyText) << c.points;
    EXPECT_EQ(s.bag, e.bag) << c.points;
    const bool won = e.won == 1;
    EXPECT_EQ(w.game->results().addTrophyColor,
              won ? w.game->results().addTrophyColorGreen : w.game->results().addTrophyColorRed);
    EXPECT_EQ(w.game->results().resultDescText, won ? "You won!" : "You lost");
    EXPECT_EQ(w.score->Rally().lastWinner, won);
    EXPECT_TRUE(w.sounds.WasRequested(won ? "clip:trophyWin" : "clip:trophyLoss"));
    // The pot has flowed into the coins, and the counters run again.
    EXPECT_EQ(w.collection->prize.target, 0);
    EXPECT_TRUE(w.collection->currency.permitted);
    EXPECT_TRUE(w.collection->trophy.permitted);
    EXPECT_TRUE(w.game->results().leaveButtonShown);
  }
}

TEST(MatchEndTest, TheRewardsArePaidOnceWhateverCallsTheEndAgain) {
  MatchEndWorld w;
  w.PlayMatch("YYYYY");
  ASSERT_EQ(w.Coins(), 400);
  // A second end of the same match (a stray call) pays neither coins nor a bag.
  w.game->OnGameEnd("You", 5, 0, 5, true);
  w.Settle();
  EXPECT_EQ(w.Coins(), 400);
  EXPECT_EQ(w.bags->GetBagState(1), "Empty");
}

TEST(MatchEndTest, APrivateMatchChangesNoTrophiesAndTheFirstOnePaysABonus) {
  MatchEndWorld w;
  w.PlayMatch("YYYYY", true);
  EXPECT_EQ(w.Trophies(), 150);
  EXPECT_EQ(w.game->matchEnd().trophiesTakenPrematch, 0);
  EXPECT_EQ(w.game->matchEnd().trophyChange, 0);
  EXPECT_FALSE(w.game->results().addTrophyShown);
  EXPECT_EQ(w.Stat(DataManager::statsTotalPrivateMatches), 1);
  EXPECT_EQ(w.Coins(), 300 - 100 + 200 + 500);  // the first private match ever: 500 extra

  // Later private matches, won or lost, give no bonus and no trophies.
  w.PlayMatch("OOOOO", true);
  EXPECT_EQ(w.Trophies(), 150);
  EXPECT_EQ(w.Stat(DataManager::statsTotalPrivateMatches), 2);
  EXPECT_EQ(w.Coins(), 900 - 100);
  // A private lobby offers a rematch, a public one the continue button.
  EXPECT_FALSE(w.game->results().continueButtonShown);
  EXPECT_TRUE(w.game->results().lobbyItemChangingShown);
}

TEST(MatchEndTest, LeavingEarlyCostsWhatALossCosts) {
  MatchEndWorld w;
  w.data->SetStats(DataManager::statsCurrentWinStreakKey, 4, false);
  w.StartMatch();
  w.Play("YYY");
  w.game->LeaveGame();
  // The match against the bot does not go on unseen and pay out later.
  EXPECT_FALSE(w.score->IsGameOn());
  w.backend->RunFor(120.0);
  EXPECT_TRUE(w.gameEnds.empty());
  EXPECT_EQ(w.Coins(), 200);
  EXPECT_EQ(w.Trophies(), 120);
  EXPECT_EQ(w.Stat(DataManager::statsCurrentWinStreakKey), 0);
  EXPECT_EQ(w.Stat(DataManager::statsTotalGamesKey), 1);
  EXPECT_TRUE(w.game->screens().menuUi->activeSelf());
  EXPECT_FALSE(w.game->screens().leaveGameScreen->activeSelf());
}

TEST(MatchEndTest, ALostConnectionGivesTheFeeBackOnlyWhenThePlayerIsNotBehind) {
  struct Case {
    const char* points;
    DisconnectCause cause;
    int32_t coins;
  };
  const Case cases[] = {
      {"YYYO", DisconnectCause::Exception, 300},         // leading 3-1: the fee comes back
      {"", DisconnectCause::Exception, 300},             // 0-0
      {"OOOY", DisconnectCause::Exception, 200},         // trailing 1-3
      {"YYOO", DisconnectCause::Exception, 200},         // 2-2 is not a lead
      {"YYYO", DisconnectCause::ServerTimeout, 200},     // never for a server time-out
      {"YYYO", DisconnectCause::ClientDisconnect, 200},  // nor for the player's own disconnect
  };
  for (const Case& c : cases) {
    MatchEndWorld w;
    w.StartMatch();
    w.Play(c.points);
    w.score->ForceEndGame();
    w.game->RefundBetOnDisconnect(c.cause);
    EXPECT_EQ(w.Coins(), c.coins) << c.points << " " << static_cast<int>(c.cause);
    const bool refundRuleApplies =
        c.cause != DisconnectCause::ServerTimeout && c.cause != DisconnectCause::ClientDisconnect;
    EXPECT_EQ(w.game->matchEnd().openBet, refundRuleApplies ? 0 : MatchEndWorld::kFee);
    // Trophies taken before the match are not given back.
    EXPECT_EQ(w.Trophies(), 120);
    // A second report of the same drop gives nothing more.
    w.game->RefundBetOnDisconnect(c.cause);
    EXPECT_EQ(w.Coins(), c.coins);
  }
}

TEST(MatchEndTest, AfterThePayoutADroppedConnectionGivesNothingBack) {
  MatchEndWorld w;
  w.PlayMatch("YYYYY");
  w.game->RefundBetOnDisconnect(DisconnectCause::Exception);
  EXPECT_EQ(w.Coins(), 400);
}

TEST(MatchEndTest, WithoutRemoteFeesMatchesArePlayedForTrophiesOnly) {
  MatchEndWorld w;
  w.data->entryFees.clear();
  w.PlayMatch("YYYYY");
  EXPECT_TRUE(w.game->matchEnd().betsTakenForMatch);
  EXPECT_EQ(w.game->matchEnd().openBet, 0);
  EXPECT_EQ(w.Coins(), 300);
  EXPECT_EQ(w.Trophies(), 180);
  EXPECT_EQ(w.Stat(DataManager::statsTotalWinningsKey), 0);
}

TEST(MatchEndTest, AFeeThePlayerCannotPayIsNotGivenBack) {
  MatchEndWorld w;
  w.SetAmounts(40, 150);
  w.StartMatch();
  EXPECT_EQ(w.Coins(), 40);
  EXPECT_FALSE(w.game->matchEnd().betsTakenForMatch);
  w.game->RefundBetOnDisconnect(DisconnectCause::Exception);
  EXPECT_EQ(w.Coins(), 40);
}

TEST(MatchEndTest, AMatchThatTookNoStakePaysNoPot) {
  MatchEndWorld w;
  w.SetAmounts(40, 150);
  w.PlayMatch("YYYYY");
  EXPECT_EQ(w.Coins(), 40);  // a win, but nothing was staked
  EXPECT_EQ(w.Stat(DataManager::statsTotalWinningsKey), 0);
  EXPECT_EQ(w.bags->GetBagState(0), "Pending");  // the bag is still won
}

TEST(MatchEndTest, ALossUsesUpOneOfTheSelectedGrip) {
  struct Case {
    int32_t copies;
    int32_t left;
    int selectedAfter;
  };
  for (Case c : {Case{3, 2, 1}, Case{1, 0, 0}}) {
    MatchEndWorld w;
    w.collection->ChangeItemState("Ball", 1, c.copies, "Ownage");
    w.collection->SelectItem("Ball", 1);
    w.PlayMatch("OOOOO");
    EXPECT_EQ(w.collection->ReadItemSave("Ball", "Ownage", 1), c.left) << c.copies;
    EXPECT_EQ(w.collection->GetSelectedItemIndex("Ball"), c.selectedAfter) << c.copies;
  }
  // A win uses none.
  MatchEndWorld w;
  w.collection->ChangeItemState("Ball", 1, 3, "Ownage");
  w.collection->SelectItem("Ball", 1);
  w.PlayMatch("YYYYY");
  EXPECT_EQ(w.collection->ReadItemSave("Ball", "Ownage", 1), 3);
}

TEST(MatchEndTest, WithEveryBagSlotTakenTheWonBagIsOfferedAndTheLobbyWaitsForTheOffer) {
  MatchEndWorld w;
  for (int slot = 0; slot < BagsManager::kSlotCount; ++slot)
    w.bags->SetBagInfo(slot, "Status", DataValue("Progress"));
  w.PlayMatch("YYYYY");
  EXPECT_TRUE(w.game->matchEnd().bagSlotsFull);
  EXPECT_TRUE(w.bags->bagSlotsFullPopUpShown);
  EXPECT_EQ(w.bags->bagSlotsFullOffeTier, 1);
  EXPECT_FALSE(w.bags->endGameBagPopUpShown);
  EXPECT_FALSE(w.game->results().leaveButtonShown);
  w.bags->DiscardBagFromBagSlotsFullPopUp();
  EXPECT_FALSE(w.bags->bagSlotsFullPopUpShown);
  EXPECT_TRUE(w.game->results().leaveButtonShown);
  EXPECT_EQ(w.bags->GetBagState(0), "Progress");
}

TEST(MatchEndTest, TheMatchIsKeptInBothHistoriesAndTheOldestOfTwentyGoes) {
  MatchEndWorld w;
  w.PlayMatch("YOYYYY");
  const DataValue stored = w.cloud->Read(DataManager::matchHistoryKey);
  ASSERT_TRUE(stored.AsList());
  ASSERT_EQ(stored.AsList()->size(), 1u);
  const DataMap& mine = *(*stored.AsList())[0].AsMap();
  EXPECT_EQ(data::Text(mine, "Winner"), "You");
  EXPECT_EQ(data::Int32(mine, "Score1"), 5);
  EXPECT_EQ(data::Int32(mine, "Score2"), 1);
  EXPECT_EQ(data::Int32(mine, "Hall"), 0);
  EXPECT_EQ(data::Int32(mine, "Move1"), w.match.you->Looks().selectedMove);
  EXPECT_EQ(data::Int32(mine, "Move2"), w.match.opponent->Looks().selectedMove);
  // The opponent's side of the same match.
  const DataList& theirs = w.game->handshake().botFakeMatchHistory;
  ASSERT_EQ(theirs.size(), 1u);
  EXPECT_EQ(data::Text(*theirs[0].AsMap(), "Winner"), "Opponent");
  EXPECT_EQ(data::Int32(*theirs[0].AsMap(), "Score1"), 1);
  EXPECT_EQ(data::Text(*theirs[0].AsMap(), "Name2"), data::Text(mine, "Name1"));

  DataList history;
  for (int i = 0; i < 21; ++i)
    MatchHistory::AppendMatchRecord(
        history, MatchHistory::MakeMatchRecord("A", "B", 0, 0, "You", i, 0, 0, 0, 0));
  ASSERT_EQ(history.size(), 20u);
  EXPECT_EQ(data::Int32(*history.front().AsMap(), "Score1"), 1);
  EXPECT_EQ(data::Int32(*history.back().AsMap(), "Score1"), 20);
}

TEST(MatchEndTest, TheEndReportsToTheChallengesAnalyticsAndAchievements) {
  MatchEndWorld w;
  w.PlayMatch("YYYYY");
  // Without the challenges the won-match statistics are written directly.
  EXPECT_EQ(w.Stat(DataManager::statsWinsKey), 1);
  EXPECT_EQ(w.Stat(DataManager::statsTotalWinningsKey), 200);
  const RecordingFlowPorts& s = w.recorded;
  EXPECT_EQ(s.achievements, (std::vector<std::string>{"MatchWon", "FlawlessWin"}));
  EXPECT_EQ(s.analyticsEvents,
            (std::vector<std::string>{
                "SpecialMovesTracking|You|" + std::to_string(w.match.you->Looks().selectedMove),
                "TotalGames|Normal|0", "HallGames||0", "BotGamesLow||0", "BotWinsLow||0",
                "BotGames||0", "BotWins||0"}));
  w.game->ReturnToMenu(false);  // the won match asks for the rate prompt there
  EXPECT_EQ(w.recorded.Count("ShowRatePrompt"), 1);
}

TEST(MatchEndTest, AnOpponentCountsForTheWeeklyWinningsOnceAWeek) {
  MatchEndWorld w;
  w.game->SharePlayerInformation(0, "40417", "Rival", 150, 150, 0);
  w.PlayMatch("YYYYY");
  w.PlayMatch("YYYYY");
  EXPECT_EQ(w.recorded.weeklyWinnings, 200);
  EXPECT_EQ(w.recorded.winningsOpponents, (std::vector<std::string>{"40417"}));
  w.game->SharePlayerInformation(0, "77001", "Other", 150, 150, 0);
  w.PlayMatch("OOOOO");  // a loss adds nothing
  w.PlayMatch("YYYYY");
  EXPECT_EQ(w.recorded.weeklyWinnings, 400);
  EXPECT_EQ(w.Coins(), 300 + 100 + 100 - 100 + 100);
}

TEST(MatchEndTest, ATournamentMatchIsHandedToTheTournamentWithoutStakesOrRewards) {
  MatchEndWorld w;
  w.game->TakeBetsForMatch("Tournament");
  EXPECT_FALSE(w.game->matchEnd().betsTakenForMatch);
  w.score->OnEnterHall("Tournament", false, true, true, true);
  w.Play("YYYYY");
  w.Settle();
  EXPECT_EQ(w.recorded.tournamentMatchEnds, (std::vector<std::string>{"You 5-0"}));
  EXPECT_EQ(w.Coins(), 300);
  EXPECT_EQ(w.Trophies(), 150);
  EXPECT_EQ(w.Stat(DataManager::statsTotalGamesKey), 0);
  EXPECT_EQ(w.Stat(DataManager::statsWinsKey), 0);  // only normal matches count as won
  EXPECT_EQ(w.bags->GetBagState(0), "Empty");
  EXPECT_FALSE(w.game->results().leaveButtonShown);  // the tournament screen takes over
}

TEST(MatchEndTest, ThePotOfAStartedMatchShowsBothStakesAndFlowsIntoTheWinnersCoins) {
  MatchEndWorld w;
  w.game->HandleStartGame(true, false, "Normal", true);
  EXPECT_EQ(w.Coins(), 200);
  ASSERT_TRUE(w.backend->RunUntil([&] { return !w.game->handshake().gameStartingPhase; }, 10.0));
  EXPECT_EQ(w.collection->prize.target, 2 * MatchEndWorld::kFee);
  w.Play("YYYYY");
  w.Settle();
  EXPECT_EQ(w.Coins(), 400);
  EXPECT_EQ(w.collection->prize.target, 0);
}

TEST(MatchEndTest, AHistoryRecordIsShownWithFilteredNamesAndTheWinnersColours) {
  MatchEndWorld w;
  w.world->CreateBehaviour<UtilitiesManager>("Utilities", nullptr, ProfanityFilter::Shipped());
  w.collection->avatars = {{"A0", "GamesWon", 0, "avatar0", Color::White()},
                           {"A1", "GamesWon", 0, "avatar1", Color::White()}};
  w.collection->catalogue.moves.thumbnails.assign(17, "");
  w.collection->catalogue.moves.thumbnails[3] = "move3";
  w.collection->catalogue.moves.thumbnails[0] = "move0";
  w.halls->hallLogos = {"logo0", "logo1"};
  GameHistoryElement* element = w.world->CreateNode("Element")->AddComponent<GameHistoryElement>();

  element->UpdateVisuals(
      DataValue(MatchHistory::MakeMatchRecord("Zed", "Bad<Name", 1, 0, "You", 5, 3, 3, 0, 1)));
  EXPECT_EQ(element->name1Text, "Zed");
  EXPECT_EQ(element->name2Text, "Player");  // a name with a forbidden symbol
  EXPECT_EQ(element->score1Text, "5");
  EXPECT_EQ(element->score2Text, "3");
  EXPECT_EQ(element->avatar1Thumbnail, "avatar1");
  EXPECT_EQ(element->move1Thumbnail, "move3");
  EXPECT_EQ(element->hallLogo, "logo1");
  EXPECT_EQ(element->slotColor, element->slotColorWin);
  EXPECT_EQ(element->score1Color, element->winnerScoreColor);
  EXPECT_EQ(element->score2Color, element->lossScoreColor);

  // A lost match swaps the colours; missing or unreadable values count as "Player" and 0.
  element->UpdateVisuals(DataValue(DataMap{
      {"Winner", DataValue("Opponent")}, {"Score1", DataValue("x")}, {"Move1", DataValue("?")}}));
  EXPECT_EQ(element->name1Text, "Player");
  EXPECT_EQ(element->name2Text, "Player");
  EXPECT_EQ(element->score1Text, "0");
  EXPECT_EQ(element->avatar2Thumbnail, "avatar0");
  EXPECT_EQ(element->move1Thumbnail, "move0");
  EXPECT_EQ(element->hallLogo, "logo0");
  EXPECT_EQ(element->slotColor, element->slotColorLoss);
  EXPECT_EQ(element->score1Color, element->lossScoreColor);
  EXPECT_EQ(element->score2Color, element->winnerScoreColor);
}
