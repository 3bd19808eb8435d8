/*
 * Draws one collection entry in one of two forms, a single item or a whole line-up. Build creates
 * the parts of both forms once, and Show can then be called again and again on the same card with
 * different entries. Show first clears what the last entry left, then reads the collection manager
 * and fills in only what applies, handing the type "Lineup" to ShowLineup. The card keeps no item
 * data beyond type and index, so a change in the collection appears only after another Show.
 */
#include "screens/collection/ItemCard.h"

#include <algorithm>
#include <array>

#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "economy/LineupManager.h"
#include "economy/NotiBalls.h"
#include "game/CourtCatalogue.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiBadge.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"
#include "screens/collection/CollectionLook.h"

namespace {
// The slot colour of an item not owned, used in place of its rarity colour.
constexpr Color kLocked = Color::FromBytes(0x5a, 0x63, 0x80);
// These names are node names and also the keys for reading line-ups, items and stats. The skin
// must stay first: Build hangs the hair overlay on part 0 and ShowLineup looks for it there.
constexpr std::array<const char*, 4> kLineupParts = {"Skin", "Racket", "Shoe", "Training"};
}  // namespace

ItemCard* ItemCard::Build(Node* parent, std::string name) {
  Node* n = UiFactory::Box(parent, std::move(name));
  n->AddComponent<DrawGroup>();
  auto* card = n->AddComponent<ItemCard>();
  card->button = n->AddComponent<UiButton>();
  Node* body = UiFactory::Box(n, "Body");
  card->button->body = body;
  ScreenLook::DressPanel(body, "rarityCommon", Color::White(), 0.8f);
  card->slot = body->GetComponent<Sprite>();
  card->picture = ScreenLook::Icon(body, "Picture", "racket");
  RectOf(card->picture->node())->Fill(40, 110, 40, 70);
  // A child of the picture, so hiding the picture for the line-up form takes the overlay with it.
  card->overlay = ScreenLook::Icon(card->picture->node(), "Overlay", "figureHair");
  card->lineupPictures = UiFactory::Box(body, "LineupPictures");
  RectOf(card->lineupPictures)->Fill(20, 100, 20, 70);
  for (size_t i = 0; i < kLineupParts.size(); ++i) {
    UiImage* part = ScreenLook::Icon(card->lineupPictures, kLineupParts[i], "racket");
    if (i == 0) ScreenLook::Icon(part->node(), "Overlay", "figureHair");  // the skin's hair
    // Each part takes a quarter of the width, part 1 running from 0.25 to 0.5. The factor 0.25
    // goes with the four entries of kLineupParts.
    RectOf(part->node())->anchorMin = {0.25f * static_cast<float>(i), 0};
    RectOf(part->node())->anchorMax = {0.25f * static_cast<float>(i + 1), 1};
  }
  card->name = ScreenLook::Label(body, "Name", "", UiStyle::kSmall);
  RectOf(card->name->node())->FillWidth(1, 56, -16, 14);
  card->name->wrap = false;
  // Names are shown as they stand (a line-up's name is the player's own text).
  if (auto* text = card->name->node()->GetComponent<Text>()) text->richText = false;
  card->level = ScreenLook::Label(body, "Level", "", UiStyle::kSmall);
  RectOf(card->level->node())->FillWidth(0, 52, 26, 14);
  card->level->wrap = false;
  card->copies =
      ScreenLook::Label(body, "Copies", "", UiStyle::kSmall, Text::Font::Display, UiStyle::kYellow);
  RectOf(card->copies->node())->FillWidth(0, 46, 74, 14);
  card->copies->wrap = false;
  card->lock = ScreenLook::Icon(body, "Lock", "iconLock")->node();
  RectOf(card->lock)->Place(UiAnchor::Center, {0, 10}, {110, 110});
  card->equipped = ScreenLook::Icon(body, "Equipped", "iconCheck")->node();
  RectOf(card->equipped)->Place(UiAnchor::BottomLeft, {14, 14}, {70, 70});
  card->maxed = ScreenLook::Icon(body, "Maxed", "iconStar")->node();
  // The star sits in the same corner as the equipped mark, so Show lights it only while that mark
  // is off.
  RectOf(card->maxed)->Place(UiAnchor::BottomLeft, {14, 14}, {64, 64});
  card->newTag = CollectionLook::Badge(body, "New", false);
  card->upgrades = CollectionLook::Badge(body, "Upgrades", true);
  RectOf(card->upgrades->node())->Place(UiAnchor::BottomRight, {14, -14}, {72, 64});
  return card;
}

