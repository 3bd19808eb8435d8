// The tutorial's ways in besides the first start: the settings screen's "Replay tutorial" plays
// it again from the menu, and the waiting screen of a search shows one of its tips, a new one
// each search.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "DeviceGame.h"
#include "flow/TutorialManager.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiLabel.h"
#include "screens/MatchScreens.h"
#include "screens/WaitingScreen.h"
#include "screens/settings/SettingsScreen.h"

TEST(TutorialReplay, TheSettingsScreenStartsTheTutorialFromTheMenu) {
  DeviceGame g;
  TutorialManager& tutorial = *TutorialManager::instance;
  EXPECT_FALSE(tutorial.tutorialOn);
  g.Tap(DeviceGame::FindDeep(g.canvas->content(), "Gear"));
  g.Seconds(0.3f);
  SettingsScreen* screen = g.canvas->node()->GetComponent<SettingsScreen>();
  ASSERT_TRUE(screen && screen->isOpen());
  g.Tap(screen->tutorial->node());
  g.Seconds(0.3f);
  EXPECT_FALSE(screen->isOpen());
  EXPECT_TRUE(tutorial.tutorialOn);
  EXPECT_EQ(tutorial.currentTutorialPhase, "Wait");
  g.Seconds(3.0f);
  EXPECT_EQ(tutorial.currentTutorialPhase, "Welcome0");
  EXPECT_EQ(g.game.game()->CurrentGameMode(), "Tutorial");
  EXPECT_FALSE(g.game.menu()->node()->activeSelf());
}

TEST(TutorialReplay, EachSearchShowsATipForTheTrophies) {
  DeviceGame g;
  WaitingScreen& waiting = *g.game.matchScreens()->waiting;
  // The flow's waiting screen shown with nobody found yet: the search.
  Node* lobby = g.game.game()->screens().waitingScreen;
  const auto& tips = TutorialManager::HintsForNewPlayers();
  std::set<std::string> seen;
  for (int search = 0; search < 12; ++search) {
    lobby->SetActive(true);
    g.Frames(2);
    ASSERT_TRUE(waiting.node()->ActiveInHierarchy());
    const std::string shown = waiting.tipText->text();
    EXPECT_NE(std::find(tips.begin(), tips.end(), shown), tips.end()) << shown;
    g.Seconds(8.0f);
    EXPECT_EQ(waiting.tipText->text(), shown) << "a tip stays for the whole search";
    seen.insert(shown);
    lobby->SetActive(false);
    g.Frames(2);
  }
  EXPECT_GT(seen.size(), 2u);
}
