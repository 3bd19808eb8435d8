// The flow controller's screens: pop-up messages and tool-tips on their timers, the top bar,
// status texts, the confirmations, the return to the menu, app focus and touches over controls.
#include <gtest/gtest.h>

#include "FlowWorld.h"
#include "common/Log.h"
#include "flow/InterfaceControl.h"
#include "platform/engine/Text.h"

namespace {
// Follows the fixed shape of the tool-tip: its first child is the box that gets placed, and the
// text sits on the second child of that box's second child. Reordering those nodes breaks this
// path. The reference points into the Text component, so it shows later changes as well.
const std::string& ToolTipText(const GameManager& game) {
  return game.screens()
      .toolTip->children()[0]
      ->children()[1]
      ->children()[1]
      ->GetComponent<Text>()
      ->text;
}
// Never finishes by itself, so when such a sequence is no longer running, something must have
// stopped it.
Sequence Forever() {
  while (true) co_await NextFrame();
}
}  // namespace

TEST(FlowScreens, APopUpStaysTwoAndAHalfSecondsAfterTheLatestMessage) {
  FlowWorld w;
  GameManager& game = *w.game;
  Animator* show = game.screens().popUpHolder->GetComponent<Animator>();
  game.ShowPopUpMessage("Servers are full!");
  EXPECT_TRUE(game.screens().popUpHolder->activeSelf());
  EXPECT_EQ(w.PopUpText(), "Servers are full!");
  // Read before any frame runs, because a frame empties the queue of one-shots.
  ASSERT_FALSE(w.audio->mainSource->pendingOneShots.empty());
  EXPECT_EQ(w.audio->mainSource->pendingOneShots.back().clip, "popUp");
  EXPECT_FLOAT_EQ(w.audio->mainSource->pendingOneShots.back().volume, 1.0f);
  EXPECT_EQ(show->history(), std::vector<std::string>{"play:PopUpShow"});

  // A second message 2 s later replaces the first at once and stays 2.5 s from its own start.
  w.Seconds(2.0);
  EXPECT_TRUE(game.screens().popUpHolder->activeSelf());
  game.ShowPopUpMessage("No connection");
  EXPECT_EQ(w.PopUpText(), "No connection");
  EXPECT_EQ(show->history().size(), 2u);  // the show animation restarted
  w.Seconds(1.0);                         // 3 s after the first message
  EXPECT_TRUE(game.screens().popUpHolder->activeSelf());
  // Now 2.4 s after the second message, just inside its 2.5 s; the next 0.2 s take it past the
  // end.
  w.Seconds(1.4);
  EXPECT_TRUE(game.screens().popUpHolder->activeSelf());
  w.Seconds(0.2);
  EXPECT_FALSE(game.screens().popUpHolder->activeSelf());
  EXPECT_EQ(std::count(w.Sounds().begin(), w.Sounds().end(), "popUp"), 2);

  // An empty message shows nothing and leaves a shown one as it is.
  game.ShowPopUpMessage("Win games to find more balls!");
  w.Seconds(1.0);
  game.ShowPopUpMessage("");
  EXPECT_EQ(w.PopUpText(), "Win games to find more balls!");
  // That makes 2.6 s since the real message but only 1.6 s since the empty one, so a restarted
  // timer would still be showing it.
  w.Seconds(1.6);
  EXPECT_FALSE(game.screens().popUpHolder->activeSelf());  // the empty one restarted no timer
}

