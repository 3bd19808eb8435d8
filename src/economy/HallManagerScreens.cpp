// The hall manager's screens: the play list, the hall info screen and the waiting screen.
#include <string>

#include "common/Log.h"
#include "economy/HallManager.h"
#include "economy/NotiBalls.h"
#include "game/UtilitiesManager.h"
#include "game/AudioManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "services/DataManager.h"

namespace {
// Without a data manager the fee is 0, which UpdatePlaylistVisuals shows as an offline hall.
int EntryFee(int hall) {
  return DataManager::instance ? DataManager::instance->GetEntryFee(hall) : 0;
}

int64_t Stat(std::string_view key) {
  return DataManager::instance ? DataManager::instance->GetStat(nullptr, key) : 0;
}

template <typename T>
T At(const std::vector<T>& list, int index, T fallback = T()) {
  if (index < 0 || index >= static_cast<int>(list.size())) return fallback;
  return list[static_cast<size_t>(index)];
}

std::string CoinSymbol() {
  return UtilitiesManager::GetSymbolToText("Currency");
}

// A missing holder, child or Text component is passed over, so an element need not contain every
// named part.
void SetText(Node* holder, const char* name, const std::string& value) {
  Node* node = holder ? holder->FindDeep(name) : nullptr;
  if (Text* text = node ? node->GetComponent<Text>() : nullptr) text->text = value;
}

void SetShown(Node* holder, const char* name, bool shown) {
  if (Node* node = holder ? holder->FindDeep(name) : nullptr) node->SetActive(shown);
}

// The picture is set even when there is no utilities manager; only the size adjustment is left out
// then.
void SetPicture(Sprite* sprite, const std::string& picture) {
  if (!sprite) return;
  sprite->picture = picture;
  if (UtilitiesManager* utilities = UtilitiesManager::instance)
    utilities->FixImageSize(sprite, 400, 400, false);
}

// Ties a word found in a location picture's name to two local positions on the waiting screen: map
// for the globe's map node and marker for the marker node.
struct CityPlacement {
  std::string_view word;
  Vec2 map;
  Vec2 marker;
};
// Checked in this order; a later match overrides an earlier one.
constexpr CityPlacement kCities[] = {
    {"Helsinki", {248.9f, -8.0f}, {-151.1f, 40.1f}},
    {"NewYork", {-89.2f, -8.0f}, {73.3f, 24.9f}},
    {"Sydney", {47.1f, 23.2f}, {-17.5f, -55.0f}},
    {"Paris", {242.5f, -8.0f}, {-178.6f, 28.6f}},
    {"Moscow", {228.6f, -8.0f}, {-141.8f, 34.7f}},
    {"London", {273.6f, -8.0f}, {-186.0f, 37.1f}},
    {"Tokyo", {57.3f, -16.2f}, {-34.0f, 23.8f}},
    {"Istanbul", {232.3f, -8.0f}, {-150.4f, 23.7f}},
};
}  // namespace

