#pragma once

#include <string>
#include <string_view>

class GameManager;

// The words the match screens write about a match: the hall and its level, the players' names
// and trophies as the flow reports them (another player's name filtered), amounts with their
// symbols, and a running clock.
class LobbyTexts {
 public:
  // The current hall's name ("Hall 2" when the hall table is not there).
  static std::string HallName(const GameManager& game);
  // The current hall's level and entry fee: "Starter hall · entry 50 <coin>".
  static std::string LevelText(const GameManager& game);
  // A player's name ("You" or "Opponent"), as the flow gives it.
  static std::string Name(const GameManager& game, std::string_view player);
  // A player's trophies with the trophy symbol.
  static std::string Trophies(const GameManager& game, std::string_view player);
  // An amount with its symbol first: "<coin> 1,250".
  static std::string Amount(std::string_view type, long long amount);
  // Seconds as a clock: "0:07", "1:15".
  static std::string Clock(double seconds);
  // The status line the flow wrote, without its "nothing" mark ("--").
  static std::string Status(const GameManager& game);
};