TEST(FlowScreens, AToolTipIsPlacedAboveThePointAndAnyNewPressDismissesIt) {
  FlowWorld w;
  GameManager& game = *w.game;
  const Screen& screen = w.world->screen();
  game.ShowToolTip("Strength: shot speed", {270.0f, 480.0f});
  ASSERT_TRUE(game.screens().toolTip->activeSelf());
  EXPECT_EQ(ToolTipText(game), "Strength: shot speed");
  Vec2 at = game.screens().toolTip->children()[0]->WorldPosition();
  // The box belongs 25 pixels above the touched point, 480 + 25 = 505, and the call takes pixels
  // while nodes are placed in layout units.
  Vec2 want = screen.PixelToLayout({270.0f, 505.0f});
  EXPECT_NEAR(at.x, want.x, 1e-3f);
  EXPECT_NEAR(at.y, want.y, 1e-3f);
  // An empty text is ignored as with pop-ups, so the earlier text has to remain.
  game.ShowToolTip("", {0.0f, 0.0f});
  EXPECT_EQ(ToolTipText(game), "Strength: shot speed");

  // Hidden 2.5 s after the latest call.
  w.Seconds(2.0);
  game.ShowToolTip("Reach", {100.0f, 100.0f});
  // 4 s after the first tool-tip but 2 s after the second, so the tip is still up only if the
  // second call restarted the time.
  w.Seconds(2.0);
  EXPECT_TRUE(game.screens().toolTip->activeSelf());
  w.Seconds(0.6);
  EXPECT_FALSE(game.screens().toolTip->activeSelf());

  // A press anywhere hides it at once, and the old timer cannot hide a later one early.
  game.ShowToolTip("Curve", {100.0f, 100.0f});
  w.Seconds(1.0);
  // The press is far from the tool-tip and on no control; it is queued here and handled in the
  // next frame.
  w.world->input().PushPointer(0, PointerAction::Down, {10.0f, 10.0f});
  w.Frames(1);
  EXPECT_FALSE(game.screens().toolTip->activeSelf());
  // The pointer is released before the next tool-tip is shown, so that one does not start under a
  // held finger.
  w.world->input().PushPointer(0, PointerAction::Up, {10.0f, 10.0f});
  w.Frames(1);
  game.ShowToolTip("Agility", {100.0f, 100.0f});
  // More than 3 s have now passed since Curve was shown, so its 2.5 s timer would have hidden
  // Agility had it not been cancelled.
  w.Seconds(2.0);
  EXPECT_TRUE(game.screens().toolTip->activeSelf());
}

TEST(FlowScreens, TheTopBarFollowsRequestsButTheWaitingScreenKeepsOnlyTheCoins) {
  struct Case {
    bool waiting;
    // A request of 1 shows a counter, 2 leaves it as it was, and any other value hides it, as the
    // row with 3, -1 and 0.5 checks. On the waiting screen the coins still follow their request,
    // while the other three are hidden even on 2.
    float request[4];  // cash, player, coins, trophies
    bool before[4];
    bool after[4];
  } cases[] = {
      {false, {1, 1, 1, 1}, {false, false, false, false}, {true, true, true, true}},
      {false, {0, 1, 0, 1}, {true, true, true, true}, {false, true, false, true}},
      {false, {2, 2, 2, 2}, {true, false, true, false}, {true, false, true, false}},
      {false, {2, 0, 1, 2}, {false, true, false, true}, {false, false, true, true}},
      {false, {3, -1, 1, 0.5f}, {true, true, false, true}, {false, false, true, false}},
      {true, {1, 1, 1, 1}, {false, false, false, false}, {false, false, true, false}},
      {true, {2, 2, 2, 2}, {true, true, true, true}, {false, false, true, false}},
      {true, {1, 1, 0, 1}, {true, true, true, true}, {false, false, false, false}},
  };
  FlowWorld w;
  GameManager& game = *w.game;
  Node* counters[] = {game.screens().topBarCash, game.screens().topBarPlayer,
                      game.screens().topBarCoins, game.screens().topBarTrophies};
  int row = 0;
  for (const Case& c : cases) {
    // The rows share one world, so the waiting screen and all four counters are set afresh before
    // each request.
    game.screens().waitingScreen->SetActive(c.waiting);
    for (int i = 0; i < 4; ++i) counters[i]->SetActive(c.before[i]);
    game.HandleTopBar(c.request[0], c.request[1], c.request[2], c.request[3]);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(counters[i]->activeSelf(), c.after[i]) << "row " << row << " counter " << i;
    ++row;
  }
}

