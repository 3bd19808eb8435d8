// The play section driven by synthetic touches: PLAY refuses what cannot be played (too few
// coins open the offers, a locked hall, the new-version screen) without starting a match, the
// card goes through the halls by its arrows, by a swipe and from the hall list, and the hall's
// information opens from the card; the Friend button opens the private match screen.
#include <gtest/gtest.h>

#include <string>

#include "MenuWorld.h"
#include "common/Words.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "screens/BagSlotRow.h"
#include "screens/HallCard.h"
#include "screens/HallInfoPopup.h"
#include "screens/HallListPopup.h"
#include "screens/MainMenu.h"
#include "screens/MatchStarter.h"
#include "screens/NewVersionScreen.h"
#include "screens/OfferPopup.h"
#include "screens/PlaySection.h"
#include "screens/Toast.h"

namespace {
// The flow controller's pop-up message as the toast shows it.
std::string Told(const MenuWorld& w) {
  return w.menu.toast->node()->activeSelf() ? w.menu.toast->shownText() : std::string();
}

// Nothing of a match was started: no search, no opponent, no stake, the menu still up.
void ExpectNoMatch(MenuWorld& w, int32_t coins) {
  w.Seconds(3.0f);
  EXPECT_FALSE(w.game->IsConnecting());
  EXPECT_FALSE(w.menu.starter->Searching());
  EXPECT_FALSE(w.game->AreBothPlayersConnected());
  EXPECT_FALSE(w.game->matchEnd().betsTakenForMatch);
  EXPECT_FALSE(w.game->screens().waitingScreen->activeSelf());
  EXPECT_TRUE(w.menu.menu->node()->activeSelf());
  EXPECT_EQ(w.collection->RequestAmount(words::kAmountCurrency), coins);
}
}  // namespace

TEST(PlaySection, PlayWithTooFewCoinsStartsNoMatchAndOpensTheCoinOffers) {
  MenuWorld w;
  w.SignIn();
  w.SetCoins(30);  // hall 0 costs 50
  PlaySection& play = *w.menu.play;
  w.Frames(2);
  EXPECT_EQ(play.feeLabel->text(), "<sprite=0> 50");
  EXPECT_TRUE(play.hint->activeSelf());  // "Not enough coins" over PLAY

  w.Tap(play.play->node());
  EXPECT_EQ(Told(w), "Not enough coins: 20 <sprite=0> more needed");
  w.Seconds(0.4f);
  OfferPopup& offers = *w.menu.offers;
  ASSERT_TRUE(offers.isOpen());
  EXPECT_TRUE(w.store->offersScreenShown);
  EXPECT_EQ(offers.missing->text(), "You're missing 20<sprite=0>");
  // The offer pop-up is modal: PLAY under it takes no touch.
  w.Tap(play.play->node());
  ExpectNoMatch(w, 30);

  // Its store button goes to the store section, which is still to come, and closes the offers.
  w.Tap(offers.store->node());
  w.Seconds(0.8f);
  EXPECT_FALSE(offers.isOpen());
  EXPECT_FALSE(w.store->offersScreenShown);
  EXPECT_EQ(w.menu.menu->current(), MainMenu::kStore);
}

TEST(PlaySection, ALockedHallIsShownGreyedAndCannotBePlayed) {
  MenuWorld w;
  w.SignIn();
  PlaySection& play = *w.menu.play;
  HallCard& card = *play.card;
  EXPECT_EQ(card.shown().name, "Helsinki Garage");
  EXPECT_FALSE(card.previous->node()->activeSelf());
  w.Tap(card.next->node());
  ASSERT_EQ(play.selectedHall(), 1);
  EXPECT_EQ(card.title->text(), "London Club");
  EXPECT_TRUE(card.lock->activeSelf());
  EXPECT_EQ(card.lockText->text(), "Reach 100 <sprite=3>");
  EXPECT_EQ(play.playLabel->text(), "LOCKED");

  w.Tap(play.play->node());
  EXPECT_EQ(Told(w), "Reach 100 <sprite=3> to open London Club");
  EXPECT_FALSE(w.menu.offers->isOpen());
  ExpectNoMatch(w, 300);
  EXPECT_EQ(play.PressPlay(), PlayAnswer::Locked);

  // A swipe across the card goes back a hall; a swipe beside it pages the menu instead.
  w.Swipe(w.Center(card.node()), -300);
  EXPECT_EQ(play.selectedHall(), 0);
  EXPECT_EQ(w.menu.menu->current(), MainMenu::kPlay);
  w.Swipe(w.Center(play.bags->node()), 300);
  EXPECT_EQ(play.selectedHall(), 0);
  EXPECT_EQ(w.menu.menu->current(), MainMenu::kEvents);
}

