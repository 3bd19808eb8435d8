/*
 * Lays out a tree of rectangles in reference units, records where its widgets take touches, and
 * delivers touches and keys to them. LateUpdate runs Relayout, which fits the canvas to the screen
 * and walks the nodes depth first to fill zones_. The next Update tests new touches against those
 * zones, so input meets the layout made before it. presses_ keeps a finger's state from its start
 * to its end, and Forget clears the pointers to a widget from all this shared state.
 */
#include "platform/engine/ui/UiCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiGroup.h"
#include "platform/engine/ui/UiLayoutListener.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiTextField.h"
#include "platform/engine/ui/UiWidget.h"

namespace {
// The box around four corners of a rectangle carried through a transform.
void Bounds(const Transform2D& m, Vec2 lo, Vec2 hi, Vec2& outMin, Vec2& outMax) {
  Vec2 corners[4] = {m.Apply(lo), m.Apply({hi.x, lo.y}), m.Apply(hi), m.Apply({lo.x, hi.y})};
  outMin = outMax = corners[0];
  // All four corners are compared because under a rotation or a flip any of them can be the
  // extreme one.
  for (const Vec2& c : corners) {
    outMin = {std::min(outMin.x, c.x), std::min(outMin.y, c.y)};
    outMax = {std::max(outMax.x, c.x), std::max(outMax.y, c.y)};
  }
}

Node* MakeBox(Node* parent, const char* name) {
  Node* n = parent->CreateChild(name);
  n->AddComponent<UiRect>()->Fill();
  return n;
}
}  // namespace

bool IsUnder(const Node* node, const Node* ancestor) {
  for (const Node* n = node; n; n = n->parent())
    if (n == ancestor) return true;
  return false;
}

// A disabled UiGroup is passed over, so it cannot switch touches off.
bool InteractableInHierarchy(const Node* node) {
  for (const Node* n = node; n; n = n->parent())
    if (const UiGroup* g = n->GetComponent<UiGroup>(); g && g->enabled() && !g->interactable)
      return false;
  return true;
}

UiCanvas* UiCanvas::Create(World& world, std::string name) {
  Node* node = world.CreateNode(std::move(name), &world.uiRoot());
  node->AddComponent<DrawGroup>()->layer = 1;
  node->AddComponent<UiRect>();
  return node->AddComponent<UiCanvas>();
}

UiCanvas* UiCanvas::Of(const Node* node) {
  for (const Node* n = node; n; n = n->parent())
    if (UiCanvas* c = n->GetComponent<UiCanvas>()) return c;
  return nullptr;
}

void UiCanvas::Awake() {
  if (!RectOf(node())) node()->AddComponent<UiRect>();
  backdrop_ = MakeBox(node(), "Backdrop");
  content_ = MakeBox(node(), "Content");
  safe_ = MakeBox(content_, "Safe");
  popups_ = MakeBox(node(), "Popups");
  // Layers add up on the way down the tree, so everything in here sorts above the content even
  // where the content comes later in the walk.
  popups_->AddComponent<DrawGroup>()->layer = 1;
  UpdateMetrics();
}