TEST(FlowScreens, StatusTextsAndConfirmationScreens) {
  FlowWorld w;
  GameManager& game = *w.game;
  // A second text joins the list so that the update has to reach each entry and not just the
  // first.
  game.screens().statusTexts.push_back(
      w.world->CreateNode("Second", &w.world->uiRoot())->AddComponent<Text>());
  game.UpdateStatusTexts("Searching for opponent...");
  for (Text* text : game.screens().statusTexts) EXPECT_EQ(text->text, "Searching for opponent...");

  // Pairs a flow operation with the screen it should change, both as member pointers. The order
  // matters: each closing step follows its opening step and so starts from a shown screen.
  struct Step {
    void (GameManager::*operation)();
    Node* FlowScreens::*screen;
    bool shown;
  } steps[] = {
      {&GameManager::OpenQuitScreen, &FlowScreens::quitAppScreen, true},
      {&GameManager::CloseQuitScreen, &FlowScreens::quitAppScreen, false},
      {&GameManager::OpenLeaveGameMenu, &FlowScreens::leaveGameScreen, true},
      {&GameManager::CloseLeaveGameMenu, &FlowScreens::leaveGameScreen, false},
  };
  for (const Step& step : steps) {
    (game.*step.operation)();
    EXPECT_EQ((game.screens().*step.screen)->activeSelf(), step.shown);
  }
  game.screens().disconnectScreen->SetActive(true);
  game.CloseDisconnectScreen();
  EXPECT_FALSE(game.screens().disconnectScreen->activeSelf());
  // Opening and closing the screens so far must not have asked the application to quit; only the
  // confirmation below may do that.
  EXPECT_FALSE(w.world->app().quitRequested());
  game.OpenQuitScreen();
  game.QuitFromQuitScreen();
  EXPECT_TRUE(w.world->app().quitRequested());
}

TEST(FlowScreens, ReturningToTheMenuHidesTheHallAndRefreshesTheMenu) {
  FlowWorld::Options options;
  options.withMatch = true;
  FlowWorld w(options);
  GameManager& game = *w.game;
  w.Frames(1);
  // As in a running private match: the hall, its overlays and a raised frame rate.
  w.score->OnEnterHall("Normal", false, true, true, true);
  for (Node* shown : {game.screens().hallWorld, game.screens().ingameUi, game.screens().minigameUI,
                      game.screens().specialBarUI})
    shown->SetActive(true);
  // Both modes are switched on so that the return has something to reset.
  game.setup().privateMode = true;
  game.setup().tournamentMode = true;
  w.collection->currency.permitted = false;  // held while a match is settled
  w.collection->trophy.permitted = false;
  w.collection->pauseAllTextUpdates = true;
  w.audio->EnterExitHall(true);
  // A won match asks for the rate prompt at the next return to the menu.
  game.OnGameEnd("You", 5, 0, 5, true);
  // Drops what the setup above recorded, so the list compared at the end holds only what the
  // return to the menu calls.
  w.recorded.calls.clear();

  game.StartSequence("WaitingScreenAvatarScroll", Forever());
  game.StartSequence("CodeGeneratingEffect", Forever());
  game.ReturnToMenu(true);
  EXPECT_FALSE(game.IsSequenceRunning("WaitingScreenAvatarScroll"));
  EXPECT_FALSE(game.IsSequenceRunning("CodeGeneratingEffect"));
  EXPECT_EQ(w.world->app().targetFrameRate, 40);
  EXPECT_FALSE(w.world->input().multiTouchEnabled);
  EXPECT_FALSE(game.setup().privateMode || game.setup().tournamentMode);
  EXPECT_TRUE(w.collection->currency.permitted && w.collection->specialCurrency.permitted &&
              w.collection->trophy.permitted);
  EXPECT_FALSE(w.collection->pauseAllTextUpdates);
  for (Node* hidden : {game.screens().ballHolder, game.screens().hallWorld, game.screens().ingameUi,
                       game.screens().minigameUI, game.screens().specialBarUI})
    EXPECT_FALSE(hidden->activeSelf()) << hidden->name();
  EXPECT_TRUE(game.screens().menuUi->activeSelf());
  for (Node* counter : {game.screens().topBarCash, game.screens().topBarPlayer,
                        game.screens().topBarCoins, game.screens().topBarTrophies})
    EXPECT_TRUE(counter->activeSelf());
  EXPECT_FLOAT_EQ(w.audio->ambienceSource->volume, 0.0f);
  EXPECT_EQ(w.audio->musicSource->clip, w.audio->waitingMusic);
  // The whole list is compared in order, so the rate prompt must come once and after both settings
  // updates.
  EXPECT_EQ(w.recorded.calls,
            (std::vector<std::string>{"UpdateSettings:1", "UpdateSettings:1", "ShowRatePrompt"}));
}

