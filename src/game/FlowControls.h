#pragma once

#include <string_view>

#include "common/DataValue.h"

// What the economy and the services ask of the flow controller.
class FlowControls {
 public:
  virtual ~FlowControls() = default;
  // Shows a short message to the player.
  virtual void ShowPopUpMessage(std::string_view message) = 0;
  // Shows the rematch and leave buttons once a match's rewards are settled.
  virtual void ShowRematchAndLeave() = 0;
  // Tells the opponent of the local player's line-up.
  virtual void ShareLineUp() = 0;
  // The selected hall (index into the hall table).
  virtual int GetCurrentHall() const = 0;
  // Information about a player: "Name", "Trophy", "TrophyMax", "AvatarIndex"; null when unknown.
  virtual DataValue GetPlayerInfo(std::string_view player, std::string_view wantedInfo) const = 0;
};
