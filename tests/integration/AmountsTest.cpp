// Coins, cash, trophies and the match pot on a signed-in player's data (real cloud client and
// embedded server): starting grants, refused spending, the trophy record's unlocks, and the
// counters and flying symbols that show every change.
#include <gtest/gtest.h>

#include "PlayerDataTestKit.h"
#include "economy/AddAnimScript.h"
#include "economy/HallManager.h"
#include "economy/RankManager.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"

namespace {

class AmountsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.SignInAsGuest());
    ASSERT_TRUE(game.Load());
  }
  CollectionManager& collection() { return *game.game->collection; }
  CloudManager& cloud() { return game.cloud(); }
  // Runs physics steps (50 a second) for the given game seconds.
  void Run(float seconds) { game.game->backend->RunFor(seconds); }
  // A node on the screen at a point.
  Node* Spot(const char* name, Vec2 at) {
    Node* n = game.game->world->CreateNode(name);
    n->localPosition = at;
    return n;
  }
  int ActiveSymbols() {
    int active = 0;
    for (const auto& child : collection().addAnimHolder->children()) active += child->activeSelf();
    return active;
  }

  TemporaryFolder folder;
  CloudGame game{folder.path()};
};

}  // namespace

TEST_F(AmountsTest, ANewPlayerStartsWithCoinsAndCashAndSpendingIsCheckedAgainstThem) {
  EXPECT_EQ(cloud().ReadAmount("coins"), 300);
  EXPECT_EQ(cloud().ReadAmount("cash"), 3);
  EXPECT_EQ(collection().RequestAmount("Currency"), 300);
  EXPECT_EQ(collection().currency.target, 300);
  EXPECT_EQ(collection().currency.visualAmount2, 300.0f);  // shown at once, no count-up

  EXPECT_FALSE(collection().ModifyAmount("SpecialCurrency", -4));
  // The refusal opens the cash offers, telling what is missing.
  EXPECT_TRUE(game.game->store->offersScreenShown);
  EXPECT_EQ(game.game->store->offersTitle, "You're missing 1<sprite=1>");
  EXPECT_EQ(cloud().ReadAmount("cash"), 3);

  EXPECT_TRUE(collection().ModifyAmount("Currency", -300));  // exactly what is held
  EXPECT_EQ(cloud().ReadAmount("coins"), 0);
  EXPECT_FALSE(collection().ModifyAmount("Currency", -1));
  EXPECT_FALSE(collection().ModifyAmount("Gems", 5));
  EXPECT_EQ(collection().RequestAmount("Gems"), 0);

  // Loading again keeps what is stored instead of granting again.
  collection().LoadAmounts();
  EXPECT_EQ(cloud().ReadAmount("coins"), 0);
  EXPECT_EQ(cloud().ReadAmount("cash"), 3);
}

TEST_F(AmountsTest, TheTrophyRecordQueuesTheHallsAndRanksItReachesOnce) {
  auto& halls = game.game->halls->halls;
  halls.assign(4, HallManager::Hall{});
  halls[1].unlockReq = 50;
  halls[2].unlockReq = 120;
  halls[3].unlockReq = 150;  // offline: never queued
  game.game->data->entryFees = {50, 100, 250, 0};
  auto& ranks = game.game->ranks->ranks;
  ranks.assign(3, RankManager::Rank{});
  ranks[1].trophyReq = 100;
  ranks[2].trophyReq = 1000;
  auto& queue = game.game->unlocks->unlockStrings;

  EXPECT_TRUE(collection().ModifyAmount("Trophy", 160));
  EXPECT_EQ(queue, (std::vector<std::string>{"Hall_1", "Hall_2", "Rank_1"}));
  EXPECT_TRUE(game.game->notiBalls->IsItemNew("Hall", 2));
  EXPECT_FALSE(game.game->notiBalls->IsItemNew("Hall", 3));
  EXPECT_EQ(collection().RequestAmount("TrophyMax"), 160);

  // Losing and winning back up to the old record reaches nothing new.
  EXPECT_TRUE(collection().ModifyAmount("Trophy", -200));  // may go below 0 (logged)
  EXPECT_EQ(collection().RequestAmount("Trophy"), -40);
  EXPECT_TRUE(collection().ModifyAmount("Trophy", 200));
  EXPECT_EQ(queue.size(), 3u);
  EXPECT_EQ(collection().RequestAmount("TrophyMax"), 160);
}

