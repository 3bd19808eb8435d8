// Entering and leaving halls behind the curtain, the game-mode rules, and the hall cards.
#include <gtest/gtest.h>

#include "EmitCounter.h"
#include "FlowWorld.h"
#include "common/Log.h"
#include "flow/MapElement.h"
#include "game/GameModeRules.h"
#include "platform/engine/Text.h"

namespace {
// Runs frames until the transition has run its course.
void Finish(FlowWorld& w) {
  // Slightly longer than the one second an entry waits behind the curtain, so the steps after the
  // wait have run too.
  w.Seconds(1.1);
}
}  // namespace

TEST(FlowHalls, EnteringAHallWaitsBehindTheCurtainExceptForAFreeMinigameFromTheMenu) {
  struct Case {
    const char* source;
    const char* destination;
    bool freeMinigame;
    bool curtain;  // the curtain closes and the entry waits 1 s
    bool entryCard;
    bool topBarCashAndCoins;
  } cases[] = {
      {"Menu", "Targets", true, false, true, false},  {"Menu", "Targets", false, true, true, true},
      {"Menu", "BagHunt", false, true, true, true},   {"Play", "Robots", false, true, false, false},
      {"Play", "Tutorial", true, true, false, false},  // free only counts from the menu
  };
  for (const Case& c : cases) {
    // A new world for each row keeps screens, sounds and top bar left by one entry from deciding
    // the next.
    FlowWorld w;
    GameManager& game = *w.game;
    w.Frames(1);
    game.setup().freeMinigame = c.freeMinigame;
    game.screens().menuUi->SetActive(true);
    // While the waiting screen is up the top bar shows nothing but coins, which would upset the
    // counter checks below.
    game.screens().waitingScreen->SetActive(false);
    // Stale text from an earlier match, so that the empty text expected later proves it was
    // cleared.
    game.screens().robotScoreText->text = "12";
    const std::string label =
        std::string(c.source) + ">" + c.destination + "/" + std::to_string(c.freeMinigame);
    LogCapture log;
    game.EnterExitHallTransitions(true, c.source, c.destination);
    EXPECT_EQ(log.lines().at(0), std::string("True ") + c.source + " " + c.destination) << label;
    EXPECT_EQ(w.Curtain(), c.curtain ? 1 : 0) << label;
    // Checked before any frame runs: with the curtain the menu stays up behind it, while a free
    // entry has already hidden it inside the call.
    EXPECT_EQ(game.screens().menuUi->activeSelf(), c.curtain) << label;  // free: entered at once
    if (c.curtain) {
      // Just short of the one second wait, so nothing behind the curtain may have changed yet.
      w.Seconds(0.9);
      EXPECT_TRUE(game.screens().menuUi->activeSelf()) << label;
      EXPECT_EQ(w.Curtain(), 1) << label;
    }
    Finish(w);
    EXPECT_EQ(w.Curtain(), 0) << label;
    EXPECT_FALSE(game.screens().menuUi->activeSelf()) << label;
    // Of the destinations in the table only the tutorial goes without the minigame screen; Robots
    // shows it as well.
    EXPECT_EQ(game.screens().minigameUI->activeSelf(), std::string(c.destination) != "Tutorial")
        << label;
    EXPECT_EQ(game.screens().robotScoreText->text, "") << label;
    EXPECT_FLOAT_EQ(w.audio->ambienceSource->volume, 0.5f) << label;  // in a hall
    EXPECT_EQ(game.screens().minigameResultsScreen->activeSelf(), c.entryCard) << label;
    if (c.entryCard) {
      EXPECT_EQ(game.screens().minigameResultsScreen->GetComponent<Animator>()->GetInteger("State"),
                2)
          << label;
    }
    // Cash and coins are expected only when a minigame that is not free is entered from the menu;
    // the player and trophy counters stay hidden in each row.
    EXPECT_EQ(game.screens().topBarCash->activeSelf(), c.topBarCashAndCoins) << label;
    EXPECT_EQ(game.screens().topBarCoins->activeSelf(), c.topBarCashAndCoins) << label;
    EXPECT_FALSE(game.screens().topBarPlayer->activeSelf() ||
                 game.screens().topBarTrophies->activeSelf())
        << label;
  }
}

TEST(FlowHalls, EnteringDressesTheHallOfItsKind) {
  FlowWorld w;
  w.Frames(1);
  Node* court = w.world->CreateNode("Court");
  w.halls->targetsWorld = w.world->CreateNode("TargetsWorld", court);
  w.halls->bagHuntWorld = w.world->CreateNode("BagHuntWorld", court);
  // Both worlds start hidden, so the one found active afterwards was shown by the transition.
  w.halls->targetsWorld->SetActive(false);
  w.halls->bagHuntWorld->SetActive(false);
  // Counts emissions of targetsReset from here on; entering the hall must fire it exactly once.
  EmitCounter resets(w.halls->targetsReset);
  w.game->EnterExitHallTransitions(true, "Menu", "Targets");
  Finish(w);
  EXPECT_TRUE(w.halls->targetsWorld->activeSelf());
  EXPECT_FALSE(w.halls->bagHuntWorld->activeSelf());
  EXPECT_EQ(resets.count, 1);
}

