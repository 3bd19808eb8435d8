/*
 * Presents last week's result as a popup driven by the leaderboard manager's state. Update opens
 * the popup when the manager's lastWeekResultsShown is set and redraws it when the manager's
 * revision has moved on. Closing goes the other way: the popup's closed signal tells the manager
 * to end its screen. Presses on the podium go through the manager for a user id and on to the
 * profile screen, but only for places that the last redraw filled.
 */
#include "screens/leagues/LastWeekPopup.h"

#include <string>

#include "economy/LeaderboardManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/AvatarView.h"
#include "screens/ScreenLook.h"
#include "screens/account/ProfileScreen.h"
#include "screens/leagues/LeaderboardRow.h"

namespace {
// Indexed by place, with 0 for the first: gold, silver, bronze.
constexpr Color kMedals[3] = {Color::FromBytes(0xff, 0xd2, 0x3f),
                              Color::FromBytes(0xd4, 0xdc, 0xe8),
                              Color::FromBytes(0xe0, 0x8a, 0x4a)};
// The podium's order from the left: second, first, third; the first stands highest.
constexpr int kPodiumPlace[3] = {1, 0, 2};
// Indexed by position from the left, unlike kMedals and kPlaces, which go by place. The middle
// spot, the winner's, is raised by 110.
constexpr float kPodiumLift[3] = {40.0f, 110.0f, 0.0f};
constexpr const char* kPlaces[3] = {"1st", "2nd", "3rd"};
}  // namespace

LastWeekPopup* LastWeekPopup::Build(UiCanvas& canvas) {
  UiPopup* popup = ScreenLook::Popup(canvas, "LastWeek", {960, 1460}, "Last week");
  auto* self = canvas.node()->AddComponent<LastWeekPopup>();
  self->popup = popup;
  Node* body = popup->panel->Find("Body");
  UiLabel* heading = ScreenLook::Label(body, "Heading", "The final board", UiStyle::kHeading,
                                       Text::Font::Display, UiStyle::kTextDark);
  RectOf(heading->node())->FillWidth(1, 80, -10);
  heading->wrap = false;
  self->competitors =
      ScreenLook::Label(body, "Competitors", "", UiStyle::kBody, Text::Font::Body, UiStyle::kNavy);
  RectOf(self->competitors->node())->FillWidth(1, 60, -96);
  for (int i = 0; i < 3; ++i) {
    // Here i is the position on screen and k the place. The left spot, i = 0, has k = 1, so it is
    // named "Place2" and stored at index 1. Only the layout uses i; the arrays and the press
    // handler use k, as Update and PressTop3 do.
    const size_t k = static_cast<size_t>(kPodiumPlace[i]);
    Node* spot = ScreenLook::Panel(body, "Place" + std::to_string(k + 1), "panelDark")->node();
    // The spots stand 290 apart and are 270 wide, which leaves 20 between them. Their vertical
    // offsets come to -150, -80 and -190 from the left, so the first place is the highest.
    RectOf(spot)->Place(UiAnchor::Top,
                        {(static_cast<float>(i) - 1.0f) * 290.0f, -(190.0f - kPodiumLift[i])},
                        {270, 470});
    self->podium[k] = spot;
    UiImage* medal = ScreenLook::Icon(spot, "Medal", "iconTrophy");
    RectOf(medal->node())->Place(UiAnchor::Top, {0, -16}, {90, 90});
    medal->sprite()->color = kMedals[k];
    Node* avatarBox = UiFactory::Box(spot, "Avatar");
    RectOf(avatarBox)->Place(UiAnchor::Top, {0, -116}, {150, 150});
    self->avatars[k] = AvatarView::Build(avatarBox, "View");
    self->names[k] = ScreenLook::Label(spot, "Name", "", UiStyle::kSmall, Text::Font::Body);
    RectOf(self->names[k]->node())->FillWidth(1, 60, -282, 14);
    self->names[k]->wrap = false;
    self->scores[k] =
        ScreenLook::Label(spot, "Score", "", UiStyle::kBody, Text::Font::Display, UiStyle::kYellow);
    RectOf(self->scores[k]->node())->FillWidth(1, 64, -350, 14);
    self->scores[k]->wrap = false;
    UiLabel* place = ScreenLook::Label(spot, "PlaceText", kPlaces[k], UiStyle::kSmall);
    RectOf(place->node())->FillWidth(0, 50, 16, 14);
    self->podiumTaps[k] = spot->AddComponent<UiButton>();
    self->podiumTapped_[k] =
        self->podiumTaps[k]->clicked.Connect([self, k] { self->PressTop3(static_cast<int>(k)); });
  }
  self->congrats = ScreenLook::Panel(body, "Congrats", "panelLight", UiStyle::kYellow)->node();
  RectOf(self->congrats)->FillWidth(0, 300, 230, 10);
  self->congratsText = ScreenLook::Label(self->congrats, "Text", "", UiStyle::kBody,
                                         Text::Font::Display, UiStyle::kTextDark);
  RectOf(self->congratsText->node())->FillWidth(1, 120, -30, 30);
  self->prizeText = ScreenLook::Label(self->congrats, "Prize", "", UiStyle::kTitle);
  RectOf(self->prizeText->node())->FillWidth(0, 120, 30, 30);
  self->prizeText->wrap = false;
  Node* own = UiFactory::Box(body, "YourRow");
  // This band overlaps the one of the congratulation panel; Update shows at most one of the two.
  RectOf(own)->FillWidth(0, 150, 300, 0);
  self->yourRow = LeaderboardRow::Build(own, "Entry");
  self->close = ScreenLook::Button(body, "Close", "OK", "Green");
  self->close->rect()->Place(UiAnchor::Bottom, {0, 20}, {460, 180});
  self->closeLabel = ScreenLook::LabelOf(self->close);
  self->clicked_ = self->close->clicked.Connect([popup] { popup->Close(); });
  self->closed_ = popup->closed.Connect([self] { self->Closed(); });
  return self;
}

