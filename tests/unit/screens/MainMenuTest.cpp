// The main menu driven by synthetic touches: the bottom bar's tabs reach every section, Back
// goes home and then asks to leave, the top bar's counters show and count up the collection's
// amounts, and the menu makes way for a match and comes back on play, with the unlock screen
// when something opened.
#include <gtest/gtest.h>

#include <string>

#include "MenuWorld.h"
#include "common/Words.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "screens/MainMenu.h"
#include "screens/MatchStarter.h"
#include "screens/MessagePopup.h"
#include "screens/PlaySection.h"
#include "screens/TopBar.h"
#include "screens/UnlockScreen.h"
#include "screens/collection/CollectionSection.h"

namespace {
std::string LabelText(const Node* node, const char* path) {
  const Node* n = node->Find(path);
  return n ? n->GetComponent<UiLabel>()->text() : std::string("(none)");
}

// The bottom bar's tab of a section.
const Node* Tab(const MenuWorld& w, int section) {
  return w.menu.menu->pager->grouppi->children()[static_cast<size_t>(section)].get();
}
}  // namespace

TEST(MainMenu, TheBottomBarsTabsReachEverySectionAndBackGoesHomeThenAsksToLeave) {
  MenuWorld w;
  w.SignIn();
  MainMenu& menu = *w.menu.menu;
  EXPECT_EQ(menu.current(), MainMenu::kPlay);
  EXPECT_EQ(w.game->screens().menuUi, menu.node());
  EXPECT_TRUE(menu.node()->activeSelf());

  struct Case {
    int section;
    const char* title;  // the coming-soon card's title; none for a section that is built
  } cases[] = {{MainMenu::kStore, nullptr},
               {MainMenu::kCollection, nullptr},
               {MainMenu::kEvents, nullptr},
               {MainMenu::kLeaderboard, nullptr},
               {MainMenu::kPlay, nullptr}};
  for (const Case& c : cases) {
    w.Tap(Tab(w, c.section));
    w.Seconds(0.8f);  // the pager eases there
    EXPECT_EQ(menu.current(), c.section);
    EXPECT_NEAR(menu.pager->scrollPosition, c.section / 4.0f, 0.01f);
    Node* page = menu.Page(c.section);
    EXPECT_TRUE(page->ActiveInHierarchy()) << c.section;
    if (c.section == MainMenu::kCollection) {
      EXPECT_TRUE(w.menu.collection->header->ActiveInHierarchy());
    }
    if (c.title) {
      const Node* card = w.menu.comingSoon[static_cast<size_t>(c.section)];
      EXPECT_EQ(LabelText(card, "Title"), c.title);
      EXPECT_EQ(LabelText(card, "Ribbon/Soon"), "Coming soon");
      // Only this section takes touches: PLAY, a page away, does nothing.
      EXPECT_FALSE(menu.Page(MainMenu::kPlay)->ActiveInHierarchy());
    }
  }

  // Back from another section goes to play; on play it asks whether to leave, and Stay stays.
  w.Tap(Tab(w, MainMenu::kEvents));
  w.world->input().PushKey(Key::Back);
  w.Frames(2);
  EXPECT_EQ(menu.current(), MainMenu::kPlay);
  EXPECT_FALSE(w.menu.quit->isOpen());
  w.world->input().PushKey(Key::Back);
  w.Seconds(0.4f);
  ASSERT_TRUE(w.menu.quit->isOpen());
  w.Tap(w.menu.quit->cancel->node());
  w.Seconds(0.3f);
  EXPECT_FALSE(w.menu.quit->isOpen());
  EXPECT_FALSE(w.world->app().quitRequested());
}

TEST(MainMenu, BuiltBehindTheIntroTheMenuShowsOnceTheIntroHasGone) {
  MenuWorld::Options options;
  options.intro = true;
  MenuWorld w(options);
  w.Frames(3);
  EXPECT_FALSE(w.canvas->node()->activeSelf());
  w.intro->SetActive(false);
  w.Frames(2);
  EXPECT_TRUE(w.canvas->node()->activeSelf());
  EXPECT_TRUE(w.menu.menu->node()->activeSelf());
  EXPECT_EQ(w.menu.menu->current(), MainMenu::kPlay);
}