TEST(FlowHalls, PlayEntersTheMatchControllerWithTheCameraAndLeavingReturnsToTheMenu) {
  // The match controller exists only with this option, and w.score is used below to see what the
  // entry handed to it.
  FlowWorld::Options options;
  options.withMatch = true;
  FlowWorld w(options);
  GameManager& game = *w.game;
  w.Frames(1);
  game.screens().menuUi->SetActive(true);
  Animator* camera = game.screens().cameraAnimator;
  ASSERT_NE(camera, nullptr);
  game.EnterExitHallTransitions(true, "Play", "Robots");
  Finish(w);
  EXPECT_EQ(w.score->Setup().currentGameMode, "Robots");
  EXPECT_TRUE(w.score->IsGameOn());
  EXPECT_FALSE(w.score->Setup().playingOnline);
  EXPECT_EQ(game.CurrentGameMode(), "Robots");
  // The frame rate is raised to 60 for play and must be back at 40 once the menu returns.
  EXPECT_EQ(w.world->app().targetFrameRate, 60);
  EXPECT_EQ(camera->currentClip(), "CameraEnterHall");
  for (Node* counter : {game.screens().topBarCash, game.screens().topBarPlayer,
                        game.screens().topBarCoins, game.screens().topBarTrophies})
    EXPECT_FALSE(counter->activeSelf());

  // Leaving a minigame (empty source): the camera leaves at once, the rest a second later.
  game.screens().tutorialUI->SetActive(true);
  // Raised by hand, like the tutorial screen before it, so that leaving has something to hide.
  game.screens().minigameResultsScreen->SetActive(true);
  game.EnterExitHallTransitions(false, "", "Robots");
  // No frame has run since the call, so the camera's exit clip was started by the call itself and
  // not after the wait.
  EXPECT_EQ(camera->currentClip(), "CameraExitHall");
  EXPECT_EQ(w.Curtain(), 1);
  w.Seconds(0.9);
  EXPECT_TRUE(game.screens().minigameUI->activeSelf());
  Finish(w);
  EXPECT_EQ(w.Curtain(), 0);
  EXPECT_TRUE(game.screens().menuUi->activeSelf());
  for (Node* hidden :
       {game.screens().minigameUI, game.screens().tutorialUI, game.screens().minigameResultsScreen,
        game.screens().ingameUi, game.screens().hallWorld})
    EXPECT_FALSE(hidden->activeSelf()) << hidden->name();
  EXPECT_EQ(w.world->app().targetFrameRate, 40);
  EXPECT_FLOAT_EQ(w.audio->ambienceSource->volume, 0.0f);
  EXPECT_TRUE(game.screens().topBarCoins->activeSelf() &&
              game.screens().topBarTrophies->activeSelf());
}

TEST(FlowHalls, AStartedTransitionReplacesTheRunningOne) {
  FlowWorld w;
  w.Frames(1);
  w.game->EnterExitHallTransitions(true, "Menu", "Targets");
  // Half way through the entry's wait. Finish then runs to 1.6 s after the entry began, so if it
  // were still alive it would have opened the minigame screen by the time of the checks.
  w.Seconds(0.5);
  w.game->EnterExitHallTransitions(false, "", "Targets");
  Finish(w);
  // Only the leaving one ran to its end: the menu is up, no minigame screen.
  EXPECT_TRUE(w.game->screens().menuUi->activeSelf());
  EXPECT_FALSE(w.game->screens().minigameUI->activeSelf());
  EXPECT_FALSE(w.game->screens().minigameResultsScreen->activeSelf());
  EXPECT_EQ(w.Curtain(), 0);
}

// Each of the four flags follows one split: Targets and BagHunt play without a table, and the
// other modes, even a name the rules do not know such as Anything, get the table rules.
TEST(FlowHalls, GameModesSetTheTableRules) {
  struct Case {
    const char* mode;
    bool tableRules;
  } cases[] = {{"Targets", false}, {"BagHunt", false}, {"Normal", true},  {"Tournament", true},
               {"Robots", true},   {"Tutorial", true}, {"Anything", true}};
  for (const Case& c : cases) {
    const GameModeRules rules = GameModeRules::ForMode(c.mode);
    for (bool flag : {rules.fixToTable, rules.allowServes, rules.allowSpecialShot, rules.hasTable})
      EXPECT_EQ(flag, c.tableRules) << c.mode;
  }
}