TEST(FlowScreens, FocusLossDuringAnOnlineMatchShowsTheResumeScreen) {
  FlowWorld::Options options;
  options.withMatch = true;
  FlowWorld w(options);
  w.Frames(1);
  Node* resume = w.score->Nodes().resumeScreen;
  w.score->OnEnterHall("Normal", false, true, true, false);
  // A focus change is only posted here and is delivered in the next frame, hence the single frame
  // before each check.
  w.world->PostFocus(false);
  w.Frames(1);
  EXPECT_TRUE(resume->activeSelf());
  w.world->PostFocus(true);
  w.Frames(1);
  EXPECT_TRUE(resume->activeSelf());  // it stays two seconds after the return
  // Just past the two seconds the screen stays after focus returns; the frame already run adds a
  // little more.
  w.Seconds(2.1);
  EXPECT_FALSE(resume->activeSelf());
  // The flow keeps its own state through the focus change.
  EXPECT_TRUE(w.game->screens().ingameUi->activeSelf());
}

TEST(FlowScreens, FocusChangesWithoutAMatchDoNothing) {
  FlowWorld w;
  // Without the match option no score handler may exist. Stopping here if one does keeps the rest
  // from testing a different situation.
  ASSERT_EQ(ScoreHandler::instance, nullptr);
  w.world->PostFocus(false);
  w.Frames(1);
  w.world->PostFocus(true);
  w.Frames(1);
  EXPECT_TRUE(w.game->screens().menuUi->activeSelf());
}

TEST(FlowScreens, OnlyShownControlsOfTheInterfaceLayerTakeATouch) {
  FlowWorld w;
  GameManager& game = *w.game;
  World& world = *w.world;
  const Screen& screen = world.screen();
  Node* panel = world.CreateNode("Panel", &world.uiRoot());
  panel->localPosition = {200.0f, -600.0f};
  Node* button = world.CreateNode("Button", panel);
  // Doubles the width only: the 100 x 80 control covers 200 x 80 around (200, -600), so x runs
  // from 100 to 300 and y from -640 to -560. The cases probe one unit to either side of an edge.
  button->localScale = {2.0f, 1.0f};
  button->AddComponent<InterfaceControl>(Vec2{100.0f, 80.0f});
  Node* decoration = world.CreateNode("Decoration", &world.uiRoot());
  // Placed at the origin on layer 0, so the touch at (0, 0) does hit it but must not count.
  decoration->AddComponent<InterfaceControl>(Vec2{300.0f, 300.0f}, 0);
  struct Case {
    Vec2 layout;
    bool over;
  } cases[] = {
      {{200.0f, -600.0f}, true},  {{299.0f, -561.0f}, true},  // scaled to 200 x 80
      {{301.0f, -600.0f}, false}, {{200.0f, -641.0f}, false},
      {{0.0f, 0.0f}, false},  // only a control of another layer here
  };
  for (const Case& c : cases)
    EXPECT_EQ(game.IsTouchOverUIObject(screen.LayoutToPixel(c.layout)), c.over)
        << c.layout.x << "," << c.layout.y;
  // Hides the parent, not the button, so the check has to take the nodes above a control into
  // account.
  panel->SetActive(false);
  EXPECT_FALSE(game.IsTouchOverUIObject(screen.LayoutToPixel({200.0f, -600.0f})));
  panel->SetActive(true);
  // The node is visible again and only the component is disabled, which must be enough to let the
  // touch through.
  button->GetComponent<InterfaceControl>()->SetEnabled(false);
  EXPECT_FALSE(game.IsTouchOverUIObject(screen.LayoutToPixel({200.0f, -600.0f})));
}