TEST(PlaySection, TheNewVersionScreenStopsPlayAndNoSearchStartsBehindIt) {
  MenuWorld w;
  DataMap remote = MenuWorld::DefaultSettings();
  remote["updateCheck"] = "on";
  remote["versionAndroid"] = 27;
  w.SignIn(remote);
  w.Seconds(0.4f);
  NewVersionScreen& screen = *w.menu.newVersion;
  ASSERT_TRUE(screen.isOpen());
  // It covers PLAY, Back leaves it up, and PLAY asked for all the same refuses.
  w.Tap(w.menu.play->play->node());
  w.world->input().PushKey(Key::Back);
  w.Seconds(0.4f);
  EXPECT_TRUE(screen.isOpen());
  EXPECT_EQ(w.menu.play->PressPlay(), PlayAnswer::Stopped);
  w.Frames(1);
  EXPECT_EQ(Told(w), "Update the game to keep playing");
  w.menu.starter->SearchOpponent(0);
  w.menu.starter->PlayMatch(0);
  ExpectNoMatch(w, 300);
}

TEST(PlaySection, WithoutTheRemoteSettingsTheHallsAreClosedAndPlayOffersARetry) {
  MenuWorld w;
  w.SignInWithoutSettings();
  PlaySection& play = *w.menu.play;
  EXPECT_TRUE(play.card->closed->activeSelf());
  EXPECT_EQ(play.playLabel->text(), "CLOSED");
  EXPECT_TRUE(play.retry->node()->activeSelf());
  w.Tap(play.play->node());
  EXPECT_EQ(Told(w), "The game's servers cannot be reached");
  ExpectNoMatch(w, 300);
}

TEST(PlaySection, TheHallListAndTheHallsInformationShowEachHall) {
  MenuWorld w;
  w.SignIn();
  w.data->SetStats(DataManager::statsTrophyRecordKey, 120, false);  // London Club is open
  PlaySection& play = *w.menu.play;

  // The list orders the open halls by fee, the highest first, then the locked ones.
  w.Tap(play.listButton->node());
  w.Seconds(0.4f);
  HallListPopup& list = *w.menu.hallList;
  ASSERT_TRUE(list.isOpen());
  EXPECT_EQ(list.order(), (std::vector<int>{1, 0, 2, 3, 4, 5}));
  EXPECT_EQ(list.rows[0].name->text(), "London Club");
  EXPECT_EQ(list.rows[0].fees->text(), "Entry 100<sprite=0>   Prize 200<sprite=0>");
  EXPECT_TRUE(list.rows[2].lock->activeSelf());
  EXPECT_EQ(list.rows[2].state->text(), "300 <sprite=3>");
  w.Tap(list.rows[0].node);
  w.Seconds(0.4f);
  EXPECT_FALSE(list.isOpen());
  EXPECT_EQ(play.selectedHall(), 1);
  EXPECT_EQ(play.feeLabel->text(), "<sprite=0> 100");

  // The card's info button opens the hall's information, its close button closes both.
  w.Tap(play.card->info->node());
  w.Seconds(0.4f);
  HallInfoPopup& info = *w.menu.hallInfo;
  ASSERT_TRUE(info.isOpen());
  EXPECT_TRUE(w.halls->hallInfo.shown);
  EXPECT_EQ(info.title->text(), "London Club info");
  EXPECT_EQ(info.points->text(), "5 points");
  EXPECT_EQ(info.speed->text(), "Normal");
  EXPECT_EQ(info.prize->text(), "200<sprite=0>");
  EXPECT_EQ(info.win->text(), "+30 <sprite=3> a win");
  // At no trophies a loss takes none: it reads 0, here and on the card.
  EXPECT_EQ(info.loss->text(), "0 <sprite=3> a loss");
  EXPECT_EQ(play.card->trophyLine->text().find("-0"), std::string::npos);
  w.Tap(info.close->node());
  w.Seconds(0.4f);
  EXPECT_FALSE(info.isOpen());
  EXPECT_FALSE(w.halls->hallInfo.shown);
}

TEST(PlaySection, OfflineThePlayButtonStartsAPracticeMatchInTheFirstHall) {
  MenuWorld w(MenuWorld::Options{false});
  PlaySection& play = *w.menu.play;
  EXPECT_EQ(play.feeLabel->text(), "Practice");
  EXPECT_EQ(play.card->title->text(), "Helsinki Garage");
  ASSERT_EQ(play.PressPlay(), PlayAnswer::Started);
  w.Seconds(6.0f);
  EXPECT_TRUE(w.game->AreBothPlayersConnected());
  EXPECT_FALSE(w.menu.menu->node()->activeSelf());
  EXPECT_EQ(w.game->setup().currentHallIndex, 0);
}

TEST(PlaySection, TheFriendButtonOpensThePrivateMatchScreenInTheFirstHall) {
  MenuWorld w;
  w.SignIn();
  PlaySection& play = *w.menu.play;
  play.ShowHall(1);
  w.Frames(2);
  w.Tap(play.friends->node());
  EXPECT_TRUE(w.game->IsPrivateMatch());
  EXPECT_EQ(w.game->GetCurrentHall(), 0);
  EXPECT_TRUE(w.game->screens().waitingScreen->activeSelf());
  EXPECT_FALSE(w.game->IsConnecting());  // nothing is searched for: the player creates or joins
  EXPECT_FALSE(w.game->matchEnd().betsTakenForMatch);
}