TEST(MainMenu, TheTopBarsCountersAreNeverBlankAndCountUpToTheCollectionsAmounts) {
  MenuWorld w;
  TopBar& bar = *w.menu.topBar;
  auto coins = [&] { return bar.coinCount->text(); };
  // Before the player's data arrives the counters read 0, not nothing.
  EXPECT_EQ(coins(), "0");
  EXPECT_EQ(bar.cashCount->text(), "0");
  EXPECT_EQ(bar.trophyCount->text(), "0");
  EXPECT_TRUE(bar.coins->activeSelf() && bar.cash->activeSelf() && bar.trophies->activeSelf());

  w.SignIn();  // a new player: 300 coins and 3 cash
  EXPECT_EQ(coins(), "300");
  EXPECT_EQ(bar.cashCount->text(), "3");
  EXPECT_EQ(bar.name->text(), "You");

  // Won coins count up: after the start delay the number passes values between, then stops.
  ASSERT_TRUE(w.collection->ModifyAmount(words::kAmountCurrency, 1000, nullptr));
  w.Seconds(0.5f);
  EXPECT_EQ(coins(), "300");
  w.Seconds(0.5f);
  std::string shown = coins();
  std::erase(shown, ' ');
  const int between = std::stoi(shown);
  EXPECT_GT(between, 300);
  EXPECT_LT(between, 1300);
  w.Seconds(3.0f);
  EXPECT_EQ(coins(), "1 300");  // the game's big-number form

  // Up to seven figures show whole in their counters, in a compact form.
  struct Big {
    int32_t coins, cash;
    const char* coinsShown;
    const char* cashShown;
  };
  for (Big big : {Big{5300, 15, "5 300", "15"}, Big{99999, 123456, "99.9K", "123K"},
                  Big{9876543, 1000000, "9.87M", "1.00M"}}) {
    w.cloud->Write(DataManager::coinsKey, big.coins);
    w.cloud->Write(DataManager::cashKey, big.cash);
    w.collection->LoadAmounts();
    w.Frames(2);
    EXPECT_EQ(coins(), big.coinsShown);
    EXPECT_EQ(bar.cashCount->text(), big.cashShown);
    EXPECT_TRUE(bar.coinCount->fits() && bar.cashCount->fits()) << big.coins << " " << big.cash;
  }

  // The rank bar fills with the trophies through the rank (Rookie from 0, Amateur from 100).
  ASSERT_TRUE(w.collection->ModifyAmount(words::kAmountTrophy, 50, nullptr));
  w.Seconds(3.0f);
  EXPECT_EQ(bar.trophyCount->text(), "50");
  EXPECT_NEAR(RectOf(bar.rankFill)->anchorMax.x, 0.5f, 0.01f);
  // The waiting screen keeps only the coins.
  w.game->screens().waitingScreen->SetActive(true);
  w.game->HandleTopBar(0, 0, 1, 0);
  w.Frames(1);
  EXPECT_TRUE(bar.coins->activeSelf());
  EXPECT_FALSE(bar.player->activeSelf() || bar.trophies->activeSelf() || bar.cash->activeSelf());
  EXPECT_FALSE(bar.backing->activeSelf());
}

