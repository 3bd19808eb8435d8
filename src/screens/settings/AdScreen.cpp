/*
 * Keeps the ad pop-up in step with the ads manager. Each Update opens or closes it to match
 * showing(), then Draw picks the loading line or the playing ad from the playback's state. The
 * close button only asks the playback to close; the pop-up itself goes once the manager stops
 * reporting an ad.
 */
#include "screens/settings/AdScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/ports/AdPlayback.h"
#include "screens/ScreenLook.h"
#include "services/AdsManager.h"

AdScreen* AdScreen::Build(UiCanvas& canvas, AdsManager& ads, AdPlayback* playback) {
  UiPopup* popup = UiFactory::Popup(canvas, "AdScreen", {1080, 1920}, "");
  // Were the back action to close the pop-up, the next Update would open it again while the ad
  // still showed. Closing has to go through the playback instead.
  popup->closeOnBack = false;
  popup->dimAlpha = 0.92f;
  if (Node* title = popup->panel->Find("Title")) title->SetActive(false);
  // The ad fills the whole screen: the panel's picture goes, the dimmed back is its backdrop.
  RectOf(popup->panel)->Fill();
  if (Sprite* picture = popup->panel->GetComponent<Sprite>()) picture->color = Color::Clear();
  // Lives on the canvas rather than in the pop-up, so that Update can run while the pop-up is
  // closed and open it.
  auto* self = canvas.node()->AddComponent<AdScreen>();
  self->ads = &ads;
  self->playback = playback;
  self->popup = popup;
  Node* content = UiFactory::Box(popup->panel, "Content");
  // An ad covers the game whole.
  UiFactory::AddPicture(UiFactory::Box(content, "Backdrop"), "uiSolid", UiStyle::kNavyDark, true);
  // The manager gets this node as its ad screen. It starts inactive and this class never turns it
  // on, so that is left to the manager.
  ads.adShowingScreen = content;
  content->SetActive(false);

  // Under the notch and clear of the edges, like the menus.
  Node* safe = UiFactory::Box(content, "Safe");
  RectOf(safe)->Fill(UiStyle::kSafeMargin, UiStyle::kSafeMargin + 40, UiStyle::kSafeMargin,
                     UiStyle::kSafeMargin + 40);

  Node* pill = ScreenLook::Panel(safe, "Countdown", "toastPill")->node();
  RectOf(pill)->Place(UiAnchor::TopLeft, {0, 0}, {560, 130});
  RectOf(ScreenLook::Icon(pill, "Icon", "iconTimer")->node())
      ->Place(UiAnchor::Left, {24, 0}, {84, 84});
  self->countdown = ScreenLook::Label(pill, "Text", "", UiStyle::kButton);
  // The left margin of 120 clears the timer icon, which ends at 24 + 84 = 108.
  RectOf(self->countdown->node())->Fill(120, 10, 30, 10);
  self->countdown->wrap = false;

  self->close = ScreenLook::RoundButton(safe, "Close", "iconClose", true);
  self->close->rect()->Place(UiAnchor::TopRight, {0, 0}, {144, 156});

  // The ad: the game's own card, as the desktop has no ad network to fill it.
  self->card = ScreenLook::Panel(safe, "Card", "panelPopup")->node();
  RectOf(self->card)->Place(UiAnchor::Center, {0, 20}, {900, 1100});
  Node* cardBody = UiFactory::Box(self->card, "Body");
  RectOf(cardBody)->Fill(60, 60, 60, 60);
  RectOf(ScreenLook::Icon(cardBody, "Logo", "logoTabletide", 2.0f)->node())
      ->Place(UiAnchor::Top, {0, -40}, {700, 350});
  UiLabel* pitch = ScreenLook::Label(cardBody, "Pitch", "Challenge a friend with a private code!",
                                     UiStyle::kHeading, Text::Font::Display, UiStyle::kTextDark);
  RectOf(pitch->node())->FillWidth(1, 260, -560);
  UiLabel* tag = ScreenLook::Label(cardBody, "Tag", "Advertisement", UiStyle::kSmall,
                                   Text::Font::Body, UiStyle::kTextDark);
  RectOf(tag->node())->FillWidth(0, 60, 170);
  Node* bar = ScreenLook::Panel(cardBody, "Bar", "loadingBarBack", Color::White(), 0.8f)->node();
  RectOf(bar)->FillWidth(0, 64, 60, 40);
  self->barFill = ScreenLook::Panel(bar, "Fill", "loadingBarFill", Color::White(), 0.7f)->node();

  self->hint = ScreenLook::Label(safe, "Hint", "", UiStyle::kBody, Text::Font::Body);
  RectOf(self->hint->node())->FillWidth(0, 120, 40);
  self->loading = ScreenLook::Label(safe, "Loading", "Loading ad..", UiStyle::kHeading);
  RectOf(self->loading->node())->FillWidth(0.5f, 120);

  AdScreen* s = self;
  self->connections_.push_back(self->close->clicked.Connect([s] {
    if (s->playback && s->playback->playing()) s->playback->Close();
  }));
  return self;
}

void AdScreen::Update() {
  if (!ads) return;
  const bool showing = ads->showing();
  // Open and Close are called only when the pop-up disagrees with the manager, not on every frame.
  if (showing && !popup->isOpen()) popup->Open();
  if (!showing && popup->isOpen()) popup->Close();
  if (showing) Draw();
}

void AdScreen::Draw() {
  // A null playback counts as not playing, so the loading line stays up for as long as the manager
  // shows an ad. The early return below also keeps the later playback calls from a null pointer.
  const bool playing = playback && playback->playing();
  card->SetActive(playing);
  close->node()->SetActive(playing);
  // The label's parent is the pill; hiding the label alone would leave an empty pill with its
  // icon.
  countdown->node()->parent()->SetActive(playing);
  loading->node()->SetActive(!playing);
  if (!playing) {
    hint->SetText("");
    return;
  }
  const bool rewarded = playback->placement() == AdsManager::kRewardedPlacement;
  const float left = playback->secondsLeft();
  // Rounded up, so 4.2 seconds left reads 5 and 0.3 reads 1. The finished texts appear only when
  // no time is left.
  const int seconds = static_cast<int>(std::ceil(left));
  if (seconds > 0) {
    countdown->SetText((rewarded ? "Reward in " : "Ad ends in ") + std::to_string(seconds));
    hint->SetText(rewarded ? "Close now and the reward is lost" : "");
  } else {
    countdown->SetText(rewarded ? "Reward earned!" : "Ad over");
    hint->SetText(rewarded ? "Close the ad to collect your reward" : "");
  }
  const float length = playback->length();
  // With a length of 20 and 5 seconds left the share is 1 - 5 / 20 = 0.75. A length of zero counts
  // as fully watched, which avoids the division, and the clamp holds the share in range if the
  // time left is negative or above the length.
  const float share = length > 0 ? std::clamp(1.0f - left / length, 0.0f, 1.0f) : 1.0f;
  UiRect* r = RectOf(barFill);
  r->anchorMin = {0, 0};
  // The right anchor sits at the watched share of the bar, so the fill grows with the bar's own
  // width and no width is worked out here.
  r->anchorMax = {share, 1};
  r->pivot = {0, 0.5f};
  r->size = {0, -12};
  r->position = {6, 0};
  // Up to a share of 0.01 the empty bar shows without its fill.
  barFill->SetActive(share > 0.01f);
}
