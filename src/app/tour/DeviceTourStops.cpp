// The tour's stops of the device services: a rewarded ad while it plays and once watched, a
// mid-match ad, and the rate prompt after a win.
#include "app/GameWorld.h"
#include "app/tour/ScreenTour.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiPopup.h"
#include "screens/settings/AdScreen.h"
#include "screens/settings/RateScreen.h"
#include "services/AdsManager.h"
#include "services/DataManager.h"
#include "services/SettingsManager.h"

namespace {
void CloseAd(TourContext& t) {
  if (AdScreen* ad = t.game().menuScreens().ad) t.Tap(ad->close->node());
  t.Seconds(0.5f);
}
}  // namespace

void AddDeviceTourStops(ScreenTour& tour) {
  tour.Add({"ad_rewarded",
            [](TourContext& t) {
              if (AdsManager* ads = AdsManager::instance)
                ads->ShowRewardedAd("Coins0", [](bool) {});
              t.Seconds(2.0f);
            },
            {}});
  tour.Add(
      {"ad_watched", [](TourContext& t) { t.Seconds(3.5f); }, [](TourContext& t) { CloseAd(t); }});
  tour.Add({"ad_interstitial",
            [](TourContext& t) {
              if (AdsManager* ads = AdsManager::instance) ads->ShowMidroll();
              t.Seconds(1.0f);
            },
            [](TourContext& t) { CloseAd(t); }});
  tour.Add({"rate",
            [](TourContext& t) {
              // The prompt comes once the player has won a couple of matches.
              if (DataManager* data = DataManager::instance)
                data->SetStats(DataManager::statsWinsKey, 2, false);
              if (SettingsManager* settings = SettingsManager::instance) settings->PromptRateGame();
              t.Seconds(0.5f);
            },
            [](TourContext& t) {
              if (RateScreen* rate = t.game().menuScreens().rate) t.Tap(rate->later->node());
              t.Seconds(0.4f);
            }});
}
