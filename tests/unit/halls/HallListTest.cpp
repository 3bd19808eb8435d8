/*
 * Checks the list of halls and the texts around it: which halls are shown, dimmed or locked, their
 * order, the hints and extra entries, and the trophy, hall info and waiting screens. Each test
 * first sets requirements, record, fees or statistics through HallsWorld, then runs an update, and
 * last compares the view data it produced. Where list nodes are given, the same result is checked
 * on them as well. Views and elements are indexed by hall number, while the place on screen is
 * kept separately.
 */
#include <gtest/gtest.h>

#include "EmitCounter.h"
#include "HallsWorld.h"
#include "economy/NotiBalls.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"

TEST(HallListTest, FeesDecideWhichHallsShowDimmedOrNotAtAll) {
  HallsWorld w;
  w.SetHalls({0, 0, 0, 0, 500});
  w.SetRecord(100);
  w.SetFees({-1, 0, 100, 50});  // shorter than the table: hall 4 has no fee
  // Attached before the first redraw, so that no layout signal can be missed by the count at the
  // end.
  EmitCounter layouts(w.halls.playlistLayoutChanged);
  // A list with one element: it is copied once per hall.
  Node* list = w.game.world->CreateNode("PlayList");
  // The element gets its picture and children before the update runs, so that the copies made from
  // it have them too.
  Node* element = w.game.world->CreateNode("HallElement", list);
  element->AddComponent<Sprite>("hallSlot");
  w.game.world->CreateNode("OfflineMark", element);
  w.game.world->CreateNode("UnlockedView", element);
  w.halls.playlistContent = list;
  w.halls.UpdatePlaylistVisuals();
  // The loop below indexes both lists by hall, so a wrong size has to stop the test here.
  ASSERT_EQ(w.halls.hallElements.size(), 5u);
  ASSERT_EQ(w.halls.hallViews.size(), 5u);

  struct Case {
    int hall;
    bool shown;
    bool interactive;
    float opacity;
    bool offline;
    bool unlockedView;
    bool lockedView;
  };
  // Hall 4 asks for 500 and the record is only 100, yet it does not show as locked: without a fee
  // it is offline, and that takes precedence over both the locked and the unlocked view.
  for (Case c : {Case{0, false, false, 0.2f, true, false, false},  // fee -1: missing
                 Case{1, true, false, 0.2f, true, false, false},   // fee 0: dimmed, offline
                 Case{2, true, true, 1.0f, false, true, false},
                 Case{3, true, true, 1.0f, false, true, false},
                 Case{4, true, false, 0.2f, true, false, false}}) {  // past the fee list
    const HallManager::HallView& v = w.halls.hallViews[static_cast<size_t>(c.hall)];
    EXPECT_EQ(v.shown, c.shown) << c.hall;
    EXPECT_EQ(v.interactive, c.interactive) << c.hall;
    EXPECT_FLOAT_EQ(v.opacity, c.opacity) << c.hall;
    EXPECT_EQ(v.offline, c.offline) << c.hall;
    EXPECT_EQ(v.unlockedView, c.unlockedView) << c.hall;
    EXPECT_EQ(v.lockedView, c.lockedView) << c.hall;
    Node* e = w.halls.hallElements[static_cast<size_t>(c.hall)];
    EXPECT_EQ(e->activeSelf(), c.shown) << c.hall;
    EXPECT_EQ(e->Find("OfflineMark")->activeSelf(), c.offline) << c.hall;
    EXPECT_FLOAT_EQ(e->GetComponent<Sprite>()->color.a, c.opacity) << c.hall;
  }
  // The prize is twice the fee, here 2 x 100, followed by the coin symbol.
  EXPECT_EQ(w.halls.hallViews[2].prizeText, "200<sprite=0>");
  EXPECT_EQ(w.halls.hallViews[2].logo, w.halls.GetHallLogo(2));
  EXPECT_TRUE(w.halls.privateMatchButtonShown);

  // Without remote settings every fee is 0: all offline, no private match, the notice shows.
  w.SetFees({});
  w.halls.EnableOnlineHalls(false);
  EXPECT_TRUE(w.halls.hallsDisabledNoticeShown);
  EXPECT_FALSE(w.halls.privateMatchButtonShown);
  for (const HallManager::HallView& v : w.halls.hallViews) {
    EXPECT_TRUE(v.offline);
    EXPECT_FALSE(v.interactive);
  }
  // No frame has run yet, so the redraws have only asked for a layout and the signal is still to
  // come.
  EXPECT_EQ(layouts.count, 0);
  w.game.Frames(1);
  EXPECT_EQ(layouts.count, 1);  // two redraws in one frame: one layout at its end
}

