/*
 * Assembles the interface's pieces as small node trees. A building method creates a child node,
 * gives it a UiRect, adds the components, sets the pointers the main component works through and
 * returns that component. Box and AddPicture are the base steps for the larger pieces, and Label
 * supplies their texts. Only anchors, offsets and limits are set here; pictures and texts get
 * their real sizes later, when a layout pass calls OnLayout. Nothing is remembered between calls.
 */
#include "platform/engine/ui/UiFactory.h"

#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/BottomBarScript.h"
#include "platform/engine/ui/MenuContentSecond.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiArt.h"
#include "platform/engine/ui/UiBadge.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiCounter.h"
#include "platform/engine/ui/UiGroup.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiScrollList.h"
#include "platform/engine/ui/UiTabs.h"
#include "platform/engine/ui/UiTextField.h"
#include "platform/engine/ui/UiToggle.h"

namespace {
// The art set's button of a colour.
const char* FaceOf(UiButtonColor color) {
  // Neutral leaves the switch and shares the final return, so a value outside the enum gets the
  // blue face too.
  switch (color) {
    case UiButtonColor::Confirm:
      return "buttonGreen";
    case UiButtonColor::Danger:
      return "buttonRed";
    case UiButtonColor::Neutral:
      break;
  }
  return "buttonBlue";
}
}  // namespace

SpriteSlice UiFactory::SliceOf(const std::string& picture) {
  return UiArt::FrameOf(picture).slice;
}

Node* UiFactory::Box(Node* parent, std::string name) {
  Node* n = parent->CreateChild(std::move(name));
  // Fill is only a starting point: a later Place or Fill through RectOf overwrites the anchors,
  // pivot, size and position together.
  n->AddComponent<UiRect>()->Fill();
  return n;
}

Sprite* UiFactory::AddPicture(Node* node, std::string picture, Color tint, bool panel) {
  auto* sprite = node->AddComponent<Sprite>(picture);
  sprite->color = tint;
  // The picture's name is still intact here because the sprite was given a copy, not a move.
  sprite->slice = SliceOf(picture);
  if (panel) {
    // The shadow and rim lie outside the rectangle, which holds the body.
    const UiArt::Frame frame = UiArt::FrameOf(sprite->picture);
    auto* p = node->AddComponent<UiPanel>();
    // UiPanel adds these to the rectangle's size: a body 480 wide with 10 on the left and 10 on
    // the right is drawn 500 wide.
    p->outsetLeft = frame.outLeft;
    p->outsetBottom = frame.outBottom;
    p->outsetRight = frame.outRight;
    p->outsetTop = frame.outTop;
  } else {
    node->AddComponent<UiImage>();
  }
  return sprite;
}

UiPanel* UiFactory::Panel(Node* parent, std::string name, std::string picture, Color tint) {
  Node* n = Box(parent, std::move(name));
  AddPicture(n, std::move(picture), tint, true);
  // AddPicture adds the UiPanel when its last argument is true, so this lookup depends on that
  // argument.
  return n->GetComponent<UiPanel>();
}

UiImage* UiFactory::Image(Node* parent, std::string name, std::string picture, float aspect) {
  Node* n = Box(parent, std::move(name));
  AddPicture(n, std::move(picture), Color::White(), false);
  auto* image = n->GetComponent<UiImage>();
  image->aspect = aspect;
  return image;
}

UiLabel* UiFactory::Label(Node* parent, std::string name, std::string text, float size,
                          Text::Font font, Color color) {
  Node* n = Box(parent, std::move(name));
  auto* t = n->AddComponent<Text>();
  t->font = font;
  t->bold = font == Text::Font::Display;
  t->color = color;
  // Light text on colour always carries a dark outline and shadow.
  bool light = color.r + color.g + color.b > 1.8f;
  // The three channels are summed without weights or alpha: white gives 3.0 and passes, a half
  // grey gives 1.5 and stays plain.
  if (light) {
    t->outline = UiStyle::kOutline;
    t->shadow = UiStyle::kOutline.WithAlpha(0.55f);
  }
  auto* label = n->AddComponent<UiLabel>();
  label->maxSize = size;
  // A label asked for below kSmall gets a minSize equal to its maxSize, so the range to fit in is
  // never upside down.
  label->minSize = std::min(size, UiStyle::kSmall);
  label->SetText(std::move(text));
  return label;
}