// Rebuilds the views from scratch, so nothing from an earlier refresh survives in them, and pushes
// each to its element when there is one. The views are computed even without list elements.
// Sorting and layout come last, after the loop that pairs halls[i] with hallElements[i].
void HallManager::UpdatePlaylistVisuals() {
  if (playlistContent && hallElements.size() != halls.size()) BuildHallList();
  const int64_t gamesPlayed = Stat(DataManager::statsTotalGamesKey);
  const int32_t record = TrophyRecord();

  targetsEntryShown = gamesPlayed >= targetsGamesRequirement;
  bagHuntEntryShown = false;
  practiceEntryShown = true;
  // Offered from the third game on, as long as no private match has been counted.
  privateMatchOfferShown = Stat(DataManager::statsTotalPrivateMatches) == 0 && gamesPlayed > 2;
  privateMatchButtonShown = false;

  hallViews.assign(halls.size(), HallView());
  for (size_t i = 0; i < halls.size(); ++i) {
    const int hall = static_cast<int>(i);
    const Hall& entry = halls[i];
    HallView& view = hallViews[i];
    const int fee = EntryFee(hall);
    // One hall with a positive fee is enough to show the button; it was reset to false before the
    // loop.
    if (fee > 0) privateMatchButtonShown = true;
    view.hallIndex = hall;
    view.entryFee = fee;
    // The play hand can appear only on the first hall, and only before the first game. The ticket
    // hand can also be switched on below for a hall marked new.
    if (i == 0) view.ticketGuideHand = view.playGuideHand = gamesPlayed == 0;
    if (NotiBalls::instance && NotiBalls::instance->IsItemNew("Hall", hall)) {
      view.newTag = true;
      view.ticketGuideHand = true;
    }
    view.selected = false;
    view.bagTier = entry.hallRarity;
    view.baseSlot = entry.baseSlotSprite;
    view.priceText = UtilitiesManager::HandleBigNumbers(fee, false) + " " + CoinSymbol();
    // Three cases follow from the fee: below 0 the hall is hidden, at 0 it is shown but faded and
    // offline, and above 0 it can be used.
    view.shown = fee >= 0;
    // The fee is widened before doubling: 1,500,000,000 becomes 3,000,000,000, which would not fit
    // in 32 bits.
    view.prizeText =
        UtilitiesManager::HandleBigNumbers(2 * static_cast<int64_t>(fee), false) + CoinSymbol();
    view.requirementText = std::to_string(entry.unlockReq);
    if (i < hallElements.size()) view.trophyInfo.Bind(hallElements[i]);
    view.trophyInfo.UpdateVisuals(hall);
    // Reaching the requirement exactly unlocks the hall: with 500 required, a record of 499 is
    // locked and 500 is open.
    if (record < entry.unlockReq) {
      view.lockedView = true;
      view.lockedLogo = At(hallLockedLogos, hall);
    } else {
      view.unlockedView = true;
      view.logo = At(hallLogos, hall);
      view.logoPosition = {0.0f, -91.0f};
    }
    // Has to come after the lock choice, because an offline hall clears both the locked and the
    // unlocked view whatever the record says.
    if (fee <= 0) {
      view.opacity = 0.2f;
      view.interactive = false;
      view.offline = true;
      view.lockedView = view.unlockedView = false;
    } else {
      view.opacity = 1.0f;
      view.interactive = true;
      view.offline = false;
    }
    if (i < hallElements.size()) ApplyView(view, hallElements[i]);
  }
  SortHalls();
  RefreshListLayout();
}

// Copies a finished view onto an element by looking its parts up by name, so renaming a child in
// the element silently stops its updates. On the body only the alpha changes; its colour is kept.
void HallManager::ApplyView(const HallView& view, Node* element) const {
  if (!element) return;
  element->SetActive(view.shown);
  if (Sprite* body = element->GetComponent<Sprite>()) body->color.a = view.opacity;
  SetShown(element, "NewTag", view.newTag);
  SetShown(element, "TicketGuideHand", view.ticketGuideHand);
  SetShown(element, "PlayGuideHand", view.playGuideHand);
  SetShown(element, "Selected", view.selected);
  SetShown(element, "OfflineMark", view.offline);
  SetShown(element, "LockedView", view.lockedView);
  SetShown(element, "UnlockedView", view.unlockedView);
  if (Node* logo = element->FindDeep("LockedLogo"))
    if (Sprite* sprite = logo->GetComponent<Sprite>()) sprite->picture = view.lockedLogo;
  if (Node* logo = element->FindDeep("Logo")) {
    logo->localPosition = view.logoPosition;
    if (Sprite* sprite = logo->GetComponent<Sprite>()) {
      sprite->picture = view.logo;
      sprite->color = Color::White();
    }
  }
  if (Node* base = element->FindDeep("BaseSlot"))
    if (Sprite* sprite = base->GetComponent<Sprite>()) sprite->picture = view.baseSlot;
  SetText(element, "Price", view.priceText);
  SetText(element, "Prize", view.prizeText);
  SetText(element, "Requirement", view.requirementText);
}

