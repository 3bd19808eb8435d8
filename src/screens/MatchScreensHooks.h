#pragma once

#include <functional>

// What the match screens ask of the rest of the game (the menu).
struct MatchScreensHooks {
  // Takes the menu's play section into view: after "Menu" on the results, and after a refused
  // "Play again" (unset: the menu as the flow leaves it).
  std::function<void()> showPlaySection;
  // Starts a search in the current hall as the menu's play button does (unset: the screens ask
  // the flow themselves, or play the bot at once when the game has no room service).
  std::function<void()> startSearch;
};
