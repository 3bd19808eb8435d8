/*
 * Fills the main menu's leaderboard and events pages and adds two canvas-wide screens, then ties
 * them together with signals. Build hides the placeholder cards first, then creates the tournament
 * screen before its card, because the card stores its click connection in that screen. Switching
 * menu sections drives the leaderboard's enter and leave calls. The tournament manager is looked
 * up only at the moment of a click, so building works while none is running.
 */
#include "screens/leagues/LeaguesScreens.h"

#include "flow/TournamentManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/MainMenu.h"
#include "screens/ScreenLook.h"
#include "screens/leagues/LastWeekPopup.h"
#include "screens/leagues/LeaderboardSection.h"
#include "screens/leagues/TournamentScreen.h"

namespace {
// The events section's tournament card, in the look of the section's other cards and below
// them (the page's foot): the whole card opens the tournament screen.
Node* BuildTournamentCard(Node* page, TournamentScreen& screen) {
  UiButton* card = ScreenLook::Button(page, "TournamentCard", "", "Grey");
  RectOf(card->node())->Place(UiAnchor::Bottom, {0, 30}, {900, 250});
  // Children go into the button's body when the button has one, and straight onto its node
  // otherwise.
  Node* body = card->body ? card->body : card->node();
  RectOf(ScreenLook::Icon(body, "Trophy", "iconTrophy")->node())
      ->Place(UiAnchor::Left, {40, 10}, {180, 180});
  UiLabel* title = ScreenLook::Label(body, "Title", "Tournament", UiStyle::kHeading);
  RectOf(title->node())->Place(UiAnchor::TopLeft, {250, -30}, {420, 90});
  title->align = Text::Align::Left;
  title->wrap = false;
  UiLabel* line = ScreenLook::Label(body, "Line", "Four rounds to the final: <sprite=0> 10 000",
                                    UiStyle::kBody, Text::Font::Body);
  RectOf(line->node())->Place(UiAnchor::TopLeft, {250, -120}, {610, 100});
  line->align = Text::Align::Left;
  UiLabel* price = ScreenLook::Label(body, "Price",
                                     std::to_string(TournamentManager::kEntryCash) + " <sprite=1>",
                                     UiStyle::kHeading);
  RectOf(price->node())->Place(UiAnchor::TopRight, {-40, -35}, {200, 80});
  price->wrap = false;
  // OpenCloseTournamentScreen both opens and closes, so the ScreenShown test keeps a tap on the
  // card from closing a screen that is already up.
  screen.cardClicked = card->clicked.Connect([] {
    if (TournamentManager* t = TournamentManager::instance; t && !t->ScreenShown())
      t->OpenCloseTournamentScreen();
  });
  return card->node();
}
}  // namespace

LeaguesScreens::Parts LeaguesScreens::Build(UiCanvas& canvas, MainMenu& menu, GameManager& game,
                                            Node* leaderboardSoon, Node* eventsSoon) {
  Parts p;
  if (leaderboardSoon) leaderboardSoon->SetActive(false);
  if (eventsSoon) eventsSoon->SetActive(false);
  p.leaderboard = LeaderboardSection::Build(menu.Page(MainMenu::kLeaderboard), canvas);
  p.tournament = TournamentScreen::Build(canvas, game);
  p.tournamentCard = BuildTournamentCard(menu.Page(MainMenu::kEvents), *p.tournament);
  p.lastWeek = LastWeekPopup::Build(canvas);
  LeaderboardSection* section = p.leaderboard;
  // The board is fetched as its section is entered.
  section->sectionEntered = menu.pager->sectionEntered.Connect([section](int index) {
    if (index == MainMenu::kLeaderboard) {
      section->OnEnter();
    } else {
      // Runs for every section other than the leaderboard, so OnLeave can also come when the
      // leaderboard was not the section just left.
      section->OnLeave();
    }
  });
  return p;
}
