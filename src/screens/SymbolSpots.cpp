/*
 * Makes invisible target pictures and points the collection manager at the nodes its flying
 * symbols start from and land on. Nothing is kept here, so a later claim overwrites an earlier
 * one.
 */
#include "screens/SymbolSpots.h"

#include "economy/CollectionManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiRect.h"

Node* SymbolSpots::Spot(Node* parent, const std::string& picture, Vec2 size) {
  UiImage* image = UiFactory::Image(parent, "SymbolSpot", picture, 1.0f);
  RectOf(image->node())->Place(UiAnchor::Center, {}, size);
  image->sprite()->color = Color::White().WithAlpha(0.0f);
  return image->node();
}

void SymbolSpots::ClaimPot(Node* pot, Node* yours, Node* opponents) {
  CollectionManager* collection = CollectionManager::instance;
  if (!collection) return;
  collection->currencyGoalWaitingScreen = pot;
  collection->waitingScreenYourSource = yours;
  collection->waitingScreenOpponentSource = opponents;
}

// Reads the old goal before replacing it, so a caller can put it back with a later claim; nullptr
// also comes back when there is no collection.
Node* SymbolSpots::ClaimTrophies(Node* source, Node* goal) {
  CollectionManager* collection = CollectionManager::instance;
  if (!collection) return nullptr;
  collection->waitingScreenTrophySource = source;
  Node* before = collection->trophyGoal;
  if (goal) collection->trophyGoal = goal;
  return before;
}