UiButton* UiFactory::Button(Node* parent, std::string name, std::string label,
                            UiButtonColor color) {
  Node* n = parent->CreateChild(std::move(name));
  n->AddComponent<UiRect>()->Place(UiAnchor::Center, {}, {480, 150});
  n->AddComponent<DrawGroup>();
  auto* button = n->AddComponent<UiButton>();
  Node* body = Box(n, "Body");
  // The picture has its darker edge under its face; the face's contents sink onto it while
  // pressed.
  AddPicture(Box(body, "Art"), FaceOf(color), Color::White(), true);
  Node* face = Box(body, "Face");
  // The bottom inset lifts the face by the depth of the edge, so the label centres on the face and
  // not on the whole 150-unit button.
  RectOf(face)->Fill(0, UiStyle::kButtonEdge, 0, 0);
  UiLabel* text = Label(face, "Label", std::move(label), UiStyle::kButton, Text::Font::Display);
  RectOf(text->node())->Fill(28, 6, 28, 4);
  text->wrap = false;
  button->body = body;
  button->face = RectOf(face);
  // Keep this the same value as the face's bottom inset above, since both stand for the same edge.
  button->edgeDepth = UiStyle::kButtonEdge;
  return button;
}

UiToggle* UiFactory::Toggle(Node* parent, std::string name, bool on) {
  Node* n = parent->CreateChild(std::move(name));
  n->AddComponent<UiRect>()->Place(UiAnchor::Center, {}, {150, 84});
  auto* toggle = n->AddComponent<UiToggle>();
  Node* track = Box(n, "Track");
  toggle->track = AddPicture(track, UiArt::kRound, Color::White(), true);
  Node* knob = n->CreateChild("Knob");
  // Pinned by its left middle, the knob starts knobInset units in from the left edge. At 68 units
  // in a height of 84 it has 8 free above and below.
  knob->AddComponent<UiRect>()->Place(UiAnchor::Left, {toggle->knobInset, 0}, {68, 68});
  AddPicture(knob, UiArt::kCircle, Color::White(), false);
  toggle->knob = RectOf(knob);
  // Done last, so that the track and knob pointers are in place when the state is set.
  toggle->SetOn(on, false, false);
  return toggle;
}

UiTabs* UiFactory::Tabs(Node* parent, std::string name, const std::vector<std::string>& labels) {
  Node* n = parent->CreateChild(std::move(name));
  n->AddComponent<UiRect>()->Place(UiAnchor::Center, {}, {900, 120});
  auto* tabs = n->AddComponent<UiTabs>();
  tabs->SetTabs(labels);
  return tabs;
}

UiScrollList* UiFactory::ScrollList(Node* parent, std::string name) {
  Node* n = parent->CreateChild(std::move(name));
  n->AddComponent<UiRect>()->Fill();
  n->AddComponent<DrawGroup>()->clip = true;
  return n->AddComponent<UiScrollList>();
}

