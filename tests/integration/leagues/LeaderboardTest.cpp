// The weekly winnings and their board on the real cloud client and server: winnings added and
// sent (each opponent once a week, the cap's "denied", the history's length), the board read
// back with the player's place, and last week's prize paid exactly once though the game stops
// between showing the board and collecting the prize.
#include <gtest/gtest.h>

#include <string>

#include "PlayerDataTestKit.h"
#include "common/DataJson.h"
#include "economy/LeaderboardManager.h"
#include "game/UtilitiesManager.h"
#include "server/storage/DocumentStore.h"

namespace {

// A signed-in player with the leaderboard manager, the remote settings and the server's time.
struct BoardGame {
  BoardGame(const std::filesystem::path& folder, FixedPortServer& server)
      : game(folder, server.url()) {
    boards = game.game->world->CreateBehaviour<LeaderboardManager>("Leaderboards", nullptr);
  }
  // Signs in (a new guest, or the kept sign-in), loads the data and the settings.
  bool Start(bool newGuest) {
    if (newGuest && !game.SignInAsGuest()) return false;
    if (!game.RunUntil([&] { return cloud().IsAuthenticated(); }) || !game.Load()) return false;
    const int entered = cloud().enteredFromLoginScreen;
    cloud().LoadGameSettings();
    return game.RunUntil(
        [&] { return cloud().enteredFromLoginScreen > entered && cloud().db->ServerTimeKnown(); });
  }
  CloudManager& cloud() { return game.cloud(); }
  int32_t Cash() { return cloud().ReadAmount(DataManager::cashKey); }
  DataMap Week(const std::string& week) {
    return data::MapOrEmpty(data::MapOrEmpty(cloud().yourData, "Winnings"), week);
  }
  // The week's board as the server holds it.
  DataMap Board(const std::string& week) {
    std::optional<DocumentResult> result;
    cloud().db->Get(
        "leaderboards", week, [&](const DocumentResult& r) { result = r; },
        CloudDatabase::Source::Server);
    game.RunUntil([&] { return result.has_value(); });
    return result && result->exists ? result->fields : DataMap();
  }

  CloudGame game;
  LeaderboardManager* boards = nullptr;
};

DataMap Entry(const std::string& name, int64_t score) {
  return DataMap{{"avatar", 1}, {"username", name}, {"score", score}, {"trophy", 10}};
}

class LeaderboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.app());
    Publish(DataMap{{"updateCheck", "off"},
                    {"leaderboardRewards", DataList{300, 200, 100}},
                    {"leaderboardsMaxSubmit", 100}});
  }
  void Publish(const DataMap& fields) {
    ASSERT_TRUE(
        server.app()
            ->store()
            ->Put("gamesettings", "settings", datajson::ToText(fields), WriteCondition::Always())
            .ok());
  }
  void PutBoard(const std::string& week, const DataMap& board) {
    ASSERT_TRUE(server.app()
                    ->store()
                    ->Put("leaderboards", week, datajson::ToText(board), WriteCondition::Always())
                    .ok());
  }

  TemporaryFolder folder;
  FixedPortServer server{folder.path() / "server"};
};

}  // namespace

TEST_F(LeaderboardTest, WinningsCountEachOpponentOnceAndStopAtTheCap) {
  BoardGame g(folder.path() / "client", server);
  ASSERT_TRUE(g.Start(true));
  const std::string week = g.cloud().GetServerDateKey(true);
  ASSERT_EQ(week.size(), 6u);
  g.cloud().Write(DataManager::usernameKey, std::string("Ada"));
  g.game.game->data->SetStats(DataManager::statsWinsKey, 3, true);

  // Two wins against one opponent count once; the match end asks as it does.
  for (int match = 0; match < 2; ++match) {
    if (!g.boards->HasPlayedAgainstUserThisWeek("rival")) g.boards->AddWinnings(100);
    g.boards->AddUserToWinningsHistory("rival");
  }
  EXPECT_EQ(g.boards->GetWinnings(week), 100);
  EXPECT_EQ(g.boards->GetWinningsState(week), "submitted");
  ASSERT_TRUE(g.game.RunUntil([&] { return !g.Board(week).empty(); }));
  DataMap board = g.Board(week);
  EXPECT_EQ(data::Int64(board, "playerCount"), 1);
  const DataMap own = data::MapOrEmpty(data::MapOrEmpty(board, "Scores"), g.cloud().GetUserId());
  EXPECT_EQ(data::Int64(own, "score"), 100);
  EXPECT_EQ(data::Text(own, "username"), "Ada");

  // The cap is 100 a match, and 100 for each win so far and the next: 3 wins allow 400.
  for (const char* opponent : {"o1", "o2", "o3"}) {
    g.boards->AddWinnings(100);  // 400 in all: sent
    g.boards->AddUserToWinningsHistory(opponent);
  }
  EXPECT_EQ(g.boards->GetWinningsState(week), "submitted");
  ASSERT_TRUE(g.game.RunUntil([&] {
    return data::Int64(
               data::MapOrEmpty(data::MapOrEmpty(g.Board(week), "Scores"), g.cloud().GetUserId()),
               "score") == 400;
  }));
  EXPECT_EQ(data::Int64(g.Board(week), "playerCount"), 1);  // the same player counts once
  g.boards->AddWinnings(1);  // 401: denied, and nothing more is added
  EXPECT_EQ(g.boards->GetWinningsState(week), "denied");
  g.boards->AddWinnings(50);
  EXPECT_EQ(g.boards->GetWinnings(week), 401);

  // The history keeps the last hundred opponents, the oldest dropped first.
  for (int i = 0; i < 105; ++i) g.boards->AddUserToWinningsHistory("p" + std::to_string(i));
  const std::vector<std::string> history = data::TextList(g.Week(week), "opponentHistory");
  ASSERT_EQ(history.size(), 100u);
  EXPECT_EQ(history.front(), "p5");
  EXPECT_EQ(history.back(), "p104");
  EXPECT_FALSE(g.boards->HasPlayedAgainstUserThisWeek("rival"));
}