TEST(HallListTest, OpenHallsComeFirstByHighestFeeThenLockedHallsInHallOrder) {
  HallsWorld w;
  w.SetHalls({0, 0, 1000, 0, 2000, 1500});
  w.SetRecord(150);
  w.SetFees({100, 250, 500, 0, 50, 5000});
  // With a record of 150, halls 0, 1 and 3 are open and sort by their fees 250, 100 and 0 into 1,
  // 0, 3. Halls 2, 4 and 5 are locked and keep their hall order, so the fee of 5000 does not move
  // hall 5 forward.
  EXPECT_EQ(w.halls.HallOrder(150), (std::vector<int>{1, 0, 3, 2, 4, 5}));
  // Reaching hall 2's requirement puts it first.
  EXPECT_EQ(w.halls.HallOrder(1000), (std::vector<int>{2, 1, 0, 3, 4, 5}));

  Node* list = w.game.world->CreateNode("PlayList");
  w.game.world->CreateNode("HallElement", list);
  w.halls.playlistContent = list;
  w.halls.UpdatePlaylistVisuals();
  EXPECT_EQ(w.halls.playlistOrder, (std::vector<int>{1, 0, 3, 2, 4, 5}));
  // Only the position among the siblings changes. Element 1 is still hall 1, although it now
  // stands first.
  EXPECT_EQ(w.halls.hallElements[1]->SiblingIndex(), 0);
  EXPECT_EQ(w.halls.hallElements[0]->SiblingIndex(), 1);
  EXPECT_EQ(w.halls.hallElements[5]->SiblingIndex(), 5);
  // A locked hall with a fee shows its locked view and can still be pressed.
  EXPECT_TRUE(w.halls.hallViews[2].lockedView && w.halls.hallViews[2].interactive);
  EXPECT_EQ(w.halls.hallViews[4].lockedView, true);
}

TEST(HallListTest, GuideHandsMinigameEntryAndPrivateOfferFollowTheGamesPlayed) {
  struct Case {
    int gamesPlayed;
    int privateMatches;
    bool guideHands;
    bool targets;
    bool privateOffer;
  };
  // The guide hands are there before the first game and gone after two. The private match offer is
  // there at three games, unless one has already been played, and the targets entry is there at
  // seven.
  for (Case c : {Case{0, 0, true, false, false}, Case{2, 0, false, false, false},
                 Case{3, 0, false, false, true}, Case{3, 1, false, false, false},
                 Case{7, 0, false, true, true}}) {
    HallsWorld w;
    w.SetHalls({0, 0});
    w.SetFees({100, 100});
    w.game.data->SetStats(DataManager::statsTotalGamesKey, c.gamesPlayed, false);
    w.game.data->SetStats(DataManager::statsTotalPrivateMatches, c.privateMatches, false);
    // Marks hall 1, the second one, as newly reached. This comes before the update, which turns
    // the mark into the new tag checked at the end.
    w.game.notiBalls->AddOrRemoveNotificationBalls(true, "Hall", 1);
    w.halls.UpdatePlaylistVisuals();
    const auto& first = w.halls.hallViews[0];
    EXPECT_EQ(first.ticketGuideHand, c.guideHands) << c.gamesPlayed;
    EXPECT_EQ(first.playGuideHand, c.guideHands) << c.gamesPlayed;
    EXPECT_EQ(w.halls.targetsEntryShown, c.targets) << c.gamesPlayed;
    EXPECT_EQ(w.halls.privateMatchOfferShown, c.privateOffer) << c.gamesPlayed;
    EXPECT_FALSE(w.halls.bagHuntEntryShown);
    EXPECT_TRUE(w.halls.practiceEntryShown);
    // A newly reached hall carries the new tag and the ticket hand.
    EXPECT_TRUE(w.halls.hallViews[1].newTag);
    EXPECT_TRUE(w.halls.hallViews[1].ticketGuideHand);
    EXPECT_FALSE(first.newTag);
  }
}

TEST(HallListTest, TrophyInfoShowsLossWinAndTotalAgainstTheLimit) {
  struct Case {
    int32_t trophies;
    int32_t limit;
    const char* loss;
    const char* win;
    bool maxed;
    const char* total;
    float bar;
  };
  // A win or loss is cut to what is possible: at 380 of 400 only 20 can still be won, and with 10
  // trophies only 10 can be lost. Above the limit, 500 is shown as 400/400 with a full bar. The
  // bar is the total divided by the limit, so 380 / 400 gives 0.95.
  for (Case c : {Case{380, 400, "-30", "+20", false, "380/400", 0.95f},
                 Case{500, 400, "-30", "0", true, "400/400", 1.0f},
                 Case{10, 400, "-10", "+30", false, "10/400", 0.025f},
                 Case{250, 0, "-30", "0", true, "250", 0.0f}}) {  // limit 0: only the total
    HallsWorld w;
    w.ranks.ranks = {{"Only", Color::White(), 0, "", 0, 0}};
    w.SetHalls({0});
    w.halls.halls[0].trophyLimit = c.limit;
    w.SetTrophies(c.trophies);
    // Bind receives only the parent, so the children have to exist under these names before it is
    // called.
    Node* holder = w.game.world->CreateNode("Info");
    for (const char* name : {"TrophyLoss", "TrophyWin", "TrophyTotal"})
      w.game.world->CreateNode(name, holder)->AddComponent<Text>();
    Node* bar = w.game.world->CreateNode("TrophyBar", holder);
    TrophyInfo info;
    info.Bind(holder);
    info.UpdateVisuals(0);
    EXPECT_EQ(info.lossText->text, c.loss) << c.trophies;
    EXPECT_EQ(info.winText->text, c.win) << c.trophies;
    EXPECT_EQ(info.winText->color, c.maxed ? info.maxedColor : info.winColor) << c.trophies;
    EXPECT_EQ(info.totalText->text, c.total) << c.trophies;
    // The bar's fill is its horizontal scale, from 0 to 1.
    EXPECT_FLOAT_EQ(bar->localScale.x, c.bar) << c.trophies;
  }
}