void UiCanvas::UpdateMetrics() {
  const Screen& screen = world()->screen();
  float layoutWidth = screen.LayoutWidth();
  float layoutHeight = Screen::kLayoutHeight;
  // The reference canvas fits whole: a narrower screen shrinks it, a wider one adds width.
  scale_ = std::min(layoutWidth / kReferenceWidth, layoutHeight / kReferenceHeight);
  // Written as a negation so that a NaN is caught as well as zero; the next line divides by the
  // scale.
  if (!(scale_ > 0)) scale_ = 1.0f;
  // With a layout height of 1920, a 9:21 screen is about 823 wide: the scale is 0.762 and the
  // canvas 1080 × 2520. A 3:4 screen is 1440 wide: the scale is 1 and the canvas 1440 × 1920.
  size_ = {layoutWidth / scale_, layoutHeight / scale_};
  node()->localPosition = {};
  node()->localRotation = 0;
  node()->localScale = {scale_, scale_};
  if (UiRect* r = RectOf(node())) {
    r->Place(UiAnchor::Center, {}, size_);
    // The canvas lays out its own rectangle here because Relayout walks only its children.
    r->Layout({}, {0.5f, 0.5f});
  }

  float columnWidth = std::min(size_.x, kReferenceWidth);
  RectOf(content_)->Place(UiAnchor::Center, {}, {columnWidth, size_.y});

  // The safe area's edges (notches, rounded corners) in canvas units, against the column's.
  float k = screen.LayoutScale() * scale_;
  float insets[4] = {safeMargin, safeMargin, safeMargin, safeMargin};  // left, bottom, right, top
  if (k > 0) {
    const PixelRect& s = screen.safeArea;
    // Measured from the screen's centre, where the canvas has its origin; k is the pixels in one
    // canvas unit.
    float left = (s.x - screen.width * 0.5f) / k, right = (s.x + s.width - screen.width * 0.5f) / k;
    float bottom = (s.y - screen.height * 0.5f) / k;
    float top = (s.y + s.height - screen.height * 0.5f) / k;
    // On a 1440 wide canvas with a full-width safe area, left is -720 and the column's half width
    // 540: the result, -180, lies outside the column, so the plain margin wins.
    insets[0] = std::max(safeMargin, left + columnWidth * 0.5f);
    insets[2] = std::max(safeMargin, columnWidth * 0.5f - right);
    insets[1] = std::max(safeMargin, bottom + size_.y * 0.5f);
    // On a 2520 high canvas whose safe area ends at 1160 above the centre, the inset is 1260 -
    // 1160 = 100.
    insets[3] = std::max(safeMargin, size_.y * 0.5f - top);
  }
  RectOf(safe_)->Fill(insets[0], insets[1], insets[2], insets[3]);
}

Vec2 UiCanvas::ScreenToCanvas(Vec2 pixel) const {
  return world()->screen().PixelToLayout(pixel) / scale_;
}

Vec2 UiCanvas::CanvasToScreen(Vec2 point) const {
  return world()->screen().LayoutToPixel(point * scale_);
}

void UiCanvas::Relayout() {
  UpdateMetrics();
  for (UiClickZone& z : zones_) z.widget = nullptr;
  zones_.clear();
  Walk root;
  root.parentSize = size_;
  const auto& children = node()->children();
  for (size_t i = 0; i < children.size(); ++i) LayOut(*children[i], root);
  // The sort must be stable: zones of one layer keep their draw order, on which HitTest relies to
  // find the topmost.
  std::stable_sort(zones_.begin(), zones_.end(),
                   [](const UiClickZone& a, const UiClickZone& b) { return a.layer < b.layer; });
}

