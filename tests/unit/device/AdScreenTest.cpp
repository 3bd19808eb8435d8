// The ad screen in the game as the window builds it: a rewarded ad counts down, can be closed
// early (skipped: nothing is paid) or once watched (paid), the caller hears which after the
// screen goes, and a second request while one shows is ignored; an interstitial the same way.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "DeviceGame.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPopup.h"
#include "screens/settings/AdScreen.h"
#include "services/AdsManager.h"

TEST(AdScreen, CountsDownClosesAndReportsWhetherTheAdWasWatched) {
  DeviceGame g;
  AdsManager& ads = *AdsManager::instance;
  AdScreen& screen = *g.canvas->node()->GetComponent<AdScreen>();
  struct Case {
    const char* what;
    bool rewarded;
    float watchSeconds;  // before the close button is pressed
    const char* countdown;
    bool reported;
  } cases[] = {
      {"a rewarded ad closed early", true, 2.0f, "Reward in 3", false},
      {"a rewarded ad watched to the end", true, 5.5f, "Reward earned!", true},
      {"an interstitial watched", false, 5.5f, "Ad over", true},
      {"an interstitial closed early", false, 1.0f, "Ad ends in 4", false},
  };
  for (const Case& c : cases) {
    std::optional<bool> heard;
    int calls = 0;
    auto done = [&](bool result) {
      heard = result;
      ++calls;
    };
    if (c.rewarded) {
      ads.ShowRewardedAd("Coins0", done);
      ads.ShowRewardedAd("Coins1", done);  // ignored: one ad at a time
      EXPECT_EQ(ads.currentlyWatchingRewardedAdForProductId, "Coins0");
    } else {
      ads.ShowMidroll(done);
      ads.ShowMidroll(done);
    }
    g.Seconds(c.watchSeconds);
    ASSERT_TRUE(screen.popup->isOpen()) << c.what;
    EXPECT_EQ(screen.countdown->text(), c.countdown) << c.what;
    EXPECT_FALSE(heard.has_value()) << "nothing is reported before the close: " << c.what;
    g.Tap(screen.close->node());
    g.Seconds(0.3f);
    EXPECT_FALSE(screen.popup->isOpen()) << c.what;
    EXPECT_FALSE(ads.showing()) << c.what;
    ASSERT_TRUE(heard.has_value()) << c.what;
    EXPECT_EQ(*heard, c.reported) << c.what;
    EXPECT_EQ(calls, 1) << c.what;
    EXPECT_EQ(ads.currentlyWatchingRewardedAdForProductId, "") << c.what;
  }
}
