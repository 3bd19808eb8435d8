/*
 * Sends a press on a menu card to the tournament screen, a minigame or a hall, depending on its
 * mode. A hall must pass a trophy check before it becomes the current level, and the cards share
 * one selection by resetting each other's ticket animators. OnBuild has to supply the index first,
 * since the check, the level and the hall information all use it.
 */
#include "flow/MapElement.h"

#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/NotiBalls.h"
#include "flow/GameManager.h"
#include "game/Minigames.h"
#include "game/Tournaments.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"

namespace {
constexpr const char* kState = "State";
}

void MapElement::Start() {
  UnselectMap();
}

namespace {
void MoveToMinigame(std::string_view minigame) {
  if (GameManager* game = GameManager::instance; game && game->ports().minigames)
    game->ports().minigames->MoveToMinigame(minigame);
}
}  // namespace

void MapElement::OnBuild(int index) {
  globalIndex = index;
}

void MapElement::SelectMap() {
  if (gameMode == words::kModeTournament) {
    if (GameManager* game = GameManager::instance; game && game->ports().tournaments)
      game->ports().tournaments->OpenCloseTournamentScreen();
    return;
  }
  if (gameMode == words::kModeTargets || gameMode == words::kModeBagHunt) {
    MoveToMinigame(gameMode);
    return;
  }
  // The card's mode is spelled "Robot", so it is mapped to the minigame's own mode name here.
  if (gameMode == "Robot") {
    MoveToMinigame(words::kModeRobots);
    return;
  }
  if (gameMode != words::kModeNormal) return;

  if (ticketGuideHand) ticketGuideHand->SetActive(false);
  // Only one card of the normal list is selected.
  GameManager* game = GameManager::instance;
  if (game && game->screens().normalPlayListContentHolder) {
    // This runs before the trophy check, so pressing a locked hall still unselects the other cards
    // while the current level stays as it was.
    for (const auto& child : game->screens().normalPlayListContentHolder->children()) {
      auto* other = child->GetComponent<MapElement>();
      if (!other || other == this || !other->ticketAnimator) continue;
      if (other->ticketAnimator->GetInteger(kState) != 0)
        other->ticketAnimator->SetInteger(kState, 0);
    }
  }
  const int32_t record =
      CollectionManager::instance ? CollectionManager::instance->RequestAmount("TrophyMax") : 0;
  HallManager* halls = HallManager::instance;
  // An index outside the hall list, or no hall manager, gives a requirement of 0, which a record
  // of 0 already meets.
  const int32_t requirement =
      halls && globalIndex >= 0 && globalIndex < static_cast<int>(halls->halls.size())
          ? halls->halls[static_cast<size_t>(globalIndex)].unlockReq
          : 0;
  // The record has to reach the requirement: at 500, a record of 499 is refused and 500 passes.
  if (record < requirement) {
    if (game)
      game->ShowPopUpMessage("Unlocked at " + std::to_string(requirement) +
                             UtilitiesManager::GetSymbolToText("Trophy"));
    return;
  }
  if (game) game->SetCurrentLevel(globalIndex);
  if (ticketAnimator) ticketAnimator->SetInteger(kState, 1);
  // The notification is removed only while the tag is showing, so selecting the card again does
  // not remove it twice.
  if (newTag && newTag->activeSelf()) {
    newTag->SetActive(false);
    if (NotiBalls::instance)
      NotiBalls::instance->AddOrRemoveNotificationBalls(false, "Hall", globalIndex);
  }
}

// No hall index is passed on; SelectMap is where this card's hall becomes the current level.
void MapElement::PlayMap() {
  if (GameManager::instance) GameManager::instance->FindOpponent(false);
}

void MapElement::PressInfo() {
  if (HallManager::instance) HallManager::instance->OpenHallInfo(globalIndex);
}

void MapElement::UnselectMap() {
  if (ticketAnimator) ticketAnimator->SetInteger(kState, 0);
}