// Lays out a node, then its children, with walk carrying what they inherit. The order inside
// matters: the position comes before the matrix, the listeners before the clip is read, and layer,
// clip and interactable before the node's own zones are recorded.
void UiCanvas::LayOut(Node& node, const Walk& parent) {
  if (!node.activeSelf()) return;
  UiRect* rect = nullptr;
  for (const auto& c : node.components())
    if (auto* r = dynamic_cast<UiRect*>(c.get())) {
      rect = r;
      break;
    }
  if (rect) node.localPosition = rect->Layout(parent.parentSize, parent.parentPivot);

  Walk walk = parent;
  walk.toCanvas = parent.toCanvas *
                  Transform2D::FromTRS(node.localPosition, node.localRotation, node.localScale);
  // A node without a rectangle hands its parent's size and pivot on, so rectangles below it are
  // laid out against the nearest one above.
  if (rect) {
    walk.parentSize = rect->laidOutSize();
    walk.parentPivot = rect->pivot;
  }
  // Pieces that follow the rectangle first: they may set the clip that follows.
  if (rect)
    for (const auto& c : node.components())
      if (auto* listener = dynamic_cast<UiLayoutListener*>(c.get()); listener && c->enabled())
        listener->OnLayout(*rect);
  for (const auto& c : node.components()) {
    Component* component = c.get();
    if (!component->enabled()) continue;
    if (auto* group = dynamic_cast<DrawGroup*>(component)) {
      // A negative layer counts as zero, so a child's zones never sort below its parent's layer.
      walk.layer += std::max(group->layer, 0);
      if (group->clip) {
        // The clip's corner relative to the node: a 200 × 100 clip with pivot 0.5, 0.5 runs from
        // -100, -50 to 100, 50.
        Vec2 lo{-group->clipPivot.x * group->clipSize.x, -group->clipPivot.y * group->clipSize.y};
        Vec2 cmin, cmax;
        Bounds(walk.toCanvas, lo, lo + group->clipSize, cmin, cmax);
        // Nested clips intersect, so an inner one can only narrow the outer one.
        if (walk.clipped) {
          cmin = {std::max(cmin.x, walk.clipMin.x), std::max(cmin.y, walk.clipMin.y)};
          cmax = {std::min(cmax.x, walk.clipMax.x), std::min(cmax.y, walk.clipMax.y)};
        }
        walk.clipped = true;
        walk.clipMin = cmin;
        walk.clipMax = cmax;
      }
    } else if (auto* g = dynamic_cast<UiGroup*>(component)) {
      walk.interactable = walk.interactable && g->interactable;
    }
  }
  // Layout listeners may have shown or hidden children, or this node: look again.
  if (!node.activeSelf()) return;
  if (rect) {
    for (const auto& c : node.components()) {
      auto* widget = dynamic_cast<UiWidget*>(c.get());
      if (!widget || !widget->enabled() || !widget->blocksTouches) continue;
      UiClickZone zone;
      Bounds(walk.toCanvas, rect->min(), rect->max(), zone.min, zone.max);
      // A widget's own minTarget wins when it is zero or more; zero turns the enlargement off.
      float target = widget->minTarget >= 0 ? widget->minTarget : minTouchTarget;
      Vec2 middle = (zone.min + zone.max) * 0.5f;
      Vec2 scaleToCanvas = walk.toCanvas.Scale();
      // The smallest side is in the widget's own units, hence the scale. At scale 1 and a target
      // of 120, a zone 60 wide grows by 30 on each side.
      float side = target * std::fabs(scaleToCanvas.x);
      if (zone.max.x - zone.min.x < side) {
        zone.min.x = middle.x - side * 0.5f;
        zone.max.x = middle.x + side * 0.5f;
      }
      side = target * std::fabs(scaleToCanvas.y);
      if (zone.max.y - zone.min.y < side) {
        zone.min.y = middle.y - side * 0.5f;
        zone.max.y = middle.y + side * 0.5f;
      }
      // Cut after the enlargement, or a small widget near the clip's edge would take touches
      // outside the visible area.
      if (walk.clipped) {
        zone.min = {std::max(zone.min.x, walk.clipMin.x), std::max(zone.min.y, walk.clipMin.y)};
        zone.max = {std::min(zone.max.x, walk.clipMax.x), std::min(zone.max.y, walk.clipMax.y)};
      }
      // Nothing is left inside the clip, as for a widget scrolled out of view.
      if (zone.min.x >= zone.max.x || zone.min.y >= zone.max.y) continue;
      zone.widget = widget;
      zone.layer = walk.layer;
      zone.sequence = static_cast<int>(zones_.size());
      zone.interactable = walk.interactable && widget->interactable;
      zones_.push_back(zone);
    }
  }
  // Children come after the node's own zones, so within a layer a child takes the touch before its
  // parent.
  const auto& children = node.children();
  for (size_t i = 0; i < children.size(); ++i) LayOut(*children[i], walk);
}