namespace {
// Three hall cards of the normal list (halls 0..2 open at 0, 100 and 400 trophies) and the
// player's trophy record.
struct CardsWorld {
  // A first frame runs before the halls and the record are replaced, and another after the cards
  // are built, so each test starts with both settled.
  explicit CardsWorld(int record) {
    w.Frames(1);
    HallManager::Hall hall;
    w.halls->halls.clear();
    for (int req : {0, 100, 400}) {
      hall.unlockReq = req;
      w.halls->halls.push_back(hall);
    }
    w.data->SetStats(DataManager::statsTrophyRecordKey, record, false);
    for (int i = 0; i < 3; ++i) {
      // The parent is the content holder of the normal list, which is what makes these cards of
      // that list.
      Node* node = w.world->CreateNode("Card" + std::to_string(i),
                                       w.game->screens().normalPlayListContentHolder);
      MapElement* card = node->AddComponent<MapElement>();
      card->ticketAnimator = node->AddComponent<Animator>();
      card->newTag = w.world->CreateNode("NewTag", node);
      card->ticketGuideHand = w.world->CreateNode("GuideHand", node);
      // Called after the animator, tag and guide hand are assigned, with the card's position as
      // its hall index.
      card->OnBuild(i);
      cards.push_back(card);
    }
    w.Frames(1);
  }
  // State 1 marks the selected ticket and 0 an unselected one.
  int Ticket(int i) const {
    return cards[static_cast<size_t>(i)]->ticketAnimator->GetInteger("State");
  }
  FlowWorld w;
  // Plain pointers to components on nodes of w, valid only as long as w lives.
  std::vector<MapElement*> cards;
};
}  // namespace

TEST(FlowHalls, SelectingAnOpenHallMakesItCurrentAndOnlyItsTicketSelected) {
  // A record of 150 opens the halls at 0 and 100 but not the one at 400.
  CardsWorld c(150);
  // Marks hall 1 as new, together with the tag shown on its card, so that selecting it has both
  // marks to clear.
  c.w.notiBalls->AddOrRemoveNotificationBalls(true, "Hall", 1);
  c.cards[1]->newTag->SetActive(true);
  c.cards[0]->SelectMap();
  EXPECT_EQ(c.w.game->setup().currentHallIndex, 0);
  EXPECT_EQ(c.Ticket(0), 1);
  c.cards[1]->SelectMap();
  EXPECT_EQ(c.w.game->setup().currentHallIndex, 1);
  // Selecting the second card must also reset the first, which it can do only by reaching the
  // other cards of the list.
  EXPECT_EQ(c.Ticket(0), 0);
  EXPECT_EQ(c.Ticket(1), 1);
  EXPECT_FALSE(c.cards[1]->ticketGuideHand->activeSelf());
  EXPECT_FALSE(c.cards[1]->newTag->activeSelf());
  EXPECT_FALSE(c.w.notiBalls->IsItemNew("Hall", 1));
}

TEST(FlowHalls, SelectingALockedHallNamesItsRequirementAndKeepsTheCurrentHall) {
  CardsWorld c(150);
  // An open hall is chosen first so that the current index becomes 1; were it still 0, a kept hall
  // could not be told from the default.
  c.cards[1]->SelectMap();
  c.cards[2]->SelectMap();
  EXPECT_EQ(c.w.PopUpText(), "Unlocked at 400<sprite=3>");
  EXPECT_EQ(c.w.game->setup().currentHallIndex, 1);
  EXPECT_EQ(c.Ticket(2), 0);
  EXPECT_TRUE(c.w.game->screens().popUpHolder->activeSelf());
}

TEST(FlowHalls, CardsOfOtherModesAndTheirButtons) {
  // With a record of 0 the third card's hall, at 400, would be locked in the normal list, yet each
  // mode below must go through.
  CardsWorld c(0);
  struct Case {
    const char* mode;
    const char* call;
  } cases[] = {{"Targets", "MoveToMinigame:Targets"},
               {"BagHunt", "MoveToMinigame:BagHunt"},
               {"Robot", "MoveToMinigame:Robots"},
               {"Tournament", "OpenCloseTournamentScreen"}};
  for (const Case& k : cases) {
    c.w.recorded.calls.clear();
    // The mode is changed after the card was built, so SelectMap has to read it at the time of the
    // press. A card says Robot where the call it makes says Robots.
    c.cards[2]->gameMode = k.mode;
    c.cards[2]->SelectMap();
    EXPECT_EQ(c.w.recorded.calls, std::vector<std::string>{k.call}) << k.mode;
  }
  EXPECT_EQ(c.w.PopUpText(), "");  // no lock check outside the normal list
  {
    LogCapture log;  // no room client here: the search stops at once
    c.cards[1]->PlayMap();
    EXPECT_TRUE(log.Contains("Find opponent"));
  }
  c.cards[2]->PressInfo();
  EXPECT_TRUE(c.w.halls->hallInfo.shown);
  EXPECT_EQ(c.w.halls->hallInfo.hallIndex, 2);
  // Set by hand to the selected state, since no card of the normal list was selected in this test.
  c.cards[0]->ticketAnimator->SetInteger("State", 1);
  c.cards[0]->UnselectMap();
  EXPECT_EQ(c.Ticket(0), 0);
}