UiPopup* UiFactory::Popup(UiCanvas& canvas, std::string name, Vec2 panelSize, std::string title) {
  Node* n = Box(canvas.popups(), std::move(name));
  auto* popup = n->AddComponent<UiPopup>();
  Node* dim = Box(n, "Dim");
  popup->dim = AddPicture(dim, UiArt::kSolid, UiStyle::kDim, true);
  // Starts clear. UiPopup::Apply overwrites this alpha with dimAlpha times the share shown, so the
  // alpha that comes with kDim has no say.
  popup->dim->color.a = 0.0f;
  Node* panel = n->CreateChild("Panel");
  panel->AddComponent<UiRect>()->Place(UiAnchor::Center, {}, panelSize);
  // UiPopup::Apply looks for this group to fade the panel; without it the panel would only change
  // scale.
  panel->AddComponent<DrawGroup>();
  AddPicture(panel, UiArt::kPopup, Color::White(), true);
  panel->AddComponent<UiWidget>();  // the panel itself takes the touches that miss its buttons
  popup->panel = panel;
  UiLabel* heading = Label(panel, "Title", std::move(title), UiStyle::kHeading, Text::Font::Display,
                           UiStyle::kYellow);
  // The title hangs from 40 to 140 units below the panel's top edge. The body below starts at 160,
  // which leaves a gap of 20; move both together.
  RectOf(heading->node())->FillWidth(1, 100, -40, 48);
  heading->wrap = false;
  Box(panel, "Body")->GetComponent<UiRect>()->Fill(48, 48, 48, 160);
  // The tree is built in full before it is hidden; UiPopup::Open switches the node on again.
  n->SetActive(false);
  return popup;
}

UiBadge* UiFactory::Badge(Node* parent, std::string name) {
  Node* n = parent->CreateChild(std::move(name));
  // The badge's own top right corner is pinned 22 units beyond the parent's, so 42 of its 64 units
  // overlap the parent on each axis.
  n->AddComponent<UiRect>()->Place(UiAnchor::TopRight, {22, 22}, {64, 64});
  AddPicture(n, UiArt::kBadge, Color::White(), true);
  auto* badge = n->AddComponent<UiBadge>();
  badge->label = Label(n, "Count", "0", UiStyle::kSmall, Text::Font::Display);
  RectOf(badge->label->node())->Fill(8, 4, 8, 6);
  badge->label->wrap = false;
  badge->SetCount(0);
  return badge;
}

UiCounter* UiFactory::Counter(Node* parent, std::string name, float size, std::string prefix) {
  UiLabel* label = Label(parent, std::move(name), "0", size, Text::Font::Display);
  label->wrap = false;
  // The counter goes on the label's own node, because it writes its number into the label found
  // there.
  auto* counter = label->node()->AddComponent<UiCounter>();
  counter->prefix = std::move(prefix);
  // The prefix is set first, so a text written by this call can already carry it.
  counter->SetValue(0, false);
  return counter;
}

UiTextField* UiFactory::TextField(Node* parent, std::string name, std::string placeholder) {
  Node* n = parent->CreateChild(std::move(name));
  n->AddComponent<UiRect>()->Place(UiAnchor::Center, {}, {720, 130});
  AddPicture(n, UiArt::kInput, Color::White(), true);
  auto* field = n->AddComponent<UiTextField>();
  field->placeholder = std::move(placeholder);
  field->label = Label(n, "Text", {}, UiStyle::kBody, Text::Font::Body, UiStyle::kTextDark);
  RectOf(field->label->node())->Fill(field->textInset, 8, field->textInset, 8);
  field->label->wrap = false;
  field->label->align = Text::Align::Left;
  Node* caret = n->CreateChild("Caret");
  UiRect* caretRect = caret->AddComponent<UiRect>();
  // Anchors and pivot all sit at the left middle, so the caret keeps its 5 by 48 size and
  // position.x measures its distance from the field's left edge.
  caretRect->anchorMin = caretRect->anchorMax = {0, 0.5f};
  caretRect->pivot = {0, 0.5f};
  caretRect->size = {5, 48};
  AddPicture(caret, UiArt::kSolid, UiStyle::kNavy, true);
  caret->SetActive(false);
  field->caret = caret;
  field->SetText({});
  return field;
}

