#pragma once

class Random;

// Dresses both figures for a match against the bot: the local one in the skin, racket and
// move of the selected line-up; the bot from the collection by the opponent's trophy record,
// or, without a collection, in another skin with a racket and a move of its own.
class BotMatchDress {
 public:
  // Dresses the figures of the running court (nothing without one).
  static void DressFigures(Random& random);
};
