// The menus' horizontal pager with its bottom bar and fading pages, swiped with synthetic pointer
// events: a short fast drag changes the section with a smaller move than a slow one, a drag past
// the last section stays on it, and with five sections section 2 sits at 0.5.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiTestWorld.h"
#include "platform/engine/DrawGroup.h"
#include "platform/engine/ui/BottomBarScript.h"
#include "platform/engine/ui/MenuContentSecond.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiGroup.h"

namespace {
class PagerTest : public ::testing::Test {
 protected:
  PagerTest() {
    pager = UiFactory::Pager(ui.canvas->content(), "MainMenu",
                             {"Store", "Items", "Play", "Events", "Ranks"},
                             {"symbolCoin", "symbolCash", "symbolTrophy", "symbolInfinity", ""});
    pager->forceToHoriIndexAtStart = 2;
    for (int i = 0; i < 5; ++i)
      pager->OnSectionEnterMethods.push_back([this, i] { entered.push_back(i); });
    Node* playPage = pager->contentToMove->Find("Page2/Content");
    play = UiFactory::Button(playPage, "Play", "PLAY", UiButtonColor::Confirm);
    play->rect()->Place(UiAnchor::Center, {0, -200}, {600, 170});
    connection = play->clicked.Connect([this] { ++plays; });
    ui.Frame(2);
  }
  // A horizontal swipe: the finger goes down, moves past the drag threshold (where the swipe
  // starts), then `units` further to the left (negative: to the right) over `frames` frames.
  void Swipe(float units, int frames) {
    Vec2 at{300, 300};
    ui.Down(at);
    at.x -= 30;
    ui.Move(at);
    for (int i = 1; i <= frames; ++i) ui.Move({at.x - units * i / frames, at.y});
    ui.Up({at.x - units, at.y});
  }
  float Span() const { return pager->sectionWidth * (pager->activeElements - 1); }

