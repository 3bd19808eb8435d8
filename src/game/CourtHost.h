#pragma once

#include <string_view>

#include "common/DataValue.h"
#include "common/Vec2.h"

// What the court asks of the game around it: who plays, whether a touch belongs to the
// interface, and where a match's and a minigame's end go.
class CourtHost {
 public:
  virtual ~CourtHost() = default;
  // Information about a player: "Name", "Trophy", "TrophyMax", "AvatarIndex"; null when unknown.
  virtual DataValue GetPlayerInfo(std::string_view player, std::string_view wantedInfo) const = 0;
  // The selected hall (index into the hall table).
  virtual int GetCurrentHall() const = 0;
  // Whether this device leads the match: true outside a room, else the room's master.
  virtual bool IsMasterClient() const = 0;
  // Whether a touch that starts at this screen point lies on an interface control.
  virtual bool IsTouchOverUIObject(Vec2 touchPos) const = 0;
  // The match has ended.
  virtual void OnGameEnd(std::string_view winner, int yourScore, int opponentScore, int scoreLimit,
                         bool playingAgainstBot) = 0;
  // A minigame attempt has ended with a reason and a win.
  virtual void EndMinigame(std::string_view reason, int win) = 0;
  // The player has made a shot in a minigame.
  virtual void MinigameShotMade() = 0;
  // The bot says something of a kind ("PlayerScored").
  virtual void MessageFromBot(std::string_view type) = 0;
  // The running Targets attempt is the daily free one (lower prizes, slower targets).
  virtual bool FreeMinigame() const { return false; }
  // A minigame attempt has been started and not yet left (the drum roll eases meanwhile).
  virtual bool PhasedInMinigame() const { return false; }
};
