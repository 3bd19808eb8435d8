#include "screens/settings/DeviceScreens.h"

#include "screens/settings/AdScreen.h"
#include "screens/settings/RateScreen.h"
#include "screens/settings/SettingsScreen.h"
#include "services/AdsManager.h"
#include "services/SettingsManager.h"
#include "services/SocialManager.h"

DeviceScreens::Parts DeviceScreens::Build(UiCanvas& canvas, FlowControls* flow,
                                          AdPlayback* playback) {
  Parts p;
  p.settings = SettingsScreen::Build(canvas, flow);
  p.rate = RateScreen::Build(canvas, *p.settings->manager);
  if (AdsManager* ads = AdsManager::instance) p.ad = AdScreen::Build(canvas, *ads, playback);
  if (SocialManager* social = SocialManager::instance; social && !social->flow) social->flow = flow;
  return p;
}
