// The profile made up for a bot opponent: its trophies around the player's, its statistics and
// the match history that fits them, applied as if it had arrived from the other side.
#include <gtest/gtest.h>

#include <algorithm>

#include "SignedInAuth.h"
#include "StoreWorld.h"
#include "flow/GameManager.h"
#include "game/UtilitiesManager.h"
#include "match/ScoreHandler.h"
#include "platform/phone/ProfanityFilter.h"

namespace {

struct BotWorld {
  SignedInAuth auth;  // outlives the cloud manager, which listens to it
  StoreWorld game;
  GameManager& gm = *static_cast<GameManager*>(game.ports.flow);

  explicit BotWorld(uint64_t seed)
      : game(seed, [](World& w, Node* managers) {
          return w.CreateBehaviour<GameManager>("Game", managers);
        }) {
    // No court in this world: nothing of an earlier test's court is left to dress.
    EXPECT_EQ(ScoreHandler::instance, nullptr);
    game.world->CreateBehaviour<UtilitiesManager>("Utilities", nullptr, ProfanityFilter::Shipped());
    game.cloud->SetServices(nullptr, &auth);
  }
  ~BotWorld() { game.cloud->SetServices(nullptr, nullptr); }

  void Player(int trophies, int record, int hall) {
    game.cloud->Write("trophy", trophies);
    game.cloud->Write("Stats", DataMap{{"TrophyRecord", record}});
    gm.setup().currentHallIndex = hall;
  }
};

}  // namespace

TEST(BotProfile, TrophiesFollowThePlayerAboveTheRankFloorAndTheHallsRequirement) {
  struct Case {
    int trophies, record, hall;
    int low, high;
  };
  const Case cases[] = {
      {2, 2, 0, 2, 2},             // a new player meets a bot of 2
      {0, 0, 0, 2, 2},             // never below 2
      {500, 500, 0, 480, 519},     // around the player (the rank floor 450 is lower)
      {460, 1000, 0, 1000, 1000},  // the record's rank floor (1000) is higher
      {50, 50, 3, 600, 600},       // the hall's requirement is higher
  };
  for (const Case& c : cases) {
    int lowest = c.high, highest = c.low;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      BotWorld w(seed);
      w.Player(c.trophies, c.record, c.hall);
      w.gm.OnBothPlayersJoined(true);
      int bot = w.gm.opponent().opponentTrophyAmount;
      lowest = std::min(lowest, bot);
      highest = std::max(highest, bot);
      EXPECT_EQ(w.gm.opponent().opponentTrophyMaxAmount, bot);
      EXPECT_TRUE(w.gm.HasGotOpponentInfo());
      EXPECT_EQ(w.gm.opponent().opponentId.size(), 5u);
      EXPECT_TRUE(std::all_of(w.gm.opponent().opponentId.begin(), w.gm.opponent().opponentId.end(),
                              [](char d) { return d >= '0' && d <= '9'; }));
      // Its statistics are made up for its trophies; its history fits them.
      DataValue stats = w.gm.GetPlayerInfo("Bot", "Stats");
      EXPECT_EQ(w.game.data->GetStat(&stats, "TrophyRecord"), bot);
      int64_t played = w.game.data->GetStat(&stats, "GamesPlayed");
      EXPECT_EQ(static_cast<int64_t>(w.gm.handshake().botFakeMatchHistory.size()),
                std::min<int64_t>(played, 20));
      EXPECT_LT(w.gm.opponent().opponentAvatarIndex,
                static_cast<int>(w.game.collection->avatars.size()));
    }
    EXPECT_GE(lowest, c.low) << c.trophies;
    EXPECT_LE(highest, c.high) << c.trophies;
  }
}

TEST(BotProfile, TheMadeUpHistoryFitsTheStatistics) {
  struct Case {
    int played, won;
    size_t records;
  };
  const Case cases[] = {{0, 0, 0}, {3, 0, 3}, {300, 7, 20}};
  for (const Case& c : cases) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      BotWorld w(seed);
      w.gm.setup().currentHallIndex = 2;
      w.gm.SetBotStats(DataMap{{"GamesPlayed", c.played}, {"GamesWon", c.won}});
      w.gm.MakeBotMatchHistory("Zed", 1, 4);
      ASSERT_EQ(w.gm.handshake().botFakeMatchHistory.size(), c.records) << c.played;
      int botWins = 0;
      for (const DataValue& value : w.gm.handshake().botFakeMatchHistory) {
        const DataMap& r = *value.AsMap();
        EXPECT_EQ(r.at("Name1").ToText(), "Zed");
        EXPECT_EQ(r.at("Avatar1").ReadInt32(), 1);
        bool botWon = r.at("Winner").ToText() == "You";
        botWins += botWon;
        int winner = r.at(botWon ? "Score1" : "Score2").ReadInt32();
        int loser = r.at(botWon ? "Score2" : "Score1").ReadInt32();
        // Won with 5 to 7, lost with 0 to 5; a win with 6 or 7 is always by exactly 2.
        EXPECT_GE(winner, 5);
        EXPECT_LE(winner, 7);
        EXPECT_GE(loser, 0);
        EXPECT_LE(loser, 5);
        if (winner > 5) {
          EXPECT_EQ(winner - loser, 2);
        }
        int hall = r.at("Hall").ReadInt32();
        EXPECT_GE(hall, 0);
        EXPECT_LE(hall, 2);
      }
      EXPECT_LE(botWins, c.won);
    }
  }
}
