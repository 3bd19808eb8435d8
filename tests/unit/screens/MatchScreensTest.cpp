// The match screens on the headless backend, driven with fingers on the canvas: what each screen
// shows of the flow's real state, and what pressing does through the flow's operations.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ScreensWorld.h"
#include "common/Words.h"
#include "economy/AddAnimScript.h"
#include "economy/CollectionManager.h"
#include "flow/IngameChatElement.h"
#include "platform/engine/Animator.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/Node.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "protocol/RoomTypes.h"
#include "screens/AvatarView.h"
#include "screens/FlowPopup.h"
#include "screens/MatchHud.h"
#include "screens/NextMatch.h"
#include "screens/ResultsScreen.h"
#include "screens/VersusScreen.h"
#include "screens/WaitingScreen.h"

namespace {

class MatchScreensTest : public ::testing::Test {
 protected:
  explicit MatchScreensTest(int width = 540, int height = 960) {
    s.world.screen().Resize(width, height);
    s.Build();
    Frames(1);  // the collection's start clears its counters before the data loads
    s.SignIn();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      backend.RunFrames(1, 1.0f / 60.0f);
      // Where the flying symbols are headed, while a test watches them.
      if (Node* holder = s.collection->addAnimHolder)
        for (const auto& child : holder->children())
          if (auto* symbol = child->GetComponent<AddAnimScript>(); symbol && child->activeSelf())
            goalsSeen.insert(symbol->goal);
    }
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  void Tap(const Node* node) {
    ASSERT_TRUE(node->ActiveInHierarchy()) << node->name();
    s.Tap(s.CanvasCenter(node), [this] { Frames(1); });
  }
  // "Play again"'s way into a match against the bot (the game has no room service here): the
  // waiting screen, the versus screen, then the match.
  void StartBotMatch() {
    s.screens->starter->StartSearch();
    Seconds(5.0);
    ASSERT_TRUE(s.score->IsGameOn());
    ASSERT_EQ(s.screens->phase(), LobbyPhase::Hidden);
  }
  // Points in order ('Y' the local player, 'O' the opponent), a frame after each.
  void Play(std::string_view points) {
    for (char p : points) {
      if (!s.score->IsGameOn()) break;
      s.score->Score(p == 'Y' ? s.score->LocalRole() : s.score->OpponentRole());
      Frames(1);
    }
  }
  static std::string TextOf(const UiLabel* label) { return label->text(); }