TEST_F(AmountsTest, CountersRunToTheirTargetAndBigAmountsFinishWithOneJump) {
  Text* coins = game.game->world->CreateNode("Coins")->AddComponent<Text>();
  collection().topBarCurrencyText = coins;
  struct Case {
    int32_t add;
    bool exact;  // ends exactly on the target (the jump) rather than rounding to it
  };
  for (Case c : {Case{200000, false}, Case{300000, true}}) {
    collection().ModifyAmount("Currency", c.add);
    const int32_t target = collection().currency.target;
    Run(0.5f);  // still in the start delay: the displayed value has not moved
    EXPECT_NEAR(collection().currency.visualAmount2, static_cast<float>(target - c.add), 0.5f);
    Run(6.0f);
    EXPECT_FALSE(collection().currency.updating) << c.add;
    EXPECT_EQ(coins->text, UtilitiesManager::HandleBigNumbers(target, false));
    EXPECT_EQ(collection().currency.visualAmount2 == static_cast<float>(target), c.exact) << c.add;
  }
  // A held counter does not move until it is let go again.
  collection().currency.permitted = false;
  collection().ModifyAmount("Currency", 1000);
  Run(3.0f);
  EXPECT_TRUE(collection().currency.updating);
  collection().currency.permitted = true;
  Run(3.0f);
  EXPECT_FALSE(collection().currency.updating);
}

TEST_F(AmountsTest, SymbolsFlyFromTheirSourceIntoTheCounterAndGoBackToThePool) {
  collection().addAnimHolder = game.game->world->CreateNode("Symbols");
  collection().currencyGoal = Spot("CoinGoal", {400, 900});
  // Without a source the coins count up without symbols.
  collection().ModifyAmount("Currency", 50);
  Run(0.3f);
  EXPECT_EQ(ActiveSymbols(), 0);
  Run(3.0f);

  Node* chest = Spot("Chest", {0, -600});
  collection().ModifyAmount("Currency", 50, chest);
  Run(0.3f);
  const int flying = ActiveSymbols();

  EXPECT_GE(flying, 2);  // one at most every 0.06 s while the leading value climbs
  EXPECT_LE(flying, 6);
  Run(4.0f);
  EXPECT_EQ(ActiveSymbols(), 0);  // all arrived and back in the pool
  // The pool holds as many as were in flight at once, and the same count-up again reuses them.
  const size_t pool = collection().addAnimHolder->children().size();
  EXPECT_LT(pool, 20u);
  collection().ModifyAmount("Currency", 50, chest);
  Run(4.0f);
  EXPECT_EQ(collection().addAnimHolder->children().size(), pool);

  // A symbol spawned on its own goal arrives at once instead of flying forever.
  AddAnimScript* symbol = AddAnimScript::CreateSymbol(collection().addAnimHolder);
  symbol->Spawn("Currency", collection().currencyGoal, collection().currencyGoal);
  symbol->Step(0.02f);
  EXPECT_FALSE(symbol->node()->activeSelf());
}

TEST_F(AmountsTest, ThePotCountsUpFromNothingAndIsPaidOutToTheWinner) {
  CollectionManager& c = collection();
  c.addAnimHolder = game.game->world->CreateNode("Symbols");
  c.currencyGoalWaitingScreen = Spot("Pot", {0, 300});
  c.waitingScreenYourSource = Spot("You", {-300, 0});
  c.waitingScreenOpponentSource = Spot("Opponent", {300, 0});
  c.ModifyAmount("Prize", 100);
  Run(0.5f);
  EXPECT_GT(c.prize.visualAmount, 10.0f);
  c.ModifyAmount("Prize", 100);  // a second pot counts from 0 again
  EXPECT_EQ(c.prize.visualAmount, 0.0f);
  EXPECT_EQ(c.prize.visualAmount2, 0.0f);
  Run(3.0f);
  EXPECT_FALSE(c.prize.updating);

  // Paying out: the pot counts down and its symbols fly from the pot to the winner's slot.
  c.lastMatchWon = true;
  c.ModifyAmount("Prize", 0);
  Run(0.1f);
  int toWinner = 0;
  for (const auto& child : c.addAnimHolder->children()) {
    auto* s = child->GetComponent<AddAnimScript>();
    if (child->activeSelf()) toWinner += s->goal == c.waitingScreenYourSource;
  }
  EXPECT_GE(toWinner, 1);
  Run(3.0f);
  EXPECT_EQ(c.prize.target, 0);
  EXPECT_FALSE(c.prize.updating);
  c.ResetAmount("Prize");
  EXPECT_EQ(c.prize.visualAmount2, 0.0f);
}