TEST_F(LeaderboardTest, TheBoardShowsTheTopAndThePlayersOwnPlace) {
  BoardGame g(folder.path() / "client", server);
  ASSERT_TRUE(g.Start(true));
  const std::string week = g.cloud().GetServerDateKey(true);
  DataMap scores;
  for (int i = 0; i < 50; ++i)
    scores["u" + std::to_string(i)] = Entry("P" + std::to_string(i), 300 + 10 * i);
  PutBoard(week, DataMap{{"playerCount", 1000}, {"Scores", scores}});
  g.cloud().Write("Winnings", DataMap{{week, DataMap{{"score", 150}, {"status", "submitted"}}}});

  g.boards->OpenLeaderboards();
  ASSERT_TRUE(g.game.RunUntil([&] { return !g.boards->fetchingScores; }));
  EXPECT_EQ(g.boards->playerCountText, "1000 competitors");
  EXPECT_EQ(g.boards->rows[0].nameText, "P49");
  EXPECT_EQ(g.boards->rows[0].medal, 0);
  EXPECT_EQ(g.boards->rows[49].placeText, "50.");
  EXPECT_EQ(g.boards->bestLastScoreInTop100, 300);
  // Half the 50th score: estimated among the first fifth outside the 50.
  EXPECT_GT(g.boards->yourElement.place, 50);
  EXPECT_LT(g.boards->yourElement.place, 50 + 950 / 5);
  EXPECT_EQ(g.boards->yourElement.scoreText, UtilitiesManager::HandleLeaderboardNumbers(150));

  // Opened again within 3 minutes: no second fetch, unless a won match let it.
  const int fetches = g.boards->fetches;
  g.boards->OpenLeaderboards();
  EXPECT_EQ(g.boards->fetches, fetches);
  g.boards->ResetLeaderboardCooldown();
  g.boards->OpenLeaderboards();
  EXPECT_EQ(g.boards->fetches, fetches + 1);
}