  ScreensWorld s;
  HeadlessBackend backend{s.world};
  std::set<const Node*> goalsSeen;
};

TEST_F(MatchScreensTest, TheVersusScreenAndTheHudNameEachPlayerBesideItsOwnScore) {
  s.screens->starter->StartSearch();
  Seconds(1.0);
  // Before the match: both players, the opponent's name filtered, each with its trophies.
  ASSERT_EQ(s.screens->phase(), LobbyPhase::Versus);
  const VersusScreen& versus = *s.screens->versus;
  EXPECT_EQ(TextOf(versus.yourName), "Ada");
  const std::string bot = s.game->GetPlayerInfo(words::kOpponent, words::kInfoName).ToText();
  EXPECT_FALSE(bot.empty());
  EXPECT_EQ(TextOf(versus.opponentName), bot);
  EXPECT_NE(TextOf(versus.yourTrophies).find("150"), std::string::npos);
  EXPECT_NE(
      TextOf(versus.opponentTrophies).find(std::to_string(s.game->opponent().opponentTrophyAmount)),
      std::string::npos);
  // A finger on the versus screen does not move the figure on the court behind it.
  EXPECT_TRUE(s.game->IsTouchOverUIObject(s.canvas->CanvasToScreen({0, -300})));
  // A name that arrives with a bad word is shown as "Opponent".
  s.game->SharePlayerInformation(0, "user-2", "shithead", 10, 10, 99);
  Frames(1);
  EXPECT_EQ(TextOf(versus.opponentName), "Opponent");
  s.game->SharePlayerInformation(0, "user-2", bot, 10, 10, 1);

  Seconds(4.0);
  ASSERT_TRUE(s.score->IsGameOn());
  const MatchHud& hud = *s.screens->hud;
  ASSERT_TRUE(hud.node()->ActiveInHierarchy());
  // Each name sits on its side's plate beside that side's score; the player's own on the left.
  EXPECT_EQ(TextOf(hud.yourName), "Ada");
  EXPECT_EQ(TextOf(hud.opponentName), bot);
  EXPECT_TRUE(s.Inside(hud.yourName->node(), hud.yourPlate));
  EXPECT_TRUE(s.Inside(hud.yourScore->node(), hud.yourPlate));
  EXPECT_TRUE(s.Inside(hud.opponentName->node(), hud.opponentPlate));
  EXPECT_TRUE(s.Inside(hud.opponentScore->node(), hud.opponentPlate));
  EXPECT_LT(s.CanvasCenter(hud.yourPlate).x, 0.0f);
  EXPECT_GT(s.CanvasCenter(hud.opponentPlate).x, 0.0f);
  EXPECT_EQ(hud.yourAvatar->shownIndex(),
            s.game->GetPlayerInfo(words::kYou, words::kInfoAvatarIndex).ReadInt32());
  // In the match the court takes the touches, except on the overlay's buttons.
  EXPECT_FALSE(s.game->IsTouchOverUIObject(s.canvas->CanvasToScreen({0, -300})));
  EXPECT_TRUE(
      s.game->IsTouchOverUIObject(s.canvas->CanvasToScreen(s.CanvasCenter(hud.leave->node()))));
  Play("YYO");
  EXPECT_EQ(TextOf(hud.yourScore), "2");
  EXPECT_EQ(TextOf(hud.opponentScore), "1");
  // The court's own score texts are not drawn: the plates are.
  EXPECT_FALSE(s.score->Nodes().yourScoreText->node()->ActiveInHierarchy());
}

TEST_F(MatchScreensTest, TheQuickMessageOptionsSendALineIntoThePlayersBubble) {
  StartBotMatch();
  const MatchHud& hud = *s.screens->hud;
  // The button is there while the ball waits to be served.
  for (int i = 0; i < 240 && !(s.score->IsBallInHand() && hud.messageButton->node()->activeSelf());
       ++i)
    Frames(1);
  ASSERT_TRUE(hud.messageButton->node()->ActiveInHierarchy());
  Tap(hud.messageButton->node());
  ASSERT_TRUE(hud.options->activeSelf());
  EXPECT_FALSE(hud.yourInfo->activeSelf());  // the options take the name's place
  // The options are the player's five chat slots.
  const std::string line = hud.optionElements[2]->linkedMessage;
  ASSERT_FALSE(line.empty());
  Tap(hud.optionButtons[2]->node());
  EXPECT_FALSE(hud.options->activeSelf());
  ASSERT_TRUE(hud.yourBubble->activeSelf());
  EXPECT_EQ(hud.yourBubbleText->text(), line);
  EXPECT_TRUE(s.OnCanvas(hud.yourBubble));
  Seconds(1.6);
  EXPECT_FALSE(hud.yourBubble->activeSelf());
  // The opponent's line shows in the opponent's bubble.
  s.game->ReceiveIngameMessage("Good luck!");
  Frames(1);
  ASSERT_TRUE(hud.opponentBubble->activeSelf());
  EXPECT_EQ(hud.opponentBubbleText->text(), "Good luck!");
}

TEST_F(MatchScreensTest, LeavingAMatchAsksFirstAndBackKeepsPlaying) {
  StartBotMatch();
  const MatchHud& hud = *s.screens->hud;
  FlowPopup& leave = *s.screens->leaveMatch;
  Tap(hud.leave->node());
  EXPECT_TRUE(s.game->screens().leaveGameScreen->activeSelf());
  EXPECT_TRUE(leave.popup->isOpen());
  // Back closes the question; the match goes on.
  s.world.input().PushKey(Key::Back);
  Frames(2);
  EXPECT_FALSE(leave.popup->isOpen());
  EXPECT_FALSE(s.game->screens().leaveGameScreen->activeSelf());
  EXPECT_TRUE(s.score->IsGameOn());
  // Back in the match asks again; leaving ends the match and goes to the menu.
  s.world.input().PushKey(Key::Back);
  Frames(12);
  ASSERT_TRUE(leave.popup->isOpen());
  Tap(leave.popup->panel->FindDeep("Leave"));
  EXPECT_FALSE(s.score->IsGameOn());
  EXPECT_TRUE(s.game->screens().menuUi->activeSelf());
  EXPECT_EQ(s.screens->phase(), LobbyPhase::Hidden);
  Frames(2);
  EXPECT_FALSE(hud.node()->activeSelf());
}

TEST_F(MatchScreensTest, TheSilentOpponentsCountdownRunsAndLeavesWithTheMatch) {
  // A match against a person whose game has gone silent: its ball never comes back.
  s.game->setup().currentHallIndex = 0;
  s.game->screens().ingameUi->SetActive(true);
  s.game->results().ingameLeaveButtonShown = true;
  s.score->OnEnterHall(words::kModeNormal, false, true, true, false);
  Frames(1);
  const MatchHud& hud = *s.screens->hud;
  for (int i = 0; i < 60 * 20 && !hud.forfeitPanel->activeSelf(); ++i) {
    s.score->Rally().yourTurn = false;  // the ball is on the silent side
    Frames(1);
  }
  ASSERT_TRUE(hud.forfeitPanel->ActiveInHierarchy());
  EXPECT_EQ(hud.forfeitTitle->text(), "Trying to reach the opponent..");
  const std::string first = hud.forfeitTimer->text();
  Seconds(2.0);
  EXPECT_NE(hud.forfeitTimer->text(), first);  // it keeps counting
  // The opponent's game is gone: the player wins, and the countdown goes with the match.
  s.game->OnPlayerLeftRoom(RoomPlayer{2, "Rival", "user-2"});
  Frames(1);
  ASSERT_EQ(s.ends.size(), 1u);
  EXPECT_FALSE(hud.forfeitPanel->activeSelf());
  Seconds(12.0);
  ASSERT_EQ(s.screens->phase(), LobbyPhase::Results);
  EXPECT_FALSE(hud.forfeitPanel->ActiveInHierarchy());
  // Nor is it carried onto the next search, which waits for the unlock screen the win opened.
  Tap(s.screens->results->playAgain->node());
  ASSERT_TRUE(s.unlocks->screenOpen);
  EXPECT_TRUE(s.screens->starter->pending());
  s.unlocks->CloseUnlockScreen();
  Frames(2);
  EXPECT_NE(s.screens->phase(), LobbyPhase::Hidden);
  EXPECT_FALSE(hud.forfeitPanel->ActiveInHierarchy());
  EXPECT_FALSE(hud.node()->activeSelf());
}

TEST_F(MatchScreensTest, TheResultsPayTheRewardsThenMenuGoesBackToThePlaySection) {
  s.collection->addAnimHolder = s.world.uiRoot().CreateChild("FlyingSymbols");
  StartBotMatch();
  // The stakes flew from the players into the versus screen's pot.
  auto seen = [&](const Node* parent, const char* name) {
    for (const Node* goal : goalsSeen)
      if (goal && goal->parent() == parent && goal->name() == name) return true;
    return false;
  };
  const VersusScreen& versus = *s.screens->versus;
  EXPECT_TRUE(seen(versus.potPill, "Icon"));
  goalsSeen.clear();
  const int32_t coinsBefore = s.Coins();  // the fee of 50 is taken
  Play("YYYYY");
  Seconds(2.6);
  ASSERT_EQ(s.screens->phase(), LobbyPhase::Results);
  const ResultsScreen& results = *s.screens->results;
  EXPECT_EQ(results.titleText->text(), "You won!");
  EXPECT_EQ(results.scoreText->text(), "5 - 0");
  EXPECT_TRUE(results.yourWinner->activeSelf());
  EXPECT_FALSE(results.opponentWinner->activeSelf());
  EXPECT_FALSE(results.buttons->activeSelf());  // the rewards come first
  Seconds(10.0);
  // The pot flowed into the coins; the trophies won and the bag are shown.
  EXPECT_EQ(s.Coins(), coinsBefore + 100);
  EXPECT_EQ(results.coinsText->text(), std::to_string(coinsBefore + 100));
  EXPECT_EQ(results.potText->text(), "0");
  EXPECT_EQ(results.trophyChangeText->text().substr(0, 1), "+");
  // The pot flew to the winner and the trophies won into their row.
  EXPECT_TRUE(seen(results.yourAvatar->node(), "SymbolSpot"));
  EXPECT_TRUE(seen(results.trophiesRow, "Icon"));
  EXPECT_TRUE(results.bagRow->activeSelf());
  ASSERT_TRUE(results.buttons->activeSelf());
  Tap(results.menu->node());
  EXPECT_EQ(s.screens->phase(), LobbyPhase::Hidden);
  EXPECT_TRUE(s.game->screens().menuUi->activeSelf());
  EXPECT_EQ(s.playSectionShown, 1);
  EXPECT_EQ(s.joins.size(), 1u);
}

TEST_F(MatchScreensTest, PlayAgainWithTooFewCoinsStartsNoMatchAndSaysWhy) {
  StartBotMatch();
  Play("OOOOO");
  Seconds(12.0);
  const ResultsScreen& results = *s.screens->results;
  ASSERT_TRUE(results.buttons->activeSelf());
  s.SetAmounts(0, 150);
  const int64_t played = s.data->GetStat(nullptr, DataManager::statsTotalGamesKey);
  Tap(results.playAgain->node());
  // The refusal says why.
  Node* popUp = s.game->screens().popUpHolder;
  ASSERT_TRUE(popUp->activeSelf());
  const Text* message = popUp->children()[0]->children()[1]->GetComponent<Text>();
  EXPECT_NE(message->text.find("Not enough coins"), std::string::npos) << message->text;
  Seconds(3.0);
  EXPECT_EQ(s.joins.size(), 1u);
  EXPECT_FALSE(s.score->IsGameOn());
  EXPECT_EQ(s.data->GetStat(nullptr, DataManager::statsTotalGamesKey), played);
  EXPECT_EQ(s.Coins(), 0);
  EXPECT_EQ(s.screens->phase(), LobbyPhase::Hidden);
  EXPECT_TRUE(s.game->screens().menuUi->activeSelf());
  EXPECT_EQ(s.playSectionShown, 1);
  EXPECT_FALSE(s.screens->starter->pending());

  // With the fee covered, "Play again" starts the next match.
  s.SetAmounts(300, 150);
  s.screens->starter->StartSearch();
  if (s.unlocks->screenOpen) s.unlocks->CloseUnlockScreen();  // what the match opened, seen
  Seconds(5.0);
  EXPECT_EQ(s.joins.size(), 2u);
  EXPECT_TRUE(s.score->IsGameOn());
}

TEST_F(MatchScreensTest, TheLostConnectionPopUpShowsTheReasonAndClosesTheFlowsScreen) {
  MatchmakingView& view = s.game->matchmakingView();
  view.disconnectScreenReason = "Timed out";
  view.disconnectScreenReason2 = "you got timed out";
  s.game->screens().disconnectScreen->SetActive(true);
  Frames(15);
  FlowPopup& lost = *s.screens->disconnect;
  ASSERT_TRUE(lost.popup->isOpen());
  EXPECT_EQ(lost.title->text(), "Timed out");
  EXPECT_EQ(lost.text->text(), "You got timed out.");
  Tap(lost.popup->panel->FindDeep("Ok"));
  EXPECT_FALSE(s.game->screens().disconnectScreen->activeSelf());
  Frames(15);
  EXPECT_FALSE(lost.popup->node()->activeSelf());
}

// On tall and narrow phones the overlay keeps to the screen: the bubbles and the point's text fit
// on it, and the court's sides stay in view.
class MatchScreensShapeTest : public MatchScreensTest,
                              public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  MatchScreensShapeTest() : MatchScreensTest(GetParam().first, GetParam().second) {}
};

