/*
 * Builds one row per avatar and refills the rows from the player's statistics. Rows keep their
 * place while avatars move between them: Redraw takes the sorted order from CollectionManager,
 * stores it in order_ and writes the avatar for each place into that row. A click goes from the
 * row's place through order_ to Press, which selects an unlocked avatar, redraws and tells the
 * owner through onChanged. Redraw must run once before the rows show anything or react to clicks.
 */
#include "screens/collection/AvatarList.h"

#include <algorithm>
#include <cmath>

#include "economy/CollectionManager.h"
#include "economy/NotiBalls.h"
#include "game/AudioManager.h"
#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiBadge.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiScrollList.h"
#include "screens/AvatarView.h"
#include "screens/ScreenLook.h"
#include "screens/collection/CollectionLook.h"
#include "services/DataManager.h"

namespace {
constexpr float kRowHeight = 190.0f;
constexpr float kBarWidth = 560.0f;

// Avatars whose requirement uses one of these statistics keep their row hidden until they are
// unlocked.
bool Secret(const std::string& key) {
  return key == "Tabletide" || key == "Velmora";
}
}  // namespace

AvatarList::AvatarList(Node* parent) {
  list = UiFactory::ScrollList(parent, "ListAvatar");
  list->spacing = 20;
  // An inactive parent for hidden rows, which takes them out of the scrolling content.
  spare_ = list->node()->CreateChild("Spare");
  spare_->SetActive(false);
  // The number of rows is fixed here, so the manager must exist with its avatars loaded by now;
  // without it the list stays empty.
  const CollectionManager* c = CollectionManager::instance;
  const size_t count = c ? c->avatars.size() : 0;
  for (size_t i = 0; i < count; ++i) {
    Row row;
    row.node = list->AddRow("Row" + std::to_string(i), kRowHeight);
    row.node->AddComponent<DrawGroup>();
    row.button = row.node->AddComponent<UiButton>();
    Node* body = UiFactory::Box(row.node, "Body");
    row.button->body = body;
    ScreenLook::Panel(body, "Back", "panelCard");
    Node* avatarBox = UiFactory::Box(body, "AvatarBox");
    RectOf(avatarBox)->Place(UiAnchor::Left, {20, 0}, {150, 150});
    row.avatar = AvatarView::Build(avatarBox, "Avatar");
    row.name = ScreenLook::Label(body, "Name", "", UiStyle::kBody);
    // The left margin of 200 clears the avatar box, which ends at 170, and the right margin of 130
    // clears the equipped mark.
    RectOf(row.name->node())->Fill(200, 106, 130, 20);
    row.name->align = Text::Align::Left;
    row.name->wrap = false;
    row.requirement = ScreenLook::Label(body, "Requirement", "", UiStyle::kSmall, Text::Font::Body);
    RectOf(row.requirement->node())->Fill(200, 56, 130, 84);
    row.requirement->align = Text::Align::Left;
    row.requirement->wrap = false;
    Node* barBack = UiFactory::Box(body, "BarBack");
    RectOf(barBack)->Place(UiAnchor::BottomLeft, {200, 26}, {kBarWidth, 22});
    RectOf(barBack)->pivot = {0, 0};
    UiFactory::AddPicture(barBack, "uiSolid", Color::FromBytes(0x14, 0x1a, 0x38, 0x90), true);
    row.bar = UiFactory::Box(barBack, "Bar");
    // The pivot on the left edge makes the bar shrink toward the left when Redraw scales its
    // width.
    RectOf(row.bar)->pivot = {0, 0.5f};
    RectOf(row.bar)->anchorMin = RectOf(row.bar)->anchorMax = {0, 0.5f};
    RectOf(row.bar)->size = {kBarWidth, 22};
    UiFactory::AddPicture(row.bar, "uiSolid", UiStyle::kYellow, true);
    row.equipped = ScreenLook::Icon(body, "Equipped", "iconCheck")->node();
    RectOf(row.equipped)->Place(UiAnchor::Right, {-30, 0}, {90, 90});
    row.newTag = CollectionLook::Badge(body, "New", false);
    // The click keeps the row's place and not an avatar, since sorting changes which avatar is
    // there. It also keeps this, so the list must stay at the same address while its rows can be
    // clicked.
    const size_t place = rows.size();
    clicked_.push_back(row.button->clicked.Connect([this, place] {
      if (place < order_.size()) Press(order_[place]);
    }));
    rows.push_back(row);
    rowNodes_.push_back(row.node);
  }
}

void AvatarList::Redraw() {
  const CollectionManager* c = CollectionManager::instance;
  if (!c) return;
  order_ = c->SortCollection("Avatar");
  const int selected = c->GetSelectedItemIndex("Avatar");
  const DataManager* data = DataManager::instance;
  std::vector<bool> shown(rows.size(), true);
  for (size_t place = 0; place < rows.size() && place < order_.size(); ++place) {
    Row& row = rows[place];
    const int index = order_[place];
    const AvatarRecord& avatar = c->avatars[static_cast<size_t>(index)];
    // Progress stops at the requirement: 75 of 50 counts as 50 and unlocks. With no DataManager it
    // is at most 0, which still unlocks an avatar that requires nothing.
    const int64_t progress =
        std::min<int64_t>(data ? data->GetStat(nullptr, avatar.reqKey) : 0, avatar.reqAmount);
    const bool unlocked = progress >= avatar.reqAmount;
    shown[place] = unlocked || !Secret(avatar.reqKey);
    row.avatar->Show(index);
    row.avatar->face->color = unlocked ? Color::White() : Color::White().WithAlpha(0.25f);
    if (auto* group = row.node->GetComponent<DrawGroup>()) group->alpha = unlocked ? 1.0f : 0.6f;
    row.name->SetText(avatar.name);
    row.requirement->SetText(c->GetAvatarReadableText(index, progress));
    // A requirement of zero or less gives a full bar and avoids the division. Otherwise 30 of 120
    // gives 0.25, which is 140 of the bar's 560 units.
    float share = avatar.reqAmount <= 0
                      ? 1.0f
                      : static_cast<float>(progress) / static_cast<float>(avatar.reqAmount);
    if (std::isnan(share)) share = 0.0f;
    row.bar->localScale.x = std::clamp(share, 0.0f, 1.0f);
    row.equipped->SetActive(index == selected);
    row.newTag->SetMark(NotiBalls::instance && NotiBalls::instance->IsItemNew("Avatar", index));
  }
  // rowNodes_ and shown are matched by place, so both must keep the order of rows.
  CollectionLook::ArrangeRows(list->content(), spare_, rowNodes_, shown);
}

void AvatarList::SetShown(bool shown) {
  list->node()->SetActive(shown);
}

// Takes an avatar's index, not a row's place. Click runs for a locked avatar too, but nothing else
// does.
void AvatarList::Press(int avatar) {
  CollectionManager* c = CollectionManager::instance;
  CollectionLook::Click();
  if (!c || !c->IsAvatarUnlocked(avatar)) return;
  // The new mark is removed before Redraw asks IsItemNew, so the tag goes with the same press.
  if (NotiBalls* marks = NotiBalls::instance) {
    marks->AddOrRemoveNotificationBalls(false, "Avatar", avatar);
    marks->UpdateNotificationBalls();
  }
  c->SelectItem("Avatar", avatar);
  if (AudioManager* audio = AudioManager::instance)
    audio->PlayRequestedClip(audio->equipSound, 0.7f);
  // Follows SelectItem so the equipped mark moves to the new row; onChanged comes last, when both
  // the selection and the rows are up to date.
  Redraw();
  if (onChanged) onChanged();
}
