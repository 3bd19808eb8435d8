/*
 * Stateless helpers that give the collection screens a common look and arrange their rows. Where a
 * manager is not running they fall back instead of failing: rarities use local tables, the line-up
 * is 0 and a click is silent.
 */
#include "screens/collection/CollectionLook.h"

#include <array>

#include "game/AudioManager.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiBadge.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiStyle.h"
#include "services/CloudManager.h"

Color CollectionLook::RarityColor(int rarity) {
  if (const UtilitiesManager* u = UtilitiesManager::instance) return u->GetRarityColor(rarity);
  static constexpr std::array<Color, 7> kColors{
      Color::FromBytes(190, 196, 204), Color::FromBytes(96, 200, 92),
      Color::FromBytes(64, 150, 255),  Color::FromBytes(176, 86, 240),
      Color::FromBytes(255, 170, 30),  Color::FromBytes(255, 70, 90),
      Color::FromBytes(40, 220, 210)};
  // A rarity outside 0 to 6 takes the first entry, so -1 and 7 both look like rarity 0.
  return rarity >= 0 && rarity < 7 ? kColors[static_cast<size_t>(rarity)] : kColors[0];
}

std::string CollectionLook::RarityWord(int rarity) {
  if (const UtilitiesManager* u = UtilitiesManager::instance) return u->GetRarityWord(rarity);
  static const std::array<std::string, 7> kWords{"Common",    "Uncommon", "Rare", "Epic",
                                                 "Legendary", "Ultra",    "Club"};
  return rarity >= 0 && rarity < 7 ? kWords[static_cast<size_t>(rarity)] : kWords[0];
}

UiBadge* CollectionLook::Badge(Node* parent, std::string name, bool upgrade) {
  UiBadge* badge = UiFactory::Badge(parent, std::move(name));
  RectOf(badge->node())->Place(UiAnchor::TopRight, {14, 14}, {72, 64});
  // Replaces the picture the factory gave, and clears the slice with it, since the new picture is
  // drawn whole.
  if (auto* sprite = badge->node()->GetComponent<Sprite>()) {
    sprite->picture = upgrade ? "uiCircle" : "badge";
    sprite->slice = {};
    sprite->color = upgrade ? UiStyle::kGreen : Color::White();
  }
  // The two kinds lean opposite ways, which tells them apart where both hang on one button.
  badge->node()->localRotation = upgrade ? -5.0f : 5.0f;
  return badge;
}

void CollectionLook::Click() {
  if (AudioManager* audio = AudioManager::instance) audio->ClickSound();
}

int CollectionLook::CurrentLineup() {
  const CloudManager* cloud = CloudManager::instance;
  return cloud ? cloud->ReadSelected("Lineup") : 0;
}

// Walks the rows in their full order and numbers only the shown ones. With A, B, C and shown true,
// false, true, A gets place 0, C gets place 1 and B goes under the spare node. A row returning
// from there thus lands in its old order. Rows beyond the end of `shown` count as hidden.
void CollectionLook::ArrangeRows(Node* content, Node* spare, const std::vector<Node*>& rows,
                                 const std::vector<bool>& shown) {
  int place = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    Node* row = rows[i];
    if (i < shown.size() && shown[i]) {
      if (row->parent() != content) row->SetParent(content);
      row->SetSiblingIndex(place++);
    } else if (row->parent() != spare) {
      row->SetParent(spare);
    }
  }
}

// For display only: the managers and the grids go on using the type itself as their key, so the
// result must not be passed back to them.
std::string CollectionLook::TypeWord(const std::string& type) {
  if (type == "Ball") return "Grip";
  if (type == "Move") return "Special";
  return type;
}
