/*
 * Shows one item in a popup with its stats and the buttons to equip, upgrade or buy it. Open tells
 * the collection manager which item is on screen, and Draw then reads the manager's texts and
 * group flags to decide what is visible. Button presses go to the manager, after which the screen
 * redraws or closes and onChanged tells the owner when something may have changed. The stat rows
 * are shared with the manager through their StatElementScript, and Update copies their running
 * numbers to the visible labels while the popup is open.
 */
#include "screens/collection/ItemScreen.h"

#include <algorithm>
#include <cmath>

#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "economy/StatElementScript.h"
#include "flow/GameManager.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"
#include "screens/collection/CollectionLook.h"
#include "screens/collection/ItemCard.h"

namespace {
constexpr float kBarWidth = 400.0f;
constexpr float kPulseSeconds = 0.6f;
// The step from one stat row to the next; each row is 12 shorter, which leaves the gap between
// them.
constexpr float kRowHeight = 112.0f;
constexpr float kRowsTop = 570.0f;  // below the card and the description
constexpr const char* kStatWords[] = {"Strength", "Curve", "Agility", "Reach"};
constexpr Color kBarBack = Color::FromBytes(0x1b, 0x22, 0x45, 0x50);
constexpr Color kTextDark = UiStyle::kTextDark;

// One-line dark text for the popup's light body. The description turns wrapping back on after it
// is made.
UiLabel* DarkLabel(Node* parent, std::string name, float size, Text::Font font = Text::Font::Body) {
  UiLabel* label = ScreenLook::Label(parent, std::move(name), "", size, font, kTextDark);
  label->wrap = false;
  return label;
}

Node* Bar(Node* parent, std::string name, Color color) {
  Node* bar = UiFactory::Box(parent, std::move(name));
  UiRect* r = RectOf(bar);
  // Anchor and pivot both sit at the left edge, half-way up, so a change of width moves only the
  // right end.
  r->anchorMin = r->anchorMax = {0, 0.5f};
  r->pivot = {0, 0.5f};
  r->position = {};
  r->size = {kBarWidth, 34};
  UiFactory::AddPicture(bar, "uiSolid", color, true);
  return bar;
}
}  // namespace

