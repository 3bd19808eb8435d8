#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/Vec2.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

class Node;
class Sprite;
class Text;

// The hall table, the list of halls to play, the hall info screen, the waiting screen's hall
// picture, and the court dressing for the hall a match is played in.
class HallManager : public Behaviour {
 public:
  // One hall; its hall number is its position in halls.
  struct Hall {
    std::string hallName;
    int32_t ballSpeed = 0;    // 0 starter, 1 normal, 2 expert
    int32_t hallRarity = 0;   // bag tier won here, item rarity of the bots met here
    int32_t unlockReq = 0;    // trophy record needed to enter
    int32_t trophyLimit = 0;  // wins raise trophies only below this (0: never)
    int32_t trophyWin = 0;
    int32_t trophyLoss = 0;  // its absolute value is used
    int32_t matchmakingGroup = 0;
    Color mapSlotColor = Color::White();
    std::string baseSlotSprite;
    std::string hallLogo;
  };

  HallManager();
  ~HallManager() override;

  // The one hall manager of the running game, or nullptr.
  static HallManager* instance;

  // The hall table (authored data, from the game's assets).
  std::vector<Hall> halls;

  // Whether a trophy record (the player's or the opponent's) opens the hall.
  bool EntryTrophiesHasAccessToHall(int hallIndex, int32_t trophies) const;
  // The logo of a hall; the first hall's logo for an index past the list.
  const std::string& GetHallLogo(int index) const;

  // Redraws every hall of the play list, then orders the list.
  void UpdatePlaylistVisuals();
  // Orders the play list: open halls first, highest entry fee first, then locked halls.
  void SortHalls();
  // Unselects every hall element.
  void UnselectAllMaps();
  // The play tab was shown: redraw and unselect all.
  void EnterPlay();
  // The remote settings were read (enable) or not found: shows the halls-disabled notice when
  // not, then redraws the list.
  void EnableOnlineHalls(bool enable);
  // Shows the info screen of a hall.
  void OpenHallInfo(int hallIndex);
  // Hides the hall info screen.
  void CloseHallInfo();
  // Dresses the waiting screen for the hall a match is about to be played in.
  void UpdateWaitingScreen(int entry, bool privateMatch);

  // Dresses the court for a match of a game mode ("Normal", "Tournament", "Tutorial", "Targets",
  // "BagHunt", "Robots") in a hall.
  void ActivateHall(std::string_view type, int hallIndex);
  // Hides the minigame worlds, the robots and every scenery group.
  void ResetWorld();
  // Hides every pooled spectator.
  void RemoveAudience();
  // Places the spectators of a hall on its stands.
  void GenerateAudience(int popularity, int hallIndex);

  // The ordering key of a hall in the play list (descending keys come first).
  static float HallSortKey(int hallIndex, int entryFee, bool unlocked);

  // The halls the game ships with, used when the authored table cannot be read.
  static std::vector<Hall> DefaultHalls();
};
