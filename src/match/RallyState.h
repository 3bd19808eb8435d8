#pragma once

#include <string>

// Where the match stands and where the ball is in its rally: whether a match is on, the scores
// and the limit, who serves and whose turn it is, the serve's own bounce, the main contact,
// the serve placement, the rally's and the minigame's counts, and the bot's return on its way.
struct RallyState {
  bool gameOn = false;
  int yourScore = 0;
  int opponentScore = 0;
  int scoreLimit = 5;
  // The local player won the previous match (the loser of a rematch serves first).
  bool lastWinner = false;
  // Who serves ("You" or "Opponent"), whose turn it is, and whether the ball waits in the
  // server's hand.
  std::string servingTurn = "You";
  bool yourTurn = true;
  bool ballInHand = true;
  // A serve in flight, and whether it has taken its bounce on the server's own half.
  bool ballIsServe = false;
  bool serveBounced = false;
  // The ball has bounced on the shot's landing point.
  bool hasHitMainContact = false;
  // A ball has been struck in this match. The other device says who it is, what it plays with
  // and that it has entered the hall before it strikes its first ball, and before this side
  // serves (the server waits for the other device in the hall): from here on its handshake is
  // over.
  bool ballStruckThisMatch = false;
  // The serve placement: finished, being completed at once, the first of the match.
  bool ballResetDone = false;
  bool forcingBallReset = false;
  bool firstReset = false;
  // Hits in this rally (online matches; long rallies speed up).
  int onlineCurrentRoundHitCount = 0;
  // The local player's swings that met nothing since the last hit (the guide shows after three).
  int missesAmount = 0;
  // Returns in the robots minigame.
  int robotsScore = 0;
  // The bot's return is on its way, struck after its human-like delay: the ball is not missed
  // meanwhile.
  bool botHitDelayed = false;
};
