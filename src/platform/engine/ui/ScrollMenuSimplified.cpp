/*
 * Lays out a row of pages and their tabs, then glides the row toward the chosen section each
 * frame. Build has to come first: until then Update returns early and AcceptsDrag refuses. A tab
 * press, NextSection, ForceToIndex or a long enough swipe changes currentHoriIndex and calls
 * OnEnterSection; Update turns that index into wantedX and eases currentX toward it.
 * scrollPosition, which places the pages and the marker, follows currentX except during a swipe,
 * when OnDrag writes it.
 */
#include "platform/engine/ui/ScrollMenuSimplified.h"

#include <algorithm>
#include <cmath>

#include "common/Log.h"
#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/BottomBarScript.h"
#include "platform/engine/ui/MenuContentSecond.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiGroup.h"
#include "platform/engine/ui/UiRect.h"

float UiX(const Node* node) {
  if (!node) return 0.0f;
  UiRect* r = RectOf(node);
  return r ? r->position.x : node->localPosition.x;
}

void SetUiX(Node* node, float x) {
  if (!node) return;
  if (UiRect* r = RectOf(node)) {
    r->position.x = x;
  } else {
    node->localPosition.x = x;
  }
}

float UiY(const Node* node) {
  if (!node) return 0.0f;
  UiRect* r = RectOf(node);
  return r ? r->position.y : node->localPosition.y;
}

void SetUiY(Node* node, float y) {
  if (!node) return;
  if (UiRect* r = RectOf(node)) {
    r->position.y = y;
  } else {
    node->localPosition.y = y;
  }
}

void SetUiAlpha(Node* node, float alpha) {
  if (!node) return;
  // Only the first kind found is set, so a node with a draw group keeps the alpha of its own
  // sprite or text.
  if (auto* g = node->GetComponent<DrawGroup>()) {
    g->alpha = alpha;
  } else if (auto* s = node->GetComponent<Sprite>()) {
    s->color.a = alpha;
  } else if (auto* t = node->GetComponent<Text>()) {
    t->color.a = alpha;
  }
}

std::vector<Node*> ScrollMenuSimplified::ShownPages() const {
  std::vector<Node*> pages;
  if (!contentToMove) return pages;
  for (const auto& child : contentToMove->children())
    if (child->activeSelf() && !child->destroyRequested()) pages.push_back(child.get());
  return pages;
}

float ScrollMenuSimplified::PositionOf(int index) const {
  // With five sections, index 2 gives 0.5. A single section stays at 0, which also avoids dividing
  // by zero.
  return activeElements > 1 ? static_cast<float>(index) / static_cast<float>(activeElements - 1)
                            : 0.0f;
}

int ScrollMenuSimplified::TabPosition(const Node* tab) const {
  if (!grouppi) return -1;
  int position = 0;
  for (const auto& child : grouppi->children()) {
    // Hidden tabs take no place in the count, and a hidden tab itself gives -1, which TabPressed
    // ignores.
    if (child.get() == tab) return child->activeSelf() ? position : -1;
    if (child->activeSelf()) ++position;
  }
  return -1;
}

void ScrollMenuSimplified::Start() {
  if (menuType != "Unlocks" && !built_) Build();
}

