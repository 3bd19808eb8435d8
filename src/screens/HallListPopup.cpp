/*
 * Builds a popup holding a fixed set of rows, then rewrites those rows in place from the hall
 * data. Build makes the rows once and leaves the popup hidden; Open and, while the popup is open,
 * Update call Redraw, which refills order_ with the hall index behind each visible row. A press
 * carries only its row number and Pick looks the hall up in order_, so a row can change halls
 * without its button being connected again.
 */
#include "screens/HallListPopup.h"

#include "economy/HallManager.h"
#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiScrollList.h"
#include "screens/HallFacts.h"
#include "screens/ScreenLook.h"

namespace {
constexpr float kRowHeight = 180.0f;
constexpr Color kLocked = Color::FromBytes(0x8a, 0x93, 0xa6);
}  // namespace

HallListPopup* HallListPopup::Build(UiCanvas& canvas) {
  UiPopup* popup = ScreenLook::Popup(canvas, "HallList", {900, 1320}, "Halls");
  auto* self = canvas.node()->AddComponent<HallListPopup>();
  self->popup = popup;
  if (!HallManager::instance) self->fallback_ = HallCatalogue::FromAssets();
  Node* body = popup->panel->Find("Body");
  // The list makes its rows' holder as it wakes: it is built awake, then hidden again.
  popup->node()->SetActive(true);
  self->list = UiFactory::ScrollList(body, "Rows");
  self->list->spacing = 20;
  // The number of rows is settled here: Redraw refills, shows or hides these rows but adds none.
  const int count = HallFacts::Count(self->fallback_);
  for (int i = 0; i < count; ++i) {
    Row row;
    row.node = self->list->AddRow("Row" + std::to_string(i), kRowHeight);
    row.button = row.node->AddComponent<UiButton>();
    Node* back = UiFactory::Box(row.node, "Body");
    back->AddComponent<DrawGroup>();  // the button keeps its own node's alpha
    row.button->body = back;
    ScreenLook::Panel(back, "Back", "panelCard");
    row.logo = ScreenLook::Icon(back, "Logo", "hallPlaceholder");
    RectOf(row.logo->node())->Place(UiAnchor::Left, {20, 0}, {140, 140});
    row.name = ScreenLook::Label(back, "Name", "", UiStyle::kBody);
    // The insets run left, bottom, right, top. In a row 180 high the name gets 180 - 84 - 18 = 78
    // units, and its left inset of 180 clears the logo, which ends at 20 + 140 = 160.
    RectOf(row.name->node())->Fill(180, 84, 200, 18);
    row.name->align = Text::Align::Left;
    row.name->wrap = false;
    row.fees = ScreenLook::Label(back, "Fees", "", UiStyle::kSmall, Text::Font::Body);
    RectOf(row.fees->node())->Fill(180, 22, 200, 94);
    row.fees->align = Text::Align::Left;
    row.fees->wrap = false;
    row.lock = ScreenLook::Icon(back, "Lock", "iconLock")->node();
    RectOf(row.lock)->Place(UiAnchor::Right, {-110, 18}, {80, 80});
    row.state = ScreenLook::Label(back, "State", "", UiStyle::kSmall, Text::Font::Display,
                                  UiStyle::kYellow);
    RectOf(row.state->node())->Place(UiAnchor::Right, {-20, -44}, {190, 56});
    row.state->wrap = false;
    row.mark = ScreenLook::Icon(back, "Current", "iconCheck")->node();
    RectOf(row.mark)->Place(UiAnchor::Right, {-40, 0}, {100, 100});
    // Taken before the push, so it equals the position this row is about to get. The handler
    // captures the number and not the row, because the local row ends with the loop pass.
    const size_t index = self->rows.size();
    self->clicked_.push_back(row.button->clicked.Connect([self, index] { self->Pick(index); }));
    self->rows.push_back(row);
  }
  popup->node()->SetActive(false);
  UiButton* close = ScreenLook::RoundButton(popup->panel, "Close", "iconClose", true);
  close->rect()->Place(UiAnchor::TopRight, {30, 40}, {144, 156});
  close->node()->localScale = {0.8f, 0.8f};
  self->closeClicked_ = close->clicked.Connect([popup] { popup->Close(); });
  return self;
}

