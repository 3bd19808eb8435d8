#pragma once

#include <string>

#include "common/DataValue.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

// One match of a profile's match list, drawn from its history record: both names (filtered),
// scores, avatar and special-move thumbnails, the colours of the result and the hall's logo.
class GameHistoryElement : public Component {
 public:
  // Shows a match history record ("Name1", "Score1", "Winner", ... as the history keeps them).
  void UpdateVisuals(const DataValue& record);

  std::string name1Text, name2Text;
  std::string score1Text, score2Text;
  std::string avatar1Thumbnail, avatar2Thumbnail;
  std::string move1Thumbnail, move2Thumbnail;
  std::string hallLogo;
  Color slotColor = Color::White();
  Color score1Color = Color::White();
  Color score2Color = Color::White();

  // Colours of the scene.
  Color slotColorWin = Color::FromBytes(70, 150, 255);
  Color slotColorLoss = Color::FromBytes(235, 90, 100);
  Color winnerScoreColor = Color::FromBytes(255, 214, 64);
  Color lossScoreColor = Color::White();
};