// With a modal pop-up on top, zones outside it are skipped as if absent, so a touch beside it
// reaches no widget.
bool UiCanvas::InModalScope(const UiClickZone& zone) const {
  UiPopup* top = navigator_.topPopup();
  if (!top || !top->modal) return true;
  return zone.widget && IsUnder(zone.widget->node(), top->node());
}

const UiClickZone* UiCanvas::HitTest(Vec2 point) const {
  for (auto it = zones_.rbegin(); it != zones_.rend(); ++it)
    if (it->widget && it->Contains(point) && InModalScope(*it)) return &*it;
  return nullptr;
}

UiWidget* UiCanvas::WidgetAt(Vec2 point) const {
  const UiClickZone* zone = HitTest(point);
  return zone ? zone->widget : nullptr;
}

bool UiCanvas::IsOverInterface(Vec2 pixel) const {
  // A modal pop-up claims the whole screen, even where HitTest would find no zone.
  if (UiPopup* top = navigator_.topPopup(); top && top->modal) return true;
  return HitTest(ScreenToCanvas(pixel)) != nullptr;
}

// Climbs from the touched node to just below the canvas and returns the first active widget that
// accepts this movement. A drag begun on a button inside a list can so go to the list.
UiWidget* UiCanvas::FindDragTaker(Node* from, Vec2 movement) const {
  for (Node* n = from; n && n != node(); n = n->parent()) {
    for (const auto& c : n->components()) {
      auto* widget = dynamic_cast<UiWidget*>(c.get());
      if (widget && widget->IsActiveAndEnabled() && widget->interactable &&
          InteractableInHierarchy(n) && widget->AcceptsDrag(movement))
        return widget;
    }
  }
  return nullptr;
}

void UiCanvas::SetFocus(UiTextField* field) {
  if (focused_ == field) return;
  UiTextField* old = focused_;
  // Set before the callbacks, so that one asking for focused() gets the new field.
  focused_ = field;
  if (old) old->OnFocusChanged(false);
  if (field) field->OnFocusChanged(true);
}

void UiCanvas::Forget(UiWidget* widget) {
  for (UiClickZone& z : zones_)
    if (z.widget == widget) z.widget = nullptr;
  // The press itself stays with its pointers cleared: the finger's later events still find it but
  // reach no widget.
  for (Press& p : presses_) {
    if (p.target == widget) p.target = nullptr;
    if (p.drag == widget) p.drag = nullptr;
    if (p.zone.widget == widget) p.zone.widget = nullptr;
    if (p.hitNode == widget->node()) p.hitNode = nullptr;
  }
  if (focused_ && static_cast<UiWidget*>(focused_) == widget) focused_ = nullptr;
  if (auto* popup = dynamic_cast<UiPopup*>(widget)) navigator_.PopupClosed(popup);
}