void HallListPopup::Open() {
  // The manager updates first because Redraw reads its playlistOrder; the rows are then filled
  // before the popup is shown.
  if (HallManager* halls = HallManager::instance) halls->UpdatePlaylistVisuals();
  Redraw();
  list->ScrollTo(0);
  popup->Open();
}

bool HallListPopup::isOpen() const {
  // A popup not yet assigned by Build counts as closed, which keeps Update from drawing too early.
  return popup && popup->isOpen();
}

void HallListPopup::Pick(size_t row) {
  // order_ is empty until the first Redraw and can be shorter than rows, so a row number without a
  // hall is ignored.
  if (row >= order_.size()) return;
  const int hall = order_[row];
  // Locked and closed halls are reported too; the receiver decides what to do with them. The list
  // closes even when no handler is set.
  if (onPick) onPick(hall);
  popup->Close();
}

void HallListPopup::Redraw() {
  order_.clear();
  HallManager* halls = HallManager::instance;
  const int count = HallFacts::Count(fallback_);
  // The manager's order is used only when it has one entry per hall. With 5 halls and an order of
  // 4 entries, the rows follow plain index order: 0, 1, 2, 3, 4.
  if (halls && static_cast<int>(halls->playlistOrder.size()) == count) {
    order_ = halls->playlistOrder;
  } else {
    for (int h = 0; h < count; ++h) order_.push_back(h);
  }
  // Halls that are not listed (a negative fee) leave no row.
  std::vector<int> listed;
  for (int h : order_)
    if (HallFacts::Read(h, fallback_).listed) listed.push_back(h);
  // Pick reads this filtered list, so it must match the rows exactly: an order of 2, 0, 1 with
  // hall 0 unlisted becomes 2, 1, and the second row stands for hall 1.
  order_ = listed;
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    const bool used = i < order_.size();
    row.node->SetActive(used);
    if (!used) continue;
    const HallFacts f = HallFacts::Read(order_[i], fallback_);
    if (auto* s = row.logo->sprite()) {
      s->picture = f.logo;
      s->color = f.locked ? kLocked : Color::White();
    }
    // The path repeats node names given in Build, so both must change together. An open hall's
    // colour is moved a fifth of the way to white: a channel at 0.5 becomes 0.6.
    if (auto* s = row.node->Find("Body/Back")->GetComponent<Sprite>())
      s->color = f.locked ? kLocked : Color::Lerp(f.colour, Color::White(), 0.2f);
    row.name->SetText(f.name);
    // A hall that is not offered online is dimmed with its notice.
    if (auto* group = row.node->Find("Body")->GetComponent<DrawGroup>())
      group->alpha = f.closed ? 0.5f : 1.0f;
    // Practice is tested first, so a practice hall that is also closed keeps its practice line,
    // though it is still dimmed.
    row.fees->SetText(f.practice ? "Practice against the bot"
                      : f.closed ? "Closed for now"
                                 : "Entry " + HallFacts::Number(f.fee) + "<sprite=0>   Prize " +
                                       HallFacts::Number(f.prize) + "<sprite=0>");
    row.lock->SetActive(f.locked);
    row.state->node()->SetActive(f.locked || f.closed);
    // Locked wins over closed: a hall that is both shows the required number beside its padlock.
    row.state->SetText(f.locked ? HallFacts::Number(f.unlockReq) + " <sprite=3>" : "Closed");
    row.mark->SetActive(!f.locked && f.hall == current);
  }
}

void HallListPopup::Update() {
  // Redrawing on every update lets a changed lock, fee or current hall appear without any
  // notification.
  if (isOpen()) Redraw();
}