TEST(HallListTest, HallInfoAndWaitingScreenTexts) {
  HallsWorld w;
  w.SetHalls({0, 0, 0});
  w.halls.halls[1].ballSpeed = 1;
  w.halls.halls[2].ballSpeed = 2;
  // Covers two of the three halls, so hall 2 has no fee and its prize below is 0.
  w.SetFees({100, 250});
  const char* speeds[] = {"Starter", "Normal", "Starter"};
  const char* prizes[] = {"200<sprite=0>", "500<sprite=0>", "0<sprite=0>"};
  for (int hall = 0; hall < 3; ++hall) {
    w.halls.OpenHallInfo(hall);
    EXPECT_TRUE(w.halls.hallInfo.shown);
    EXPECT_EQ(w.halls.hallInfo.titleText, "Hall" + std::to_string(hall) + " info");
    EXPECT_EQ(w.halls.hallInfo.pointLimitText, "5 points");
    EXPECT_EQ(w.halls.hallInfo.ballSpeedText, speeds[hall]);
    EXPECT_EQ(w.halls.hallInfo.prizeText, prizes[hall]);
  }
  w.halls.CloseHallInfo();
  EXPECT_FALSE(w.halls.hallInfo.shown);

  // The globe follows the city word in the location picture; a later word of the table wins.
  struct Globe {
    const char* picture;
    bool found;
    Vec2 map;
    Vec2 marker;
  };
  // The city word may stand anywhere in the picture name, as in "NewYork_text". Berlin is not in
  // the table, so both positions stay at zero.
  for (Globe g : {Globe{"hallLocationHelsinki", true, {248.9f, -8.0f}, {-151.1f, 40.1f}},
                  Globe{"NewYork_text", true, {-89.2f, -8.0f}, {73.3f, 24.9f}},
                  Globe{"hallLocationTokyo", true, {57.3f, -16.2f}, {-34.0f, 23.8f}},
                  Globe{"ParisLondon", true, {273.6f, -8.0f}, {-186.0f, 37.1f}},
                  Globe{"IstanbulSydney", true, {232.3f, -8.0f}, {-150.4f, 23.7f}},
                  Globe{"hallLocationBerlin", false, {}, {}}}) {
    w.halls.hallLocationTextSprites = {g.picture};
    // Cleared for each picture; otherwise the Berlin case would still hold the positions of the
    // one before it.
    w.halls.waitingScreen = {};
    w.halls.UpdateWaitingScreen(0, false);
    EXPECT_EQ(w.halls.waitingScreen.locationText, g.picture);
    EXPECT_EQ(w.halls.waitingScreen.globeMapPosition.x, g.map.x) << g.picture;
    EXPECT_EQ(w.halls.waitingScreen.globeMapPosition.y, g.map.y) << g.picture;
    EXPECT_EQ(w.halls.waitingScreen.markerPosition.x, g.marker.x) << g.picture;
    EXPECT_EQ(w.halls.waitingScreen.markerPosition.y, g.marker.y) << g.picture;
    // Null outputs are accepted when a caller only wants to know whether the city is known.
    EXPECT_EQ(HallManager::GlobePlacement(g.picture, nullptr, nullptr), g.found);
  }
  w.halls.mapOverlayShadowColors = {Color::Black(), Color::FromBytes(1, 2, 3)};
  // Hall 1 picks the second shadow colour, which differs from the black of the first, so a wrong
  // index would show.
  w.halls.UpdateWaitingScreen(1, true);
  EXPECT_EQ(w.halls.waitingScreen.shadowColor, Color::FromBytes(1, 2, 3));
  EXPECT_EQ(w.halls.waitingScreen.logo, w.halls.GetHallLogo(1));
  // A logo asked past the list is the first hall's.
  EXPECT_EQ(w.halls.GetHallLogo(99), w.halls.hallLogos.front());
}
