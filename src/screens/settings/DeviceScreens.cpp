/*
 * Builds the settings, rate and ad screens and ties them to the running services. The settings
 * screen must come first, because its Build finds or creates the SettingsManager that the rate
 * screen and the notch strip use.
 */
#include "screens/settings/DeviceScreens.h"

#include "platform/engine/Node.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiStyle.h"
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
  // Without an ads manager p.ad stays null, so callers must check it.
  if (AdsManager* ads = AdsManager::instance) p.ad = AdScreen::Build(canvas, *ads, playback);
  if (SocialManager* social = SocialManager::instance; social && !social->flow) social->flow = flow;
  // Under a notch the strip it takes is darkened behind the top bar, which sits below it.
  SettingsManager& manager = *p.settings->manager;
  // An existing strip is kept, so building again does not stack a second one. HandleNotch runs
  // after this, with the strip in place.
  if (!manager.topDarkener) {
    Node* strip = canvas.backdrop()->CreateChild("NotchDarkener");
    strip->AddComponent<UiRect>()->FillWidth(1, manager.NotchUnits(strip));
    UiFactory::AddPicture(strip, "uiSolid", UiStyle::kNavyDark, true);
    manager.topDarkener = strip;
  }
  manager.HandleNotch();
  return p;
}