void LastWeekPopup::Closed() {
  LeaderboardManager* boards = LeaderboardManager::instance;
  // Update opens the popup again for as long as lastWeekResultsShown is set, so a close has to
  // reach the manager. The test skips the call when the manager has already ended the screen.
  if (boards && boards->lastWeekResultsShown) boards->CloseLastWeeksResults();
}

void LastWeekPopup::PressTop3(int place) {
  LeaderboardManager* boards = LeaderboardManager::instance;
  ProfileScreen* profile = ProfileScreen::instance;
  // The range tests stand before shown_ is indexed. A place drawn as "-" has shown_ false and so
  // ignores the press.
  if (!boards || !profile || place < 0 || place > 2 || !shown_[static_cast<size_t>(place)]) return;
  const std::string id = boards->PressTop3(place);
  if (id.empty()) return;
  const LeaderboardManager::Winner& w = boards->lastWeekTop[static_cast<size_t>(place)];
  profile->OpenPlayer(id, w.username, w.avatarIndex);
}

void LastWeekPopup::Update() {
  LeaderboardManager* boards = LeaderboardManager::instance;
  if (!boards) return;
  // The flag only opens the popup here; clearing it elsewhere does not close a popup that is
  // already open.
  if (boards->lastWeekResultsShown && !popup->isOpen()) popup->Open();
  // While the popup is closed drawn_ is left alone, so a revision that changed in the meantime is
  // drawn once it opens.
  if (!popup->isOpen() || boards->revision == drawn_) return;
  drawn_ = boards->revision;
  // The manager must hold a board other than the current week's and have finished fetching. Until
  // then the count reads "Loading.." and the three places are drawn empty.
  const bool arrived = !boards->shownCurrent && !boards->fetchingScores;
  competitors->SetText(arrived ? boards->playerCountText : "Loading..");
  for (size_t k = 0; k < 3; ++k) {
    const LeaderboardManager::Winner& w = boards->lastWeekTop[k];
    // A place is filled only if the winner has a user id and the board's row at that index exists
    // and is shown. The size is tested before the row is read, as a board may have fewer than
    // three rows.
    const bool has =
        arrived && !w.userId.empty() && k < boards->rows.size() && boards->rows[k].shown;
    shown_[k] = has;
    avatars[k]->node()->SetActive(has);
    if (has) avatars[k]->Show(w.avatarIndex);
    names[k]->SetText(has ? w.username : "-");
    scores[k]->SetText(has ? "<sprite=0> " + w.scoreText : "");
  }
  congrats->SetActive(boards->congratsShown);
  if (boards->congratsShown) {
    const int place = boards->yourElementLastWeek.place;
    // The place counts from 0, so 0 gives "You placed 1st!". A value outside 0 to 2 takes the
    // general wording instead of indexing past kPlaces.
    congratsText->SetText(std::string("You placed ") +
                          (place >= 0 && place < 3 ? kPlaces[place] : "in the top three") + "!");
    prizeText->SetText("<sprite=1> " + boards->congratsPrizeText);
  }
  yourRow->node()->parent()->SetActive(!boards->congratsShown &&
                                       boards->yourElementLastWeek.loaded);
  yourRow->Show(boards->yourElementLastWeek);
  // Only the label differs; either way the press just closes the popup, and the closed signal does
  // the rest.
  closeLabel->SetText(boards->PrizeToCollect() ? "Collect" : "OK");
}