void ScrollMenuSimplified::Build() {
  activeElements = 0;
  // One screen's width: the pager's own, as the layout gives it.
  if (UiCanvas* c = canvas()) c->Relayout();
  float width = Size().x;
  // Written as a negation so that a NaN width also takes the fallback.
  if (!(width > 0))
    width = canvas() ? std::min(canvas()->size().x, UiCanvas::kReferenceWidth)
                     : world()->screen().LayoutWidth();
  sectionWidth = width;

  std::vector<Node*> pages;
  if (contentToMove)
    for (const auto& child : contentToMove->children()) pages.push_back(child.get());
  // As many tabs as pages, the further ones made like the first; all hidden at first.
  std::vector<Node*> tabs;
  if (grouppi) {
    // The factory has to add its node under grouppi, since the loop ends by that child count; a
    // null result ends it early.
    while (grouppi->children().size() < pages.size() && tabFactory) {
      if (!tabFactory(grouppi, static_cast<int>(grouppi->children().size()))) break;
    }
    if (grouppi->children().size() < pages.size())
      Log::Warning("pager " + node()->name() + " has fewer tabs than pages");
    for (const auto& child : grouppi->children()) {
      child->SetActive(false);
      tabs.push_back(child.get());
    }
  }
  // Shown pages side by side, each with the tab at its place.
  int shownCount = 0;
  // The total is needed before any tab is placed, because each tab's anchors are a fraction of it.
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i]->activeSelf()) ++shownCount;
  for (size_t i = 0; i < pages.size(); ++i) {
    Node* page = pages[i];
    if (!page->activeSelf()) continue;
    UiRect* r = RectOf(page);
    if (!r) r = page->AddComponent<UiRect>();
    r->anchorMin = {0.5f, 0.0f};
    r->anchorMax = {0.5f, 1.0f};
    r->pivot = {0.5f, 0.5f};
    r->size = {sectionWidth, 0.0f};
    // Hidden pages leave no gap, since activeElements grows only for shown ones: the third shown
    // page sits at two section widths.
    r->position = {sectionWidth * static_cast<float>(activeElements), 0.0f};
    if (!page->GetComponent<UiGroup>()) page->AddComponent<UiGroup>();
    if (!page->GetComponent<DrawGroup>()) page->AddComponent<DrawGroup>();
    auto* fade = page->GetComponent<MenuContentSecond>();
    if (!fade) fade = page->AddComponent<MenuContentSecond>();
    fade->menu = this;
    // Tabs pair with pages by child index, not by shown place, so a hidden page's tab stays hidden
    // too.
    if (i < tabs.size()) {
      Node* tab = tabs[i];
      tab->SetActive(true);
      UiRect* t = RectOf(tab);
      if (!t) t = tab->AddComponent<UiRect>();
      float n = static_cast<float>(shownCount);
      // With four shown pages the second tab spans 0.25 to 0.5 of the bar.
      t->anchorMin = {static_cast<float>(activeElements) / n, 0.0f};
      t->anchorMax = {static_cast<float>(activeElements + 1) / n, 1.0f};
      t->size = {};
      t->position = {};
      if (auto* bar = tab->GetComponent<BottomBarScript>()) bar->pager = this;
    }
    ++activeElements;
  }
  for (Node* n : rectsToAlterWidth)
    if (UiRect* r = RectOf(n)) r->size.x = sectionWidth;
  // The marker is one tab wide.
  if (UiRect* m = RectOf(selectedTabToMove); m && activeElements > 0) {
    // Half a tab's share to each side of the middle: four sections give anchors 0.375 to 0.625.
    // Update then moves the marker from there.
    float share = 0.5f / static_cast<float>(activeElements);
    m->anchorMin = {0.5f - share, m->anchorMin.y};
    m->anchorMax = {0.5f + share, m->anchorMax.y};
    m->size.x = 0.0f;
  }
  built_ = true;
  if (forceToHoriIndexAtStart >= 0) ForceToIndex(forceToHoriIndexAtStart, true);
}

void ScrollMenuSimplified::Update() {
  if (!built_ || activeElements <= 0) return;
  float span = static_cast<float>(activeElements - 1);
  // With five sections 1300 wide, position 0.5 puts the content at −2600, which centres the third
  // page.
  SetUiX(contentToMove, -scrollPosition * sectionWidth * span);
  if (menuType == "Brackets" && contentToLift)
    SetUiY(contentToLift, 160.0f + 180.0f * std::fabs(0.5f - scrollPosition));
  wantedX = PositionOf(currentHoriIndex);
  // 0.14112 of the way each 60 Hz frame, the same glide at any frame rate.
  float share = 1.0f - std::pow(1.0f - kEaseShare, deltaTime() * 60.0f);
  currentX += (wantedX - currentX) * share;
  if (selectedTabToMove) {
    Node* bar = grouppi ? grouppi : bottomBarArea;
    float barWidth = RectOf(bar) ? RectOf(bar)->laidOutSize().x : 0.0f;
    // The marker travels the bar's width less one tab. A bar of 1000 with four tabs gives −375 to
    // 375, the centres of the first and last tab.
    SetUiX(selectedTabToMove,
           (scrollPosition - 0.5f) * (barWidth - barWidth / static_cast<float>(activeElements)));
  }
  // During a swipe OnDrag owns the position and only the time is counted. Otherwise the eased
  // value is stored after the content was placed, so it shows on the next frame.
  if (swiping) {
    swipeDuration += deltaTime();
  } else {
    scrollPosition = currentX;
  }
}