// Fills the hallInfo view completely before touching the screen, so the view is valid even when
// some or none of the screen's parts are bound. A bad index leaves both as they were.
void HallManager::OpenHallInfo(int hallIndex) {
  if (hallIndex < 0 || hallIndex >= static_cast<int>(halls.size())) {
    Log::Warning("no hall " + std::to_string(hallIndex) + " to show");
    return;
  }
  const Hall& hall = halls[static_cast<size_t>(hallIndex)];
  hallInfo.shown = true;
  hallInfo.hallIndex = hallIndex;
  hallInfo.titleText = hall.hallName + " info";
  hallInfo.pointLimitText = std::string("5") + " points";
  // Only a ball speed of 1 reads as "Normal"; other values, not just 0, read as "Starter".
  hallInfo.ballSpeedText = hall.ballSpeed == 1 ? "Normal" : "Starter";
  hallInfo.logo = GetHallLogo(hallIndex);
  hallInfo.bagTier = hall.hallRarity;
  // Twice the fee, as in the play list, but written out in full instead of going through
  // HandleBigNumbers.
  hallInfo.prizeText = std::to_string(2 * static_cast<int64_t>(EntryFee(hallIndex))) + CoinSymbol();
  hallInfo.trophyInfo.Bind(hallInfoScreen);
  hallInfo.trophyInfo.UpdateVisuals(hallIndex);
  if (hallInfoScreen) hallInfoScreen->SetActive(true);
  if (hallInfoTitleText) hallInfoTitleText->text = hallInfo.titleText;
  if (hallInfoPointLimitText) hallInfoPointLimitText->text = hallInfo.pointLimitText;
  if (hallInfoBallSpeedText) hallInfoBallSpeedText->text = hallInfo.ballSpeedText;
  if (hallInfoPrizeText) hallInfoPrizeText->text = hallInfo.prizeText;
  if (hallInfoLogo) hallInfoLogo->picture = hallInfo.logo;
}

// Clears only the shown flag, so the view keeps the last hall's data until OpenHallInfo overwrites
// it. The click sounds even if the screen was not open.
void HallManager::CloseHallInfo() {
  hallInfo.shown = false;
  if (hallInfoScreen) hallInfoScreen->SetActive(false);
  if (AudioManager* audio = AudioManager::instance)
    audio->PlayRequestedClip(audio->clickSound, 1.0f);
}

// Searches the picture name for each city word, with case and spelling as in the table. Either
// output may be null. Without a match it returns false and leaves the outputs untouched.
bool HallManager::GlobePlacement(std::string_view locationPicture, Vec2* mapPosition,
                                 Vec2* markerPosition) {
  bool found = false;
  for (const CityPlacement& city : kCities) {
    if (locationPicture.find(city.word) == std::string_view::npos) continue;
    found = true;
    if (mapPosition) *mapPosition = city.map;
    if (markerPosition) *markerPosition = city.marker;
  }
  return found;
}

// Collects the hall's looks in the waitingScreen view first and then copies them to the bound
// sprites. An entry outside a list gives an empty picture name or white.
void HallManager::UpdateWaitingScreen(int entry, bool privateMatch) {
  WaitingScreenView& view = waitingScreen;
  view.privateMatch = privateMatch;
  view.logo = At(hallLogos, entry);
  view.cityBackground = At(hallCityBackgrounds, entry);
  view.locationText = At(hallLocationTextSprites, entry);
  // Taken from the same tile list that ActivateHall uses for the ground outside tournaments, so a
  // change to that list shows in both places.
  view.overlay = At(hallNewTileSprites, entry);
  view.shadowColor = At(mapOverlayShadowColors, entry, Color::White());
  view.globeColor = At(mapGlobeColors, entry, Color::White());
  view.globeGroundColor = At(mapGlobeGroundColors, entry, Color::White());
  // The location picture's name picks the city, so locationText has to be set first. For a name
  // without a known city, the view keeps the positions it already holds.
  GlobePlacement(view.locationText, &view.globeMapPosition, &view.markerPosition);

  SetPicture(waitingScreenLogo, view.logo);
  SetPicture(waitingScreenCityBackground, view.cityBackground);
  SetPicture(waitingScreenLocationText, view.locationText);
  if (waitingScreenOverlay) waitingScreenOverlay->picture = view.overlay;
  for (Sprite* shadow : waitingScreenShadows)
    if (shadow) shadow->color = view.shadowColor;
  // The private panel shares the shadow colour and is tinted for public matches too.
  if (waitingScreenPrivatePanel) waitingScreenPrivatePanel->color = view.shadowColor;
  if (waitingScreenGlobe) waitingScreenGlobe->color = view.globeColor;
  if (waitingScreenGlobeGround) waitingScreenGlobeGround->color = view.globeGroundColor;
  if (waitingScreenGlobeMap) waitingScreenGlobeMap->localPosition = view.globeMapPosition;
  if (waitingScreenGlobeMarker) waitingScreenGlobeMarker->localPosition = view.markerPosition;
}
