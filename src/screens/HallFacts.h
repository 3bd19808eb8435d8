#pragma once

#include <string>

#include "platform/engine/Color.h"

class HallCatalogue;

// What the menus show of one hall, read from the hall table, the remote entry fees, the
// player's trophy record and the trophy rules of the running game. Without the game's managers
// (playing offline) the authored catalogue stands in for the hall table and every hall is a
// practice hall without a fee.
struct HallFacts {
  int hall = 0;
  bool exists = false;  // a hall of the table
  std::string name;
  std::string logo;
  Color colour = Color::White();
  int unlockReq = 0;
  bool locked = false;    // the trophy record is below its requirement
  bool listed = true;     // shown in the menus (a negative fee hides it)
  bool closed = false;    // not offered online (no fee while the player's data is there)
  bool practice = false;  // no player data: a match against the bot without a stake
  int fee = 0;
  int prize = 0;
  int trophyWin = 0;   // what a win would give now
  int trophyLoss = 0;  // what a loss would take now (a positive number)
  int ballSpeed = 0;

  // The facts of a hall; fallback is read when the game has no hall manager.
  static HallFacts Read(int hall, const HallCatalogue& fallback);
  // Number of halls in the table (or the fallback).
  static int Count(const HallCatalogue& fallback);
  // The player's trophy record (0 without a collection).
  static int TrophyRecord();
  // The coins the player holds now (0 without a collection).
  static int Coins();
  // A number in the game's big-number form ("12 500").
  static std::string Number(long long value);
  // A number in at most five characters, for a small counter: "9 999", "12.3K", "456K",
  // "1.23M" (rounded down, never more than it is).
  static std::string Compact(long long value);
  // The trophies a loss takes, as shown beside the trophy: "-10", or "0" when it takes none.
  static std::string Loss(long long trophies);
};