ItemScreen* ItemScreen::Build(UiCanvas& canvas) {
  UiPopup* popup = ScreenLook::Popup(canvas, "ItemScreen", {960, 1420}, "Item");
  // The component lives on the canvas node, not on the popup, so hiding the popup does not switch
  // this component's own node off.
  auto* self = canvas.node()->AddComponent<ItemScreen>();
  self->popup = popup;
  // The paths must match the nodes that ScreenLook::Popup creates, as the results are used
  // straight away.
  self->title = popup->panel->Find("Ribbon/Title")->GetComponent<UiLabel>();
  Node* body = popup->panel->Find("Body");

  Node* cardBox = UiFactory::Box(body, "CardBox");
  RectOf(cardBox)->Place(UiAnchor::TopLeft, {0, 0}, {300, 380});
  self->card = ItemCard::Build(cardBox, "Card");

  self->rarityBack = UiFactory::Panel(body, "RarityBack", UiArt::kCard)->node();
  RectOf(self->rarityBack)->Place(UiAnchor::TopLeft, {330, -10}, {320, 80});
  self->rarity = ScreenLook::Label(self->rarityBack, "Rarity", "", UiStyle::kBody);
  RectOf(self->rarity->node())->Fill(16, 6, 16, 6);
  self->rarity->wrap = false;
  self->level = DarkLabel(body, "Level", UiStyle::kHeading, Text::Font::Display);
  RectOf(self->level->node())->Place(UiAnchor::TopLeft, {330, -104}, {534, 84});
  self->level->align = Text::Align::Left;
  self->maxLevel = DarkLabel(body, "MaxLevel", UiStyle::kSmall);
  RectOf(self->maxLevel->node())->Place(UiAnchor::TopLeft, {330, -192}, {534, 56});
  self->maxLevel->align = Text::Align::Left;
  self->copies = DarkLabel(body, "Copies", UiStyle::kBody);
  RectOf(self->copies->node())->Place(UiAnchor::TopLeft, {330, -256}, {534, 64});
  self->copies->align = Text::Align::Left;
  self->equippedMark = ScreenLook::Label(body, "Equipped", "Equipped", UiStyle::kBody,
                                         Text::Font::Display, UiStyle::kGreen);
  RectOf(self->equippedMark->node())->Place(UiAnchor::TopLeft, {330, -326}, {534, 60});
  self->equippedMark->align = Text::Align::Left;
  self->equippedMark->wrap = false;
  self->description = DarkLabel(body, "Description", UiStyle::kBody);
  self->description->wrap = true;
  RectOf(self->description->node())->FillWidth(1, 130, -460);

  std::vector<StatElementScript*> scripts;
  // Builds a row per stat: k is the row's place, the index into kStatWords and the stat index
  // given to its script, so all three have to keep the same order.
  for (size_t k = 0; k < self->rows.size(); ++k) {
    StatRow& row = self->rows[k];
    row.node = UiFactory::Box(body, "Stat" + std::to_string(k));
    // Row 2 starts at -570 - 2 * 112 = -794. This is only the first placement; Draw moves the
    // visible rows together.
    RectOf(row.node)->FillWidth(1, kRowHeight - 12, -kRowsTop - kRowHeight * static_cast<float>(k));
    row.name = DarkLabel(row.node, "Name", UiStyle::kBody, Text::Font::Display);
    RectOf(row.name->node())->Fill(0, 0, 630, 0);
    row.name->align = Text::Align::Left;
    row.name->SetText(kStatWords[k]);
    Node* area = UiFactory::Box(row.node, "Area");
    // The body is taken as 864 wide. The area starts at 240 and leaves 864 - 240 - 400 = 224 on
    // the right, so it is exactly one bar wide.
    RectOf(area)->Fill(240, 0, 864 - 240 - kBarWidth, 0);
    // The three bars start at the same size and place. Only the green and yellow ones are given to
    // the script for scaling; the back stays at full width.
    Bar(area, "Back", kBarBack);
    Node* green = Bar(area, "Next", UiStyle::kGreen);
    Node* fill = Bar(area, "Fill", UiStyle::kYellow);
    row.value = DarkLabel(row.node, "Value", UiStyle::kHeading, Text::Font::Display);
    RectOf(row.value->node())->Fill(660, 0, 90, 0);
    Node* next = UiFactory::Box(row.node, "NextLevel");
    RectOf(next)->Fill(780, 0, 0, 0);
    row.next =
        ScreenLook::Label(next, "Plus", "+1", UiStyle::kBody, Text::Font::Display, UiStyle::kGreen);
    row.next->wrap = false;
    // The script works on a plain Text, which is kept on a hidden node. What the player sees is
    // row.value, copied from it in Open and Update.
    Node* hidden = row.node->CreateChild("LevelText");
    row.levelText = hidden->AddComponent<Text>();
    hidden->SetActive(false);
    row.script = row.node->AddComponent<StatElementScript>();
    row.script->levelText = row.levelText;
    row.script->levelAddText = next;
    row.script->barAreaWidth = kBarWidth;
    row.script->barToScale = fill;
    row.script->greenBarToScale = green;
    row.script->thisStatIndex = static_cast<int>(k);
    scripts.push_back(row.script);
    // A press on a row shows what the stat does.
    auto* press = row.node->AddComponent<UiButton>();
    StatElementScript* script = row.script;
    // The press is passed to the script before the hint is read, since the message shows whatever
    // lastStatHint holds at that moment.
    self->rowClicked_[k] = press->clicked.Connect([script] {
      script->PressThisStatElement();
      CollectionManager* c = CollectionManager::instance;
      if (c && GameManager::instance) GameManager::instance->ShowPopUpMessage(c->lastStatHint);
    });
  }
  // The rows are handed to the manager here and nowhere else in this class, so the manager has to
  // exist before the screen is built.
  if (CollectionManager* c = CollectionManager::instance) c->statRows = scripts;

  self->equip = ScreenLook::Button(body, "Equip", "Equip", "Blue");
  self->equip->rect()->Place(UiAnchor::BottomLeft, {}, {390, 170});
  // The three buttons from here on and the "Fully upgraded" label share the bottom right corner.
  // Draw switches each by its own condition, so a new condition must not hold together with
  // another one.
  self->upgrade = ScreenLook::Button(body, "Upgrade", "Upgrade", "Green");
  self->upgrade->rect()->Place(UiAnchor::BottomRight, {}, {450, 170});
  self->upgradeLocked = ScreenLook::Button(body, "UpgradeLocked", "Upgrade", "Grey");
  self->upgradeLocked->rect()->Place(UiAnchor::BottomRight, {}, {450, 170});
  self->buyGrips = ScreenLook::Button(body, "BuyGrips", "Buy 10", "Green");
  self->buyGrips->rect()->Place(UiAnchor::BottomRight, {}, {450, 170});
  self->fullyUpgraded = ScreenLook::Label(body, "FullyUpgraded", "Fully upgraded", UiStyle::kButton,
                                          Text::Font::Display, UiStyle::kYellow);
  RectOf(self->fullyUpgraded->node())->Place(UiAnchor::BottomRight, {0, 40}, {450, 90});
  self->fullyUpgraded->wrap = false;
  self->close = ScreenLook::RoundButton(popup->panel, "Close", "iconClose", true);
  self->close->rect()->Place(UiAnchor::TopRight, {30, 40}, {144, 156});
  self->close->node()->localScale = {0.8f, 0.8f};

  self->closeClicked_ = self->close->clicked.Connect([self] {
    CollectionLook::Click();
    self->Close();
  });
  self->upgradeClicked_ = self->upgrade->clicked.Connect([self] {
    CollectionManager* c = CollectionManager::instance;
    // The swell and the notice to the owner follow only a successful upgrade. The redraw below
    // runs either way.
    if (c && c->UpgradeItem()) {
      self->pulse_ = kPulseSeconds;
      if (self->onChanged) self->onChanged();
    }
    self->Draw();
  });
  self->lockedClicked_ = self->upgradeLocked->clicked.Connect([] {
    CollectionLook::Click();
    if (CollectionManager* c = CollectionManager::instance) c->UpgradeLocked();
  });
  // As with upgrading, onChanged is called only when the purchase went through, while the screen
  // is redrawn in both cases.
  self->buyClicked_ = self->buyGrips->clicked.Connect([self] {
    CollectionManager* c = CollectionManager::instance;
    if (c && c->BuyBall(self->index_) && self->onChanged) self->onChanged();
    self->Draw();
  });
  self->equipClicked_ = self->equip->clicked.Connect([self] {
    CollectionManager* c = CollectionManager::instance;
    if (!c) return;
    // Equipping closes the item screen, as the item is now the one worn.
    c->EquipItem();
    self->Close();
    if (self->onChanged) self->onChanged();
  });
  // The popup starts hidden and appears only through Open.
  popup->node()->SetActive(false);
  return self;
}