ScrollMenuSimplified* UiFactory::Pager(Node* parent, std::string name,
                                       const std::vector<std::string>& sections,
                                       const std::vector<std::string>& symbols, float barHeight) {
  Node* n = Box(parent, std::move(name));
  auto* pager = n->AddComponent<ScrollMenuSimplified>();
  Node* pages = Box(n, "Pages");
  // The pages stop at the bar's upper edge; the same barHeight sizes the bar below, so the two
  // meet without overlapping.
  RectOf(pages)->Fill(0, barHeight, 0, 0);
  pager->contentToMove = pages;
  for (size_t i = 0; i < sections.size(); ++i) {
    Node* page = Box(pages, "Page" + std::to_string(i));
    // One group per page lets the pager switch touches on and off for a page as a whole.
    page->AddComponent<UiGroup>();
    page->AddComponent<DrawGroup>();
    Box(page, "Content");
  }
  Node* bar = n->CreateChild("BottomBar");
  bar->AddComponent<UiRect>()->FillWidth(0, barHeight);
  AddPicture(bar, UiArt::kSolid, UiStyle::kNavyDark, true);
  pager->bottomBarArea = bar;
  Node* marker = bar->CreateChild("Marker");
  UiRect* markerRect = marker->AddComponent<UiRect>();
  markerRect->anchorMin = {0.5f, 0};
  markerRect->anchorMax = {0.5f, 1};
  // Vertically the marker stretches with the bar less 32 units, 188 for a bar of 220. Horizontally
  // the anchors meet, so a size of -16 lays out as zero width until the anchors or the size
  // change.
  markerRect->size = {-16, -32};
  AddPicture(marker, UiArt::kRound, UiStyle::kBlue, true);
  pager->selectedTabToMove = marker;
  Node* tabs = Box(bar, "Tabs");
  pager->grouppi = tabs;
  // Both lists are captured by value, because the function is stored in the pager and can run
  // after the caller's vectors are gone.
  pager->tabFactory = [sections, symbols](Node* group, int index) -> Node* {
    size_t i = static_cast<size_t>(index);
    Node* tab = Box(group, "Tab" + std::to_string(index));
    auto* script = tab->AddComponent<BottomBarScript>();
    script->darkener = Box(tab, "Darkener");
    // Added with zero alpha, so the darkener is there but invisible until its colour is changed;
    // the highlight below starts the same way.
    AddPicture(script->darkener, UiArt::kSolid, Color::Black().WithAlpha(0.0f), true);
    script->highlight = tab->CreateChild("Highlight");
    script->highlight->AddComponent<UiRect>()->FillWidth(1, 10, -6, 36);
    AddPicture(script->highlight, UiArt::kRound, UiStyle::kYellow.WithAlpha(0.0f), true);
    // Drops the slice borders AddPicture has just set, so this strip, only 10 units high, does not
    // carry those of the round picture.
    script->highlight->GetComponent<Sprite>()->slice = {};
    // The symbol list may be shorter than the sections or hold empty names; such a tab gets only
    // its label and its script's symbol is not assigned.
    if (i < symbols.size() && !symbols[i].empty()) {
      script->symbol = tab->CreateChild("Symbol");
      script->symbol->AddComponent<UiRect>()->Place(UiAnchor::Center, {0, 10}, {88, 88});
      AddPicture(script->symbol, symbols[i], Color::White(), false);
      script->symbol->GetComponent<UiImage>()->aspect = 1.0f;
      // Repeats the y offset given to Place above; change the two together.
      script->symbolRestY = 10.0f;
    }
    UiLabel* label = Label(tab, "Label", i < sections.size() ? sections[i] : std::string{},
                           UiStyle::kSmall, Text::Font::Display);
    // Centred 20 units below the tab's middle, the label's box runs from 2 above that middle to 42
    // below it.
    RectOf(label->node())->FillWidth(0.5f, 44, -20, 6);
    label->wrap = false;
    script->label = label->node();
    return tab;
  };
  return pager;
}
