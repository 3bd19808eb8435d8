/*
 * Fills a fixed set of match rows from the MatchHistory list in the cloud manager's data. The
 * constructor builds the rows once, followed by one row with the text for an empty history, and
 * keeps their nodes in that order. Redraw picks the visible rows, has ArrangeRows lay them out,
 * then passes each record through the row's GameHistoryElement and copies the results to the
 * labels and pictures. Nothing from the history appears until Redraw is called.
 */
#include "screens/collection/HistoryList.h"

#include "common/DataValue.h"
#include "flow/GameHistoryElement.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiScrollList.h"
#include "screens/AvatarView.h"
#include "screens/ScreenLook.h"
#include "screens/collection/CollectionLook.h"
#include "services/CloudManager.h"

namespace {
constexpr float kRowHeight = 180.0f;

UiLabel* Name(Node* parent, const std::string& name, Text::Align align) {
  UiLabel* label = ScreenLook::Label(parent, name, "", UiStyle::kSmall);
  label->align = align;
  label->wrap = false;
  // Names are shown as they were typed, never as markup.
  if (auto* text = label->node()->GetComponent<Text>()) text->richText = false;
  return label;
}
}  // namespace

HistoryList::HistoryList(Node* parent) {
  list = UiFactory::ScrollList(parent, "ListHistory");
  list->spacing = 18;
  spare_ = list->node()->CreateChild("Spare");
  spare_->SetActive(false);
  for (int i = 0; i < kRows; ++i) {
    Row row;
    row.node = list->AddRow("Row" + std::to_string(i), kRowHeight);
    row.element = row.node->AddComponent<GameHistoryElement>();
    ScreenLook::Panel(row.node, "Back", "panelLight");
    Node* a1 = UiFactory::Box(row.node, "Avatar1");
    RectOf(a1)->Place(UiAnchor::Left, {16, 8}, {130, 130});
    row.avatar1 = AvatarView::Build(a1, "View");
    Node* a2 = UiFactory::Box(row.node, "Avatar2");
    RectOf(a2)->Place(UiAnchor::Right, {-16, 8}, {130, 130});
    row.avatar2 = AvatarView::Build(a2, "View");
    row.name1 = Name(row.node, "Name1", Text::Align::Left);
    // The avatar ends at 16 + 130 = 146, so the name starts at 160. The second name mirrors this
    // on the right.
    RectOf(row.name1->node())->Fill(160, 20, 560, 110);
    row.name2 = Name(row.node, "Name2", Text::Align::Right);
    RectOf(row.name2->node())->Fill(560, 20, 160, 110);
    row.score = ScreenLook::Label(row.node, "Score", "", UiStyle::kHeading);
    RectOf(row.score->node())->Place(UiAnchor::Center, {0, 20}, {260, 90});
    row.score->wrap = false;
    row.hall = ScreenLook::Icon(row.node, "Hall", "hallLogo0", 2.0f);
    RectOf(row.hall->node())->Place(UiAnchor::Bottom, {0, 22}, {140, 56});
    rows.push_back(row);
  }
  Node* emptyRow = list->AddRow("Empty", 300);
  empty = emptyRow;
  ScreenLook::Label(emptyRow, "Text", "No matches yet. Your last matches will show up here.",
                    UiStyle::kBody, Text::Font::Body, UiStyle::kPale);
  // Taken last, when the content holds the match rows and then the empty row. Redraw relies on the
  // empty row being at the back.
  for (const auto& row : list->content()->children()) rowNodes_.push_back(row.get());
}

void HistoryList::Redraw() {
  const CloudManager* cloud = CloudManager::instance;
  const DataList* history = cloud ? data::FindList(cloud->yourData, "MatchHistory") : nullptr;
  // No manager or no list counts as zero matches, and a longer history is cut to the rows built:
  // 25 records fill 20 rows.
  const size_t count = history ? std::min<size_t>(history->size(), rows.size()) : 0;
  shownCount = static_cast<int>(count);
  std::vector<bool> shown(rowNodes_.size(), false);
  for (size_t i = 0; i < count; ++i) shown[i] = true;
  shown.back() = count == 0;  // "No matches yet"
  CollectionLook::ArrangeRows(list->content(), spare_, rowNodes_, shown);
  // With 25 records, row 0 takes record 24 and row 19 takes record 5.
  for (size_t i = 0; i < count; ++i) {
    Row& row = rows[i];
    // The newest first.
    const DataValue& record = (*history)[history->size() - 1 - i];
    // The texts, slot colour and logo below are read from the element, so it has to take in the
    // record first.
    row.element->UpdateVisuals(record);
    const DataMap* r = record.AsMap();
    // A record that is not a map still gets a row, with avatar 0 on both sides.
    row.avatar1->Show(r ? data::Int32(*r, "Avatar1") : 0);
    row.avatar2->Show(r ? data::Int32(*r, "Avatar2") : 0);
    row.name1->SetText(row.element->name1Text);
    row.name2->SetText(row.element->name2Text);
    row.score->SetText(row.element->score1Text + " - " + row.element->score2Text);
    if (auto* back = row.node->Find("Back")->GetComponent<Sprite>())
      back->color = row.element->slotColor;
    if (auto* logo = row.hall->sprite()) logo->picture = row.element->hallLogo;
    // Rows are reused between redraws, so the logo is switched both on and off here.
    row.hall->node()->SetActive(!row.element->hallLogo.empty());
  }
}

void HistoryList::SetShown(bool shown) {
  list->node()->SetActive(shown);
}
