// The menu badges, recomputed from the timers, the new-item counters and the upgrades.
#include <gtest/gtest.h>

#include "ItemsWorld.h"

// The tests prepare the state behind the badges (notification entries, bag statuses, timer amounts
// or spare items), call UpdateNotificationBalls and read what each ball shows. The call has to
// follow every change of state or section, since the balls are compared after that redraw. One
// NotiBalls object goes through several redraws in a test, so the later steps also check that a
// ball shown earlier is hidden or lowered again.
TEST(BadgesTest, TabBadgesHideOnTheirOwnSectionWhileTheItemBadgesStay) {
  ItemsWorld w;
  NotiBalls& badges = *w.game.notiBalls;
  badges.AddOrRemoveNotificationBalls(true, "Racket", 1);
  badges.AddOrRemoveNotificationBalls(true, "Skin", 2);
  badges.AddOrRemoveNotificationBalls(true, "Hall", 1);
  badges.AddOrRemoveNotificationBalls(true, "Chat", 3);
  w.game.bags->SetBagInfo(0, "Status", DataValue("Ready"));
  w.game.bags->SetBagInfo(2, "Status", DataValue("Pending"));
  w.game.bags->SetBagInfo(3, "Status", DataValue("Progress"));  // opening: not waiting

  badges.menuSection = 0;
  badges.UpdateNotificationBalls();  // the menu's redraw
  EXPECT_FALSE(badges.storeTabBall.shown);
  // One racket and one skin make 2. The ball counts entries and does not add up their ids, which
  // would give 3.
  EXPECT_EQ(badges.itemsTabBall.amount, 2);
  EXPECT_TRUE(badges.racketsBall.shown);
  EXPECT_FALSE(badges.specialsBall.shown);
  EXPECT_EQ(badges.playTabBall.amount, 1);
  EXPECT_EQ(badges.playTabBagsBall.amount, 2);
  EXPECT_EQ(badges.playTabBagsBall.rotation, -5.0f);
  EXPECT_EQ(badges.profileBall.amount, 1);
  EXPECT_EQ(badges.profileBall.rotation, 5.0f);

  badges.menuSection = 1;
  badges.UpdateNotificationBalls();
  EXPECT_FALSE(badges.itemsTabBall.shown);
  EXPECT_FALSE(badges.itemsTabUpgradesBall.shown);
  EXPECT_EQ(badges.racketsBall.amount, 1);
  EXPECT_EQ(badges.skinsBall.amount, 1);

  badges.menuSection = 2;
  // The open chat page hides the chat ball, but the Chat entry itself is not removed, so the
  // profile ball stays.
  badges.profileChatPageShown = true;
  badges.UpdateNotificationBalls();
  EXPECT_FALSE(badges.playTabBall.shown);
  EXPECT_FALSE(badges.playTabBagsBall.shown);
  EXPECT_FALSE(badges.chatsBall.shown);
  EXPECT_TRUE(badges.profileBall.shown);
  // The menu is still in section 2, where the items tab ball may show, so its hiding below comes
  // from the removed entries and not from the section.
  badges.AddOrRemoveNotificationBalls(false, "Racket", 1);
  badges.AddOrRemoveNotificationBalls(false, "Skin", 2);
  badges.UpdateNotificationBalls();
  EXPECT_FALSE(badges.itemsTabBall.shown);
}

TEST(BadgesTest, StoreAndSpinnerBadgesCountTheTimedRewardsOfTheShownSections) {
  ItemsWorld w;
  NotiBalls& badges = *w.game.notiBalls;
  w.game.timers->SetMiscTimerInfo("FreeBag", "Amount", 1);
  w.game.timers->SetMiscTimerInfo("ClubBag", "Amount", 1);
  w.game.timers->SetMiscTimerInfo("FreeSpinner", "Amount", 2);
  struct Case {
    bool bags, spinner;
    int store, spinnerBall;
  };
  // The amounts are 1 + 1 + 2 = 4. Without the spinner section its 2 drop out and 2 remain;
  // without the bag section the total is 3, so just one of the two bag amounts depends on that
  // flag.
  const Case cases[] = {{true, true, 4, 2}, {false, true, 3, 2}, {true, false, 2, 0}};
  for (const Case& c : cases) {
    badges.storeBagSectionShown = c.bags;
    badges.storeSpinnerSectionShown = c.spinner;
    badges.UpdateNotificationBalls();
    EXPECT_EQ(badges.storeTabBall.amount, c.store) << c.bags << c.spinner;
    EXPECT_EQ(badges.spinnerBall.amount, c.spinnerBall) << c.bags << c.spinner;
  }
}

TEST(BadgesTest, UpgradeBadgesCountTheUpgradesAvailablePerType) {
  ItemsWorld w;
  NotiBalls& badges = *w.game.notiBalls;
  w.items.ObtainItem("Racket", 1, 3, false);  // spare copies: two upgrades
  w.items.ObtainItem("Shoe", 0, 2, false);
  // The last check of the test relies on these two racket upgrades, so the test stops here if the
  // items give another number.
  ASSERT_EQ(w.items.GetAvailableUpgradesCountWithType("Racket"), 2);
  badges.menuSection = 0;
  badges.UpdateNotificationBalls();
  EXPECT_EQ(badges.racketUpgradesBall.rotation, -5.0f);
  int sum = 0;
  // The type names are the items' own and differ from the ball names in places: "Move" belongs to
  // the specials ball.
  const std::pair<const char*, NotificationBall*> types[] = {
      {"Racket", &badges.racketUpgradesBall},
      {"Move", &badges.specialUpgradesBall},
      {"Skin", &badges.skinUpgradesBall},
      {"Training", &badges.trainingUpgradesBall},
      {"Shoe", &badges.shoeUpgradesBall}};
  for (const auto& [type, ball] : types) {
    const int count = w.items.GetAvailableUpgradesCountWithType(type);
    sum += count;
    EXPECT_EQ(ball->amount, count) << type;
    EXPECT_EQ(ball->shown, count > 0) << type;
  }
  // Rackets alone give 2. A larger sum proves that another type contributes, so the tab total
  // below is tested as a real sum.
  EXPECT_GT(sum, 2);
  EXPECT_EQ(badges.itemsTabUpgradesBall.amount, sum);
  badges.menuSection = 1;
  badges.UpdateNotificationBalls();
  EXPECT_FALSE(badges.itemsTabUpgradesBall.shown);
  EXPECT_EQ(badges.racketUpgradesBall.amount, 2);
}