TEST_F(LeaderboardTest, LastWeeksPrizeIsPaidOnceThoughTheGameStopsBeforeItIsCollected) {
  std::string week;
  {
    BoardGame g(folder.path() / "client", server);
    ASSERT_TRUE(g.Start(true));
    week = g.cloud().GetServerDateKey(false);
    const std::string you = g.cloud().GetUserId();
    g.cloud().Write(DataManager::usernameKey, std::string("Ada"));
    PutBoard(week, DataMap{{"playerCount", 600},
                           {"Scores", DataMap{{"a", Entry("Ann", 900)},
                                              {"b", Entry("Bo", 800)},
                                              {you, Entry("Ada", 700)},
                                              {"c", Entry("Cy", 100)}}}});
    g.cloud().Write("Winnings", DataMap{{week, DataMap{{"score", 700}, {"status", "submitted"}}}});
    ASSERT_TRUE(g.game.Settle());
    ASSERT_EQ(g.Cash(), 3);

    // Signing in after the week: the final board shows the player third.
    EXPECT_TRUE(g.boards->CheckForLastWeeksResults());
    ASSERT_TRUE(g.game.RunUntil([&] { return g.boards->congratsShown; }));
    EXPECT_EQ(g.boards->congratsPrizeText, "+100");
    EXPECT_EQ(g.boards->lastWeekTop[2].username, "Ada");
    EXPECT_EQ(data::Int32(g.Week(week), "prizeClaim"), 100);
    ASSERT_TRUE(g.game.Settle());
    // The game stops here, with the board shown and the prize not collected.
  }
  {
    BoardGame g(folder.path() / "client", server);
    ASSERT_TRUE(g.Start(false));
    EXPECT_EQ(g.Cash(), 3);
    EXPECT_EQ(g.boards->GetWinningsState(week), "checked");
    // The claim brings the results back; closing them collects the prize.
    EXPECT_TRUE(g.boards->CheckForLastWeeksResults());
    ASSERT_TRUE(g.game.RunUntil([&] { return g.boards->congratsShown; }));
    g.boards->CloseLastWeeksResults();
    EXPECT_EQ(g.Cash(), 103);
    EXPECT_EQ(g.boards->GetWinningsState(week), "rewarded");
    g.boards->CloseLastWeeksResults();  // closed twice: paid once
    EXPECT_EQ(g.Cash(), 103);
    ASSERT_TRUE(g.game.Settle());
  }
  {
    BoardGame g(folder.path() / "client", server);
    ASSERT_TRUE(g.Start(false));
    EXPECT_EQ(g.Cash(), 103);
    EXPECT_FALSE(g.boards->CheckForLastWeeksResults());
    EXPECT_EQ(g.boards->GetWinningsState(week), "rewarded");
  }
}

TEST_F(LeaderboardTest, LastWeekWithFewerThanFiveHundredPlayersEndsRewardedWithoutCash) {
  BoardGame g(folder.path() / "client", server);
  ASSERT_TRUE(g.Start(true));
  const std::string week = g.cloud().GetServerDateKey(false);
  const std::string you = g.cloud().GetUserId();
  PutBoard(week, DataMap{{"playerCount", 400}, {"Scores", DataMap{{you, Entry("Ada", 700)}}}});
  g.cloud().Write("Winnings", DataMap{{week, DataMap{{"score", 700}, {"status", "submitted"}}}});
  EXPECT_TRUE(g.boards->CheckForLastWeeksResults());
  ASSERT_TRUE(g.game.RunUntil([&] { return g.boards->congratsShown; }));
  g.boards->CloseLastWeeksResults();
  EXPECT_EQ(g.Cash(), 3);
  EXPECT_EQ(g.boards->GetWinningsState(week), "rewarded");
  EXPECT_FALSE(g.boards->CheckForLastWeeksResults());
}

TEST_F(LeaderboardTest, AFullBoardTakesOnlyAHigherScoreAndCountsAPlayerOnce) {
  Publish(DataMap{{"updateCheck", "off"}});  // no cap
  BoardGame g(folder.path() / "client", server);
  ASSERT_TRUE(g.Start(true));
  const std::string week = g.cloud().GetServerDateKey(true);
  const std::string you = g.cloud().GetUserId();
  DataMap scores;
  for (int i = 0; i < 50; ++i) scores["u" + std::to_string(i)] = Entry("P", 300 + 10 * i);
  PutBoard(week, DataMap{{"playerCount", 50}, {"Scores", scores}});
  auto scoresNow = [&] { return data::MapOrEmpty(g.Board(week), "Scores"); };

  // 300 ties the lowest: the player only counts as a competitor.
  g.boards->AddWinnings(300);
  ASSERT_TRUE(g.game.RunUntil([&] { return data::Int64(g.Board(week), "playerCount") == 51; }));
  EXPECT_EQ(scoresNow().size(), 50u);
  EXPECT_FALSE(scoresNow().count(you));
  // 301 beats it: the lowest leaves, the count stays.
  g.boards->AddWinnings(1);
  ASSERT_TRUE(g.game.RunUntil([&] { return scoresNow().count(you) == 1; }));
  EXPECT_EQ(scoresNow().size(), 50u);
  EXPECT_FALSE(scoresNow().count("u0"));
  EXPECT_EQ(data::Int64(data::MapOrEmpty(scoresNow(), you), "score"), 301);
  EXPECT_EQ(data::Int64(g.Board(week), "playerCount"), 51);
}

TEST_F(LeaderboardTest, AMatchWinningMoreThanTheCapDeniesTheWeek) {
  BoardGame g(folder.path() / "client", server);
  ASSERT_TRUE(g.Start(true));
  const std::string week = g.cloud().GetServerDateKey(true);
  g.boards->AddWinnings(150);  // the cap is 100 a match
  EXPECT_EQ(g.boards->GetWinningsState(week), "denied");
  g.game.RunUntil([] { return false; }, 0.3);
  EXPECT_TRUE(g.Board(week).empty());  // nothing was sent
}
