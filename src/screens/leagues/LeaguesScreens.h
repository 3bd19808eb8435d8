#pragma once

class GameManager;
class LastWeekPopup;
class LeaderboardSection;
class MainMenu;
class Node;
class TournamentScreen;
class UiCanvas;

// Builds the screens of the weekly board and the tournaments into the main menu: the leaderboard
// section (in place of its coming-soon card), the tournament card of the events section, the
// tournament screen with its bracket, and last week's results. They draw the leaderboard and
// tournament managers through their running instances, so they also build without them.
class LeaguesScreens {
 public:
  // What was built.
  struct Parts {
    LeaderboardSection* leaderboard = nullptr;
    LastWeekPopup* lastWeek = nullptr;
    TournamentScreen* tournament = nullptr;
    Node* tournamentCard = nullptr;
  };

  // Builds them on the menu's canvas; the leaderboard page's and the events page's coming-soon
  // cards (when given) make way.
  static Parts Build(UiCanvas& canvas, MainMenu& menu, GameManager& game, Node* leaderboardSoon,
                     Node* eventsSoon);
};