// Runs each touch through its press: Began picks the target, a long enough move may turn it into a
// drag, and the end brings either OnDragEnd or OnPointerUp and perhaps a click.
void UiCanvas::Dispatch() {
  const Input& input = world()->input();
  for (const Touch& touch : input.touches()) {
    Vec2 at = ScreenToCanvas(touch.position);
    auto press = std::find_if(presses_.begin(), presses_.end(),
                              [&](const Press& p) { return p.fingerId == touch.fingerId; });
    if (touch.phase == TouchPhase::Began) {
      if (press != presses_.end()) presses_.erase(press);
      Press p;
      p.fingerId = touch.fingerId;
      p.pointer = {touch.fingerId, at, at, {}, time()};
      if (const UiClickZone* zone = HitTest(at)) {
        p.zone = *zone;
        p.target = zone->widget;
        // Whether it reacts is read now: a page may have stopped taking touches since the frame
        // was drawn.
        p.interactable = zone->interactable && zone->widget->interactable &&
                         InteractableInHierarchy(zone->widget->node());
        p.hitNode = zone->widget->node();
      }
      // Kept even when nothing was hit, so a finger that went down on empty space cannot pick up a
      // widget by sliding onto it.
      presses_.push_back(p);
      UiWidget* target = p.target;
      // A touch anywhere but on the focused field takes its focus away.
      if (focused_ && static_cast<UiWidget*>(focused_) != target) SetFocus(nullptr);
      if (target && p.interactable) target->OnPointerDown(presses_.back().pointer);
      continue;
    }
    if (press == presses_.end()) continue;
    size_t index = static_cast<size_t>(press - presses_.begin());
    auto current = [&]() -> Press& { return presses_[index]; };
    current().pointer.delta = at - current().pointer.position;
    current().pointer.position = at;
    if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary) {
      Press& p = current();
      // Measured from where the finger went down, not from the last event: with a threshold of 24,
      // a move of 18 by 16 (about 24.1) is enough. While no widget accepts, later moves try again.
      if (!p.dragging && p.hitNode && (at - p.pointer.pressPosition).Magnitude() >= dragThreshold) {
        if (UiWidget* taker = FindDragTaker(p.hitNode, at - p.pointer.pressPosition)) {
          p.dragging = true;
          p.drag = taker;
          UiPointer pointer = p.pointer;
          // The pressed widget is released without a click when another one takes the drag. If it
          // takes the drag itself it gets no OnPointerUp; OnDragEnd closes the press.
          if (p.target && p.interactable && p.target != taker) {
            UiWidget* target = p.target;
            p.target = nullptr;
            target->OnPointerUp(pointer, false);
          }
          // Read again from the press, because the OnPointerUp above may have led to Forget
          // clearing it.
          if (UiWidget* d = current().drag) d->OnDragBegin(pointer);
        }
      }
      if (current().dragging && current().drag) current().drag->OnDrag(current().pointer);
      continue;
    }
    // Ended or cancelled: the press is over.
    Press p = current();
    presses_.erase(presses_.begin() + static_cast<long>(index));
    if (p.dragging) {
      if (p.drag) p.drag->OnDragEnd(p.pointer);
      continue;
    }
    if (!p.target || !p.interactable) continue;
    // Tested against the zone copied at the press, so a layout that moved since does not matter. A
    // cancelled touch is never inside and so never clicks.
    bool inside = touch.phase == TouchPhase::Ended && p.zone.Contains(at);
    UiWidget* target = p.target;
    target->OnPointerUp(p.pointer, inside);
    // Checked after OnPointerUp, which may have switched the widget off.
    if (inside && target->IsActiveAndEnabled()) target->OnClick(p.pointer);
  }
}

void UiCanvas::DispatchKeys() {
  Input& input = world()->input();
  for (const KeyOrText& k : input.typing()) {
    // Checked for each entry, since a key may change the focus. While a field has it, Back goes to
    // the field and does not navigate.
    if (focused_) {
      if (k.isKey) {
        focused_->HandleKey(k.key);
      } else {
        focused_->Type(k.text);
      }
    } else if (k.isKey && k.key == Key::Back) {
      navigator_.Back();
    }
  }
  PixelRect field;
  if (UiRect* r = focused_ ? RectOf(focused_->node()) : nullptr) {
    // The field's box on the screen, for an on-screen keyboard to keep in view.
    Vec2 lo, hi;
    // WorldMatrix already includes the canvas scale, so the corners are in layout units and go
    // straight to LayoutToPixel, not through CanvasToScreen.
    Bounds(focused_->node()->WorldMatrix(), r->min(), r->max(), lo, hi);
    Vec2 a = world()->screen().LayoutToPixel(lo), b = world()->screen().LayoutToPixel(hi);
    field = {a.x, a.y, b.x - a.x, b.y - a.y};
  }
  input.SetTextInputWanted(focused_ != nullptr, field);
}

void UiCanvas::Update() {
  // Touches come first, so typing in the same frame goes to the field they left focused.
  Dispatch();
  DispatchKeys();
}

void UiCanvas::LateUpdate() {
  Relayout();
}
