#pragma once

#include <string>
#include <vector>

#include "common/Vec2.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Transform2D.h"
#include "platform/engine/ui/UiClickZone.h"
#include "platform/engine/ui/UiNavigator.h"
#include "platform/engine/ui/UiPointer.h"

class Node;
class UiTextField;
class UiWidget;
class World;

// The root of a screen's interface, in reference units: the 1080 × 1920 reference canvas always
// fits the screen whole, so a taller phone (9:21) gets a canvas 1080 wide and taller, and a wider
// screen (3:4 tablet) one 1920 high and wider, with the reference column centred. Under it:
//   backdrop()  the whole canvas, edge to edge (the hall's backdrop on a tablet's sides);
//   content()   the reference column: the full height, at most 1080 wide, centred;
//   safe()      the column less the safe margin (48 units, more under a notch);
//   popups()    the whole canvas again, drawn over everything else: pop-ups live here.
// Every frame, just before drawing, it lays out every rectangle below it, parents first, and
// records the click zones of the widgets in draw order. At the next frame's start it hands the
// engine's touches to the topmost zone under each finger, so a touch lands on what was drawn
// there; an open modal pop-up takes every touch. Escape or the back button close the top pop-up,
// else go one screen back (the navigator). A focused text field gets the typed text.
class UiCanvas : public Behaviour {
 public:
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;

  float safeMargin = 48.0f;       // units kept clear at the column's edges
  float minTouchTarget = 120.0f;  // smallest click zone side, around a widget's centre
  float dragThreshold = 24.0f;    // units a finger moves before a press becomes a drag

  // Makes a canvas on the world's interface tree, drawn above the interface made without one.
  static UiCanvas* Create(World& world, std::string name = "Canvas");
  // The canvas a node lies under, or nullptr.
  static UiCanvas* Of(const Node* node);

  Node* backdrop() const { return backdrop_; }
  Node* content() const { return content_; }
  Node* safe() const { return safe_; }
  Node* popups() const { return popups_; }
  // The whole canvas's size in units.
  Vec2 size() const { return size_; }
  // Interface-tree units (1920 a screen height) per canvas unit.
  float scale() const { return scale_; }
  // A screen pixel (origin bottom-left) as a canvas point, and back.
  Vec2 ScreenToCanvas(Vec2 pixel) const;
  Vec2 CanvasToScreen(Vec2 point) const;
  // True when a touch at a screen pixel would land on the interface (the court leaves it alone).
  bool IsOverInterface(Vec2 pixel) const;
  // The widget a touch at a canvas point would land on, or nullptr.
  UiWidget* WidgetAt(Vec2 point) const;
  // The click zones of the last layout, in draw order (the last lies on top).
  const std::vector<UiClickZone>& zones() const { return zones_; }
  // Screens and pop-ups.
  UiNavigator& navigator() { return navigator_; }
  // Lays everything out and records the click zones now (a builder that just made a screen).
  void Relayout();

  // Gives a text field the typed text (nullptr: none).
  void SetFocus(UiTextField* field);
  // The focused text field, or nullptr.
  UiTextField* focused() const { return focused_; }
  // Drops every hold on a widget that is going away or hidden.
  void Forget(UiWidget* widget);

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  struct Walk {
    Transform2D toCanvas;
    Vec2 parentSize;
    Vec2 parentPivot{0.5f, 0.5f};
    bool clipped = false;
    Vec2 clipMin, clipMax;
    bool interactable = true;
    int layer = 0;
  };
  struct Press {
    int fingerId = 0;
    UiWidget* target = nullptr;  // the widget the finger went down on
    bool interactable = false;
    Node* hitNode = nullptr;  // where drags are looked for, from the target up
    UiClickZone zone;
    UiPointer pointer;
    bool dragging = false;
    UiWidget* drag = nullptr;
  };
  void UpdateMetrics();
  void LayOut(Node& node, const Walk& parent);
  const UiClickZone* HitTest(Vec2 point) const;
  bool InModalScope(const UiClickZone& zone) const;
  void Dispatch();
  void DispatchKeys();
  UiWidget* FindDragTaker(Node* from, Vec2 movement) const;

  Node* backdrop_ = nullptr;
  Node* content_ = nullptr;
  Node* safe_ = nullptr;
  Node* popups_ = nullptr;
  Vec2 size_{kReferenceWidth, kReferenceHeight};
  float scale_ = 1.0f;
  std::vector<UiClickZone> zones_;
  std::vector<Press> presses_;
  UiTextField* focused_ = nullptr;
  UiNavigator navigator_;
};

// True when a node is the given ancestor or lies below it.
bool IsUnder(const Node* node, const Node* ancestor);
// True when no UiGroup at the node or above it switches touches off.
bool InteractableInHierarchy(const Node* node);