  UiTestWorld ui;
  ScrollMenuSimplified* pager = nullptr;
  UiButton* play = nullptr;
  Connection connection;
  std::vector<int> entered;
  int plays = 0;
};

TEST_F(PagerTest, FiveSectionsOpenOnTheForcedOneWithSectionTwoAtHalfway) {
  EXPECT_TRUE(pager->built());
  EXPECT_EQ(pager->activeElements, 5);
  EXPECT_FLOAT_EQ(pager->sectionWidth, 1080.0f);
  EXPECT_FLOAT_EQ(pager->PositionOf(2), 0.5f);
  EXPECT_EQ(pager->currentHoriIndex, 2);
  EXPECT_FLOAT_EQ(pager->scrollPosition, 0.5f);
  EXPECT_EQ(entered, (std::vector<int>{2}));
  std::vector<Node*> pages = pager->ShownPages();
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(pages[static_cast<size_t>(i)]->GetComponent<UiGroup>()->interactable, i == 2);
  // The current page is whole, its neighbours faded out and their content switched off.
  auto* current = pages[2]->GetComponent<MenuContentSecond>();
  EXPECT_FLOAT_EQ(current->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(pages[2]->localScale.x, 1.0f);
  EXPECT_FLOAT_EQ(pages[1]->GetComponent<MenuContentSecond>()->alpha(), 0.0f);
  EXPECT_FLOAT_EQ(pages[1]->localScale.x, 0.8f);
  EXPECT_FALSE(pages[1]->Find("Content")->activeSelf());
  ui.Tap(ui.CanvasCenter(play->node()));
  EXPECT_EQ(plays, 1);
}

TEST_F(PagerTest, AShortFastSwipeChangesTheSectionWithASmallerMoveThanASlowOne) {
  struct Case {
    float share;  // of the scroll, 0..1
    int frames;
    bool changes;
  };
  // 0.1 s of swiping needs more than 0.02; from 0.6 s on, more than 0.07.
  for (Case c : {Case{0.03f, 5, true}, Case{0.015f, 5, false}, Case{0.03f, 47, false},
                 Case{0.065f, 47, false}, Case{0.08f, 47, true}, Case{0.08f, 59, true}}) {
    SCOPED_TRACE(testing::Message() << c.share << " in " << c.frames + 1 << " frames");
    pager->ForceToIndex(2, true);
    ui.Frame();
    Swipe(c.share * Span(), c.frames);
    EXPECT_NEAR(pager->swipeDuration, (c.frames + 1) / 60.0f, 1e-4f);
    EXPECT_EQ(pager->currentHoriIndex, c.changes ? 3 : 2);
    // A swipe to the right the same way goes back a section.
    pager->ForceToIndex(2, true);
    ui.Frame();
    Swipe(-c.share * Span(), c.frames);
    EXPECT_EQ(pager->currentHoriIndex, c.changes ? 1 : 2);
  }
}

TEST_F(PagerTest, SwipesPastEitherEndStayOnTheEndSection) {
  pager->ForceToIndex(4, true);
  ui.Frame();
  Swipe(600, 5);
  EXPECT_GT(pager->scrollPosition, 1.0f);  // stretched past the end while the finger held it
  EXPECT_EQ(pager->currentHoriIndex, 4);
  ui.Frame(90);
  EXPECT_NEAR(pager->scrollPosition, 1.0f, 1e-3f);
  pager->ForceToIndex(0, true);
  ui.Frame();
  Swipe(-600, 5);
  EXPECT_EQ(pager->currentHoriIndex, 0);
  ui.Frame(90);
  EXPECT_NEAR(pager->scrollPosition, 0.0f, 1e-3f);
}

TEST_F(PagerTest, ATabPressEasesThereAndTheBarFollows) {
  Node* tab3 = pager->grouppi->children()[3].get();
  ui.Tap(ui.CanvasCenter(tab3));
  EXPECT_EQ(pager->currentHoriIndex, 3);
  EXPECT_EQ(entered.back(), 3);
  float before = pager->currentX;
  ui.Frame();
  EXPECT_NEAR(pager->currentX - before, (0.75f - before) * ScrollMenuSimplified::kEaseShare, 1e-5f);
  ui.Frame(120);
  EXPECT_NEAR(pager->scrollPosition, 0.75f, 1e-3f);
  // The marker sits under tab 3, lighting it alone.
  EXPECT_NEAR(RectOf(pager->selectedTabToMove)->position.x, 0.25f * (1080 - 1080 / 5.0f), 0.1f);
  EXPECT_NEAR(tab3->GetComponent<BottomBarScript>()->closeness(), 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(pager->grouppi->children()[1]->GetComponent<BottomBarScript>()->closeness(), 0);
  Node* label = tab3->Find("Label");
  EXPECT_NEAR(RectOf(label)->position.y, -40.0f, 1e-2f);
  EXPECT_NEAR(label->localScale.x, 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(pager->grouppi->children()[1]->Find("Label")->localScale.x, 0.0f);
}

TEST_F(PagerTest, OnlyTheCurrentSectionTakesTouchesEvenWhileTheOthersSlideBy) {
  Vec2 at = ui.CanvasCenter(play->node());
  pager->TabPressed(3);
  ui.Tap(at);  // the play page is still mostly on screen, but no longer the current one
  EXPECT_EQ(plays, 0);
  pager->TabPressed(2);
  ui.Frame(60);
  // A sideways swipe that starts on the play button pages the menu and presses nothing.
  ui.Down(at);
  ui.Move(at + Vec2{-40, 0});
  ui.Move(at + Vec2{-400, 0});
  ui.Up(at + Vec2{-400, 0});
  EXPECT_EQ(plays, 0);
  EXPECT_EQ(pager->currentHoriIndex, 3);
}

TEST_F(PagerTest, MidSwipeTheTwoPagesShareTheScreen) {
  ui.Down({300, 300});
  ui.Move({270, 300});
  ui.Move({270 - 540, 300});  // half a section
  std::vector<Node*> pages = pager->ShownPages();
  EXPECT_NEAR(pages[2]->GetComponent<MenuContentSecond>()->alpha(), 0.5f, 1e-3f);
  EXPECT_NEAR(pages[3]->GetComponent<MenuContentSecond>()->alpha(), 0.5f, 1e-3f);
  EXPECT_NEAR(pages[3]->localScale.x, 0.9f, 1e-3f);
  EXPECT_NEAR(pages[2]->GetComponent<DrawGroup>()->alpha, 0.5f, 1e-3f);
  ui.Up({270 - 540, 300});
}

TEST(Pager, TheUnlockScreenIsBuiltByItsOwnerAndEndsAfterItsLastSection) {
  UiTestWorld ui;
  ScrollMenuSimplified* pager =
      UiFactory::Pager(ui.canvas->content(), "Unlocks", {"Hall", "Rank"}, {});
  pager->menuType = "Unlocks";
  int ends = 0;
  Connection c = pager->finished.Connect([&] { ++ends; });
  ui.Frame(2);
  EXPECT_FALSE(pager->built());
  pager->Build();
  EXPECT_EQ(pager->activeElements, 2);
  pager->NextSection();
  EXPECT_EQ(pager->currentHoriIndex, 1);
  EXPECT_EQ(ends, 0);
  pager->NextSection();
  EXPECT_EQ(ends, 1);
}
}  // namespace