// Without a collection manager nothing opens, and the previous item stays set.
void ItemScreen::Open(const std::string& type, int index) {
  CollectionManager* c = CollectionManager::instance;
  if (!c) return;
  type_ = type;
  index_ = index;
  // The manager is told of the item before Draw, which reads the manager's texts and flags rather
  // than working them out itself.
  c->OpenItemScreen(type, index);
  // Sets the hidden text and the visible label alike, so the numbers are right from the start and
  // Update has a matching text to copy.
  for (size_t k = 0; k < rows.size(); ++k) {
    rows[k].levelText->text = std::to_string(c->GetStat(type, index, static_cast<int>(k)));
    rows[k].value->SetText(rows[k].levelText->text);
  }
  Draw();
  popup->Open();
}

bool ItemScreen::isOpen() const {
  return popup && popup->isOpen();
}

// Serves the close button and the equip handler. The manager is told even if the popup is missing.
void ItemScreen::Close() {
  if (CollectionManager* c = CollectionManager::instance) c->CloseItemScreen();
  if (popup) popup->Close();
}

// Redraws everything but the stat numbers, which come from Open and Update. It can be called at
// any time after Open, and does so after each upgrade or purchase attempt.
void ItemScreen::Draw() {
  CollectionManager* c = CollectionManager::instance;
  if (!c) return;
  const int rarityValue = c->GetItemInfo(type_, index_, "Rarity").ReadInt32();
  const bool grip = type_ == words::kItemBall;
  title->SetText(c->GetItemInfo(type_, index_, "Name").ToText());
  card->Show(type_, index_, true);
  rarity->SetText(CollectionLook::RarityWord(rarityValue));
  if (auto* s = rarityBack->GetComponent<Sprite>())
    s->color = CollectionLook::RarityColor(rarityValue);
  const bool owned = c->IsItemOwned(type_, index_);
  const int held = c->GetItemInfo(type_, index_, "Amount").ReadInt32();
  const int highest = c->GetItemMaxPotentialLevel(type_, index_);
  // Ownership is tested first, so a grip that is not owned also reads "Not found yet" and not an
  // amount.
  if (!owned) {
    level->SetText("Not found yet");
  } else if (grip) {
    level->SetText(c->GetBallVisualAmount(index_) + " left");
  } else {
    level->SetText("level " +
                   std::to_string(c->GetItemInfo(type_, index_, "Level").ReadInt32() + 1));
  }
  maxLevel->SetText(c->maxLevelText);
  // Copies are counted as on the card: 3 held with a highest level of 4 gives "Copies 3 of 5".
  // Grips and items with a highest level of 0 leave the line empty.
  copies->SetText(grip || highest == 0
                      ? std::string()
                      : "Copies " + std::to_string(held) + " of " + std::to_string(highest + 1));
  description->SetText(c->specialInfoText);
  description->node()->SetActive(!c->specialInfoText.empty());

  // The stat rows the item has, one under another.
  int shown = 0;
  // Hidden rows are skipped and do not raise the count, so the visible ones close up without gaps.
  for (size_t k = 0; k < rows.size(); ++k) {
    StatRow& row = rows[k];
    if (!row.node->activeSelf()) continue;
    // Without a description the rows move up by its height of 130: the first sits at -440 instead
    // of -570, and the second at -552 instead of -682.
    RectOf(row.node)->FillWidth(1, kRowHeight - 12,
                                -kRowsTop - kRowHeight * static_cast<float>(shown++) +
                                    (c->specialInfoText.empty() ? 130.0f : 0.0f));
  }

  upgrade->node()->SetActive(owned && c->upgradeGroupShown);
  upgradeLocked->node()->SetActive(owned && c->maxedGroupShown);
  // A starter or club item keeps its level; a fully upgraded one says so.
  fullyUpgraded->node()->SetActive(owned && c->fullyMaxedGroupShown);
  // A highest level of 0 means there is nothing to upgrade to, hence the other wording.
  fullyUpgraded->SetText(highest > 0 ? "Fully upgraded" : "Stays at level 1");
  // The price is asked for only while the upgrade button's group is shown.
  if (c->upgradeGroupShown) {
    ScreenLook::LabelOf(upgrade)->SetText(
        "Upgrade " + UtilitiesManager::HandleBigNumbers(c->GetUpgradePrice(type_, index_), false) +
        "<sprite=0>");
  }
  // Grip 0 is never for sale, and the upper bound keeps the price lookup below inside the list.
  const bool buyable =
      grip && owned && index_ != 0 && index_ < static_cast<int>(c->catalogue.ballPrices.size());
  buyGrips->node()->SetActive(buyable);
  if (buyable)
    ScreenLook::LabelOf(buyGrips)->SetText(
        "Buy 10 " + std::to_string(c->catalogue.ballPrices[static_cast<size_t>(index_)]) +
        "<sprite=1>");
  // The button and the "Equipped" text exclude each other, and both stay hidden when the manager
  // does not show the equip group.
  equip->node()->SetActive(c->equipGroupShown && !c->equippedMarkShown);
  equippedMark->node()->SetActive(c->equipGroupShown && c->equippedMarkShown);
}

void ItemScreen::Update() {
  if (!isOpen()) return;
  // The card swells once as its level rises.
  pulse_ = std::max(0.0f, pulse_ - deltaTime());
  // Half a sine wave: at 0.6 seconds left the scale is about 1, at 0.3 it peaks at 1.12, and at 0
  // it is back to 1. The clamp above keeps it resting there.
  const float swell = 1.0f + 0.12f * std::sin(3.14159f * pulse_ / kPulseSeconds);
  card->node()->localScale = {swell, swell};
  // The values follow the rows' level-up as it counts.
  for (StatRow& row : rows) {
    // The hidden text is the source and the label only follows it, so a value set on the label
    // alone would be overwritten in the next frame.
    if (row.node->activeSelf()) row.value->SetText(row.levelText->text);
  }
}