void ItemCard::Show(const std::string& itemType, int itemIndex, bool itemScreenCard) {
  type = itemType;
  index = itemIndex;
  // Everything optional is switched off or emptied before any early return below, so that a reused
  // card keeps no mark or text from its previous item.
  node()->SetActive(true);
  picture->node()->SetActive(true);
  lineupPictures->SetActive(false);
  overlay->node()->SetActive(false);
  for (Node* n : {lock, equipped, maxed}) n->SetActive(false);
  newTag->SetMark(false);
  upgrades->SetCount(0);
  copies->SetText("");
  level->SetText("");
  name->SetText("");
  CollectionManager* c = CollectionManager::instance;
  if (!c) return;
  // A line-up has no rarity, owner or copies of its own, so it leaves before the item lookups.
  if (itemType == "Lineup") {
    ShowLineup(itemIndex);
    return;
  }
  const int rarity = c->GetItemInfo(itemType, itemIndex, "Rarity").ReadInt32();
  const bool owned = c->IsItemOwned(itemType, itemIndex);
  const bool grip = itemType == words::kItemBall;
  slot->color = owned ? CollectionLook::RarityColor(rarity) : kLocked;
  // An item not owned is tinted black at partial opacity, which leaves a dark shape of the
  // picture. The overlay gets the same tint so both match.
  const Color tint = owned ? Color::White() : Color::FromBytes(0, 0, 0, 90);
  if (auto* s = picture->sprite()) {
    s->picture = c->GetItemInfo(itemType, itemIndex, "Thumbnail").ToText();
    s->color = tint;
  }
  // A skin's head shows with its hair or hat, as the figure wears them.
  std::string top;
  // A hat wins over hair; hair is looked up only when the skin has no hat. Other item types leave
  // the text empty, which hides the overlay.
  if (itemType == words::kItemSkin) {
    const CourtCatalogue& court = CourtCatalogue::Shared();
    top = court.SkinSprite(itemIndex, "Hat");
    if (top.empty()) top = court.SkinSprite(itemIndex, "Hair");
  }
  overlay->node()->SetActive(!top.empty());
  if (auto* s = overlay->sprite()) {
    s->picture = top;
    s->color = tint;
  }
  if (!itemScreenCard) name->SetText(c->GetItemInfo(itemType, itemIndex, "Name").ToText());
  if (NotiBalls* marks = NotiBalls::instance)
    newTag->SetMark(!itemScreenCard && marks->IsItemNew(itemType, itemIndex));
  // An item not owned ends here with the padlock, showing no level, copies or upgrades.
  if (!owned) {
    lock->SetActive(true);
    return;
  }
  // The item screen's card shows the picture in its slot, the screen tells the rest.
  if (itemScreenCard) return;
  equipped->SetActive(!itemScreenCard && c->GetSelectedItemIndex(itemType) == itemIndex);
  // Grips show an amount instead of a level and never reach the star or the upgrade badge.
  if (grip) {
    copies->SetText(c->GetBallVisualAmount(itemIndex));
    return;
  }
  // Levels are stored from zero and shown from one: a stored 2 reads "level 3".
  const int levelShown = c->GetItemInfo(itemType, itemIndex, "Level").ReadInt32() + 1;
  if (rarity == 0) {
    level->SetText("Starter");
  } else if (rarity == 6) {
    level->SetText("Club");
  } else {
    level->SetText("level " + std::to_string(levelShown));
  }
  // Copies held, against the copies the highest level uses.
  const int held = c->GetItemInfo(itemType, itemIndex, "Amount").ReadInt32();
  // The highest level is also counted from zero, so one more copy than its value is needed. With 3
  // held and a highest of 4 the text is "3/5"; a highest of 0 shows no count.
  const int highest = c->GetItemMaxPotentialLevel(itemType, itemIndex);
  if (highest > 0) copies->SetText(std::to_string(held) + "/" + std::to_string(highest + 1));
  // Rarities 0 and 6 are left out, so starter and club items never get the star.
  if (rarity != 0 && rarity != 6 && c->IsItemAbsolutelyMaxed(itemType, itemIndex)) {
    maxed->SetActive(!equipped->activeSelf());
  } else if (!itemScreenCard) {
    const int available = c->GetUpgradesAvailableForItem(itemType, itemIndex);
    // A single upgrade shows as a plus sign, two or more as their number.
    if (available == 1) {
      upgrades->SetMark(true);
      upgrades->label->SetText("+");
    } else {
      upgrades->SetCount(available);
    }
  }
}

// Called from Show once the collection manager is known to exist, so it is used here without a
// check. The line-up manager may be absent.
void ItemCard::ShowLineup(int lineup) {
  CollectionManager* c = CollectionManager::instance;
  LineupManager* lineups = LineupManager::instance;
  picture->node()->SetActive(false);
  lineupPictures->SetActive(true);
  overlay->node()->SetActive(false);
  // Gives the item index the line-up holds for a part, or 0 when there is no line-up manager.
  auto item = [lineups, lineup](const char* part) {
    return lineups ? DataValue(lineups->ReadLineup(part, lineup)).ReadInt32() : 0;
  };
  const auto& parts = lineupPictures->children();
  // The children were built in the order of kLineupParts, so the same i serves for the picture and
  // the part's name.
  for (size_t i = 0; i < kLineupParts.size() && i < parts.size(); ++i) {
    if (auto* s = parts[i]->GetComponent<Sprite>())
      s->picture = c->GetItemInfo(kLineupParts[i], item(kLineupParts[i]), "Thumbnail").ToText();
  }
  if (Node* hair = parts.empty() ? nullptr : parts[0]->Find("Overlay")) {
    const CourtCatalogue& court = CourtCatalogue::Shared();
    std::string top = court.SkinSprite(item("Skin"), "Hat");
    if (top.empty()) top = court.SkinSprite(item("Skin"), "Hair");
    hair->SetActive(!top.empty());
    if (auto* s = hair->GetComponent<Sprite>()) s->picture = top;
  }
  // The slot takes its colour from the rarity of the line-up's skin alone.
  const int rarity = c->GetItemInfo(words::kItemSkin, item("Skin"), "Rarity").ReadInt32();
  slot->color = CollectionLook::RarityColor(rarity);
  const int current = CollectionLook::CurrentLineup();
  equipped->SetActive(current == lineup);
  // Without a manager the name is made from the position, counted from one: line-up 0 becomes
  // "Lineup 1".
  name->SetText(lineups ? lineups->ReadLineup("Name", lineup)
                        : "Lineup " + std::to_string(lineup + 1));
  // Adds up four stats for each of the four parts, sixteen values in one number.
  int total = 0;
  for (int stat = 0; stat < 4; ++stat)
    for (const char* part : kLineupParts) total += c->GetStat(part, item(part), stat);
  level->SetText("stats " + std::to_string(total));
}
