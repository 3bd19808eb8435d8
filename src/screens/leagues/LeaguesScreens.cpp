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
// The events section's tournament card: what a tournament is and the way into its screen.
Node* BuildTournamentCard(Node* page, TournamentScreen& screen) {
  Node* card = ScreenLook::Panel(page, "TournamentCard", "panelCard")->node();
  RectOf(card)->Place(UiAnchor::Center, {0, -40}, {900, 1000});
  Node* ribbon = card->CreateChild("Ribbon");
  ribbon->AddComponent<UiRect>()->Place(UiAnchor::Top, {0, 58}, {640, 110});
  ScreenLook::DressPanel(ribbon, "ribbon", Color::White(), 1.0f);
  UiLabel* title = ScreenLook::Label(ribbon, "Title", "Tournament", UiStyle::kHeading);
  RectOf(title->node())->Fill(96, 32, 96, 6);
  title->wrap = false;
  RectOf(ScreenLook::Icon(card, "Trophy", "iconTrophy")->node())
      ->Place(UiAnchor::Top, {0, -110}, {280, 280});
  UiLabel* text = ScreenLook::Label(card, "Text",
                                    "Sixteen players, four rounds: Qualifiers, Quarter-final, "
                                    "Semi-final and the Final to ten points.",
                                    UiStyle::kBody, Text::Font::Body, UiStyle::kTextDark);
  RectOf(text->node())->FillWidth(1, 200, -420, 60);
  UiLabel* prize = ScreenLook::Label(card, "Prize", "Win it all for <sprite=0> 10 000",
                                     UiStyle::kHeading, Text::Font::Display, UiStyle::kYellow);
  RectOf(prize->node())->FillWidth(1, 90, -640, 40);
  prize->wrap = false;
  UiButton* open = ScreenLook::Button(card, "Open", "Brackets", "Green");
  open->rect()->Place(UiAnchor::Bottom, {0, 60}, {520, 190});
  screen.cardClicked = open->clicked.Connect([] {
    if (TournamentManager* t = TournamentManager::instance; t && !t->ScreenShown())
      t->OpenCloseTournamentScreen();
  });
  return card;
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
      section->OnLeave();
    }
  });
  return p;
}
