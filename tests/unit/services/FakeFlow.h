#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/Words.h"
#include "game/FlowControls.h"

// The flow controller as the economy and the services see it, for tests: it keeps the pop-ups
// and counts the other calls; the hall and the opponent's trophy record are set by the test.
class FakeFlow : public FlowControls {
 public:
  void ShowPopUpMessage(std::string_view message) override { popUps.emplace_back(message); }
  void ShowRematchAndLeave() override { ++rematchAndLeaveShown; }
  void ShareLineUp() override { ++lineUpsShared; }
  int GetCurrentHall() const override { return currentHall; }
  DataValue GetPlayerInfo(std::string_view player, std::string_view wantedInfo) const override {
    if (player == words::kOpponent && wantedInfo == words::kInfoTrophyMax)
      return DataValue(opponentTrophyMax);
    return DataValue();
  }
  // The last pop-up, empty before any.
  std::string lastPopUp() const { return popUps.empty() ? std::string() : popUps.back(); }

  std::vector<std::string> popUps;
  int rematchAndLeaveShown = 0;
  int lineUpsShared = 0;
  int currentHall = 0;
  int32_t opponentTrophyMax = 0;
};