void ScrollMenuSimplified::ForceToIndex(int index, bool instant) {
  currentHoriIndex = std::clamp(index, 0, std::max(activeElements - 1, 0));
  wantedX = PositionOf(currentHoriIndex);
  // Without instant, currentX keeps its old value and Update glides from there. The section is
  // entered at once either way, even when the index did not change.
  if (instant) currentX = wantedX;
  scrollPosition = currentX;
  OnEnterSection();
}

void ScrollMenuSimplified::TabPressed(int tabIndex) {
  if (tabIndex < 0 || tabIndex >= activeElements) return;
  // Only the target changes here; the glide is left to Update.
  currentHoriIndex = tabIndex;
  OnEnterSection();
}

void ScrollMenuSimplified::NextSection() {
  if (currentHoriIndex + 1 < activeElements) {
    TabPressed(currentHoriIndex + 1);
  } else {
    finished.Emit();
  }
}

void ScrollMenuSimplified::OnEnterSection() {
  // Listeners run before the touch state and the section's own method are updated. A section
  // without an entry, or with an empty function, is skipped.
  sectionEntered.Emit(currentHoriIndex);
  HandleInteractables();
  if (menuType == "Mainmenu" && currentHoriIndex >= 0 &&
      static_cast<size_t>(currentHoriIndex) < OnSectionEnterMethods.size() &&
      OnSectionEnterMethods[static_cast<size_t>(currentHoriIndex)])
    OnSectionEnterMethods[static_cast<size_t>(currentHoriIndex)]();
}

void ScrollMenuSimplified::HandleInteractables() {
  std::vector<Node*> pages = ShownPages();
  for (size_t i = 0; i < pages.size(); ++i)
    if (auto* g = pages[i]->GetComponent<UiGroup>())
      g->interactable = static_cast<int>(i) == currentHoriIndex;
}

bool ScrollMenuSimplified::AcceptsDrag(Vec2 movement) const {
  // Equal horizontal and vertical movement is not accepted, so the drag must be mainly sideways.
  return built_ && std::fabs(movement.x) > std::fabs(movement.y);
}

void ScrollMenuSimplified::HandleBeginDrag(const UiPointer& pointer) {
  swipeDuration = 0.0f;
  swipeStartPos = scrollPosition;
  startHori = currentHoriIndex;
  swiping = true;
  dragStartX_ = pointer.position.x;
}

void ScrollMenuSimplified::HandleDrag(const UiPointer&) {}

void ScrollMenuSimplified::HandleEndDrag(const UiPointer&) {
  swiping = false;
  float moved = scrollPosition - swipeStartPos;
  // A 0.2 second swipe needs more than 0.03 of the whole range; from 0.6 seconds on the need stays
  // at 0.07. With five sections one page is 0.25 of the range.
  float needed = std::min(swipeDuration / 10.0f, 0.06f) + 0.01f;
  if (std::fabs(moved) > needed && allowMenuListMoving) {
    // One swipe moves one section at most, however far the finger went.
    currentHoriIndex += moved > 0 ? 1 : -1;
    currentHoriIndex = std::clamp(currentHoriIndex, 0, std::max(activeElements - 1, 0));
    OnEnterSection();
  }
  // The glide starts where the finger let go; without this the next Update would put the position
  // back to where it was before the swipe.
  currentX = scrollPosition;
}

void ScrollMenuSimplified::OnDragBegin(const UiPointer& pointer) {
  HandleBeginDrag(pointer);
}

void ScrollMenuSimplified::OnDrag(const UiPointer& pointer) {
  // The scroll area follows the finger: a page's width of movement is one section.
  float span = sectionWidth * static_cast<float>(std::max(activeElements - 1, 1));
  // Moving the finger left raises the position: with a span of 5200, 520 units left adds 0.1. It
  // is measured from the drag's start, so steps do not accumulate error.
  float raw = swipeStartPos - (pointer.position.x - dragStartX_) / span;
  // Past either end it stretches less and less, as a scroll area does.
  float view = sectionWidth / span;
  // The stretch approaches one page but never reaches it. With view 0.25, pulling 0.25 past the
  // end shows about 0.089.
  auto rubber = [view](float over) { return (1.0f - 1.0f / (over * 0.55f / view + 1.0f)) * view; };
  if (raw < 0.0f) {
    scrollPosition = -rubber(-raw);
  } else if (raw > 1.0f) {
    scrollPosition = 1.0f + rubber(raw - 1.0f);
  } else {
    scrollPosition = raw;
  }
  HandleDrag(pointer);
}

void ScrollMenuSimplified::OnDragEnd(const UiPointer& pointer) {
  HandleEndDrag(pointer);
}