TEST(MainMenu, TheMenuMakesWayForAMatchAndComesBackOnPlayWithTheUnlocksReached) {
  MenuWorld w;
  w.SignIn();
  MainMenu& menu = *w.menu.menu;
  // Without a room service PLAY plays the bot at once, and the fee is taken once: while the
  // match is about to start, PLAY is not taken again.
  w.Tap(w.menu.play->play->node());
  EXPECT_EQ(w.menu.play->PressPlay(), PlayAnswer::Busy);
  w.Seconds(6.0f);
  EXPECT_TRUE(w.game->AreBothPlayersConnected());
  EXPECT_FALSE(menu.node()->activeSelf());
  EXPECT_EQ(w.collection->RequestAmount(words::kAmountCurrency), 250);
  EXPECT_FALSE(w.menu.topBar->player->activeSelf());

  // A rank is reached meanwhile; leaving brings the menu back on play and the unlock screen.
  w.Tap(Tab(w, MainMenu::kStore));  // the menu is hidden: no tab takes it anywhere
  w.unlocks->AddToUnlocksQueue("Rank_1");
  w.game->LeaveGame();
  w.Seconds(0.5f);
  EXPECT_TRUE(menu.node()->activeSelf());
  EXPECT_EQ(menu.current(), MainMenu::kPlay);
  EXPECT_TRUE(w.menu.topBar->player->activeSelf());
  UnlockScreen& screen = *w.menu.unlocks;
  ASSERT_TRUE(screen.isOpen());
  EXPECT_EQ(screen.title->text(), "Rank Up!");
  EXPECT_EQ(screen.cards[0].word->text(), "coins");
  EXPECT_EQ(screen.cards[0].amount->text(), "100");
  EXPECT_EQ(screen.cards[1].word->text(), "cash");
  // Taps before the cards have turned are not taken; after, one tap closes the last unlock.
  w.Tap({0, 0});
  EXPECT_TRUE(screen.isOpen());
  EXPECT_FALSE(screen.tapToContinue->node()->activeSelf());
  w.Seconds(2.0f);
  EXPECT_TRUE(screen.tapToContinue->node()->activeSelf());
  EXPECT_GT(screen.cards[1].reveal, 0.99f);
  const int32_t coins = w.collection->RequestAmount(words::kAmountCurrency);
  EXPECT_GE(coins, 350);  // the rank's 100 coins were paid as its card showed
  w.Tap({0, 0});
  w.Seconds(0.5f);
  EXPECT_FALSE(screen.isOpen());
  EXPECT_EQ(w.collection->RequestAmount(words::kAmountCurrency), coins);
}

TEST(MainMenu, WhileASearchIsWaitingTheMenuTakesNoTouches) {
  MenuWorld::Options options;
  options.waitForRoomService = true;  // the room client has not come yet: the search waits
  MenuWorld w(options);
  w.SignIn();
  MainMenu& menu = *w.menu.menu;
  ASSERT_EQ(w.menu.play->PressPlay(), PlayAnswer::Started);
  w.Frames(2);
  EXPECT_TRUE(w.menu.starter->WaitingToSearch());
  EXPECT_TRUE(menu.busy());
  w.Tap(Tab(w, MainMenu::kStore));
  EXPECT_EQ(menu.current(), MainMenu::kPlay);
  EXPECT_EQ(w.menu.play->PressPlay(), PlayAnswer::Busy);
  // Nothing was taken while it waits.
  EXPECT_EQ(w.collection->RequestAmount(words::kAmountCurrency), 300);
  w.menu.starter->ForgetWantedSearch();
  w.Frames(2);
  EXPECT_FALSE(menu.busy());
  w.Tap(Tab(w, MainMenu::kStore));
  EXPECT_EQ(menu.current(), MainMenu::kStore);
}

TEST(MainMenu, TheBotWearsAnOutfitOfItsOwnOfflineAndSignedIn) {
  for (bool signedIn : {false, true}) {
    MenuWorld::Options options;
    options.managers = signedIn;
    MenuWorld w(options);
    if (signedIn) w.SignIn();
    w.Tap(w.menu.play->play->node());
    w.Seconds(6.0f);
    ASSERT_TRUE(w.game->AreBothPlayersConnected()) << signedIn;
    const Movement* you = ScoreHandler::YourMovementScript();
    const Movement* bot = ScoreHandler::OpponentMovementScript();
    ASSERT_TRUE(you && bot);
    EXPECT_NE(you->Looks().skinIndex, bot->Looks().skinIndex) << signedIn;
  }
}