TEST_P(MatchScreensShapeTest, TheOverlayKeepsItsBubblesAndTextsOnScreen) {
  StartBotMatch();
  const MatchHud& hud = *s.screens->hud;
  EXPECT_GE(s.world.camera().HalfWidth(s.world.screen()), MatchHud::kCourtHalfWidthShown - 0.01f);
  s.game->ReceiveIngameMessage("Well played!");
  s.game->SendIngameMessage("Nice shot!");
  Play("O");  // "You missed the ball"
  Frames(2);
  for (const Node* part : {hud.yourBubble, hud.opponentBubble, hud.pointText->node(), hud.yourPlate,
                           hud.opponentPlate, hud.specialBarSlot}) {
    ASSERT_TRUE(part->ActiveInHierarchy()) << part->name();
    EXPECT_TRUE(s.OnCanvas(part)) << part->name();
  }
  EXPECT_TRUE(hud.pointText->fits());
  EXPECT_NE(hud.pointText->text().find("You missed"), std::string::npos);
  EXPECT_TRUE(hud.opponentBubbleText->fits());
}

INSTANTIATE_TEST_SUITE_P(Phones, MatchScreensShapeTest,
                         ::testing::Values(std::pair{540, 1170}, std::pair{400, 1200},
                                           std::pair{540, 960}));

}  // namespace
