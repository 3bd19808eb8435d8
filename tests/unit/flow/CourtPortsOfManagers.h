#pragma once

#include <cstdint>
#include <string_view>

#include "game/CourtHost.h"
#include "game/CourtPorts.h"
#include "game/HallRules.h"
#include "game/ItemLevels.h"
#include "game/LocalPlayerRecord.h"
#include "game/MatchCounters.h"
#include "game/PlayerRecord.h"
#include "game/RemoteNumbers.h"
#include "platform/engine/Component.h"

class GameManager;

// The court's ports answered by the game's managers, for a court built beside a flow controller:
// the flow controller is the court's host; the record, the hall table, the collection, the
// match's counters and the remote settings are those of the data, hall, collection, challenge
// and cloud managers running in the world at the time of the call, each with the court's own
// answer while its manager is not running. There is no tutorial and no tournament (the court's
// own answers: nothing blocked, the normal score limit); a test wanting them sets the real ones
// into the ports. Without player data the record is the local one kept here. It hangs on the flow
// controller's node, so it lives as long as the world.
class CourtPortsOfManagers : public Component,
                             public CourtHost,
                             public PlayerRecord,
                             public HallRules,
                             public ItemLevels,
                             public MatchCounters,
                             public RemoteNumbers {
 public:
  explicit CourtPortsOfManagers(GameManager& game) : game_(game) {}

  // The ports for MatchScene::Build.
  CourtPorts Ports();
  // The record of a game without player data (offline).
  LocalPlayerRecord localRecord;

  // CourtHost: the flow controller.
  DataValue GetPlayerInfo(std::string_view player, std::string_view wantedInfo) const override;
  int GetCurrentHall() const override;
  bool IsMasterClient() const override;
  bool IsTouchOverUIObject(Vec2 touchPos) const override;
  void OnGameEnd(std::string_view winner, int yourScore, int opponentScore, int scoreLimit,
                 bool playingAgainstBot) override;
  void EndMinigame(std::string_view reason, int win) override;
  void MinigameShotMade() override;
  bool FreeMinigame() const override;
  bool PhasedInMinigame() const override;
  void MessageFromBot(std::string_view type) override;
  // PlayerRecord: the data manager's statistics, else the local record.
  int64_t Stat(std::string_view key) const override;
  // HallRules: the hall manager's table and the ring of the hall it dressed.
  int HallBallSpeedClass(int hallIndex) const override;
  Color HallRangeRingColor(int hallIndex) const override;
  // ItemLevels: the collection.
  int MoveLevel(int moveIndex) const override;
  int MoveMaxPotentialLevel(int moveIndex) const override;
  float GetStatModifier(int stat, int total) const override;
  int GetTotalStats(int stat) const override;
  int GetItemCountWithType(std::string_view itemType) const override;
  // MatchCounters: the challenge manager.
  void AddToThisGamesData(std::string_view key, int amount) override;
  // RemoteNumbers: the cloud manager's settings once found.
  double RemoteSettingNumber(std::string_view key, double fallback) const override;

 private:
  GameManager& game_;
};
