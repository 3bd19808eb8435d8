/*
 * Builds panels, buttons and pop-ups whose pictures may reach outside their rectangles, and
 * answers small look-up questions about labels, screen insets and bags. DressPanel does the
 * central work: it puts a picture, its slice and its scaled outsets on a node, and the panel,
 * button and pop-up builders go through it. Buttons are given a ButtonArt beside the UiButton,
 * linked to the picture's sprite and to the button. The builders keep no state, but LabelOf
 * depends on the node names that Button uses.
 */
#include "screens/ScreenLook.h"

#include <algorithm>

#include "economy/BagsManager.h"
#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ButtonArt.h"

ScreenLook::Frame ScreenLook::FrameOf(const std::string& picture) {
  return UiArt::FrameOf(picture);
}

// Reuses a Sprite and UiPanel already on the node, so dressing it again replaces the look instead
// of stacking components; Popup relies on this to redress the toolkit's panel.
void ScreenLook::DressPanel(Node* node, const std::string& picture, Color tint, float scale) {
  auto* sprite = node->GetComponent<Sprite>();
  if (!sprite) sprite = node->AddComponent<Sprite>();
  sprite->picture = picture;
  sprite->color = tint;
  Frame f = FrameOf(picture);
  sprite->slice = f.slice;
  sprite->sliceScale = scale;
  auto* panel = node->GetComponent<UiPanel>();
  if (!panel) panel = node->AddComponent<UiPanel>();
  // The slice is scaled by the sprite through sliceScale, but the outsets have to be multiplied
  // here: an outset of 8 at scale 0.5 becomes 4.
  panel->outsetLeft = f.outLeft * scale;
  panel->outsetBottom = f.outBottom * scale;
  panel->outsetRight = f.outRight * scale;
  panel->outsetTop = f.outTop * scale;
}

// The result is never null, since DressPanel adds the UiPanel when it is missing.
UiPanel* ScreenLook::Panel(Node* parent, std::string name, std::string picture, Color tint,
                           float scale) {
  Node* n = UiFactory::Box(parent, std::move(name));
  DressPanel(n, picture, tint, scale);
  return n->GetComponent<UiPanel>();
}

UiImage* ScreenLook::Icon(Node* parent, std::string name, std::string picture, float aspect) {
  return UiFactory::Image(parent, std::move(name), std::move(picture), aspect);
}

UiLabel* ScreenLook::Label(Node* parent, std::string name, std::string text, float size,
                           Text::Font font, Color color) {
  return UiFactory::Label(parent, std::move(name), std::move(text), size, font, color);
}

// The colour is the ending of a picture name and is not checked: "Green" gives "buttonGreen". The
// scale shrinks the art, edge and label insets, but not the 480 by 160 starting rectangle.
UiButton* ScreenLook::Button(Node* parent, std::string name, std::string label, std::string colour,
                             float scale) {
  Node* n = parent->CreateChild(std::move(name));
  n->AddComponent<UiRect>()->Place(UiAnchor::Center, {}, {480, 160});
  n->AddComponent<DrawGroup>();
  auto* button = n->AddComponent<UiButton>();
  Node* body = UiFactory::Box(n, "Body");
  Node* art = UiFactory::Box(body, "Art");
  std::string picture = "button" + colour;
  DressPanel(art, picture, Color::White(), scale);
  // The face sits over the darker edge and sinks onto it while pressed, as the pressed picture
  // does.
  const float edge = 12.0f * scale;
  // The face stops short of the bottom by the edge's depth, which is also the distance given to
  // the button as edgeDepth: 12 units at scale 1, 6 at scale 0.5.
  Node* face = UiFactory::Box(body, "Face");
  RectOf(face)->Fill(0, edge, 0, 0);
  // LabelOf finds this label by the path Body/Face/Label, so renaming any of these nodes breaks
  // that look-up.
  UiLabel* text =
      UiFactory::Label(face, "Label", std::move(label), UiStyle::kButton, Text::Font::Display);
  RectOf(text->node())->Fill(24 * scale, 9 * scale, 24 * scale, 5 * scale);
  text->wrap = false;
  button->body = body;
  button->face = RectOf(face);
  button->edgeDepth = edge;
  auto* look = n->AddComponent<ButtonArt>();
  look->picture = picture;
  look->art = art->GetComponent<Sprite>();
  look->button = button;
  return button;
}

UiButton* ScreenLook::RoundButton(Node* parent, std::string name, std::string icon, bool red) {
  constexpr Vec2 kSize{144, 156};  // the round button's own picture size
  Node* n = parent->CreateChild(std::move(name));
  n->AddComponent<UiRect>()->Place(UiAnchor::Center, {}, kSize);
  n->AddComponent<DrawGroup>();
  auto* button = n->AddComponent<UiButton>();
  Node* body = UiFactory::Box(n, "Body");
  std::string picture = red ? "buttonRoundRed" : "buttonRound";
  UiImage* art = UiFactory::Image(body, "Art", picture, kSize.x / kSize.y);
  // The icon sits on the round top and goes 10 units lower while pressed.
  constexpr float kSink = 10.0f;
  Node* face = UiFactory::Box(body, "Face");
  RectOf(face)->Fill(0, kSink, 0, 0);
  UiImage* symbol = UiFactory::Image(face, "Icon", std::move(icon), 1.0f);
  // The face is 144 wide and 156 - 10 = 146 high, so these insets leave 144 - 74 = 70 by 146 - 76
  // = 70, a square for the icon.
  RectOf(symbol->node())->Fill(37, 37, 37, 39);
  button->body = body;
  button->face = RectOf(face);
  button->edgeDepth = kSink;
  auto* look = n->AddComponent<ButtonArt>();
  look->picture = picture;
  look->art = art->sprite();
  look->button = button;
  return button;
}

// Starts from the toolkit's pop-up, with an empty title, and redresses it, so its opening and
// closing stay the toolkit's.
UiPopup* ScreenLook::Popup(UiCanvas& canvas, std::string name, Vec2 panelSize, std::string title) {
  UiPopup* popup = UiFactory::Popup(canvas, std::move(name), panelSize, {});
  DressPanel(popup->panel, "panelPopup", Color::White(), 1.0f);
  // The toolkit's own title goes; the ribbon across the panel's top carries it.
  if (Node* old = popup->panel->Find("Title")) old->SetActive(false);
  // The ribbon is 200 units narrower than the panel, up to 760: a 900-wide panel gets 700, a
  // 1000-wide one 760. Panels must therefore be wider than 200.
  Node* ribbon = popup->panel->CreateChild("Ribbon");
  // 110 units high: the picture at its own height, its band on top and its tails below.
  ribbon->AddComponent<UiRect>()->Place(UiAnchor::Top, {0, 58},
                                        {std::min(panelSize.x - 200.0f, 760.0f), 110});
  DressPanel(ribbon, "ribbon", Color::White(), 1.0f);
  UiLabel* heading =
      UiFactory::Label(ribbon, "Title", std::move(title), UiStyle::kHeading, Text::Font::Display);
  // The bottom inset of 32 keeps the title on the band and off the tails, leaving 110 - 32 - 6 =
  // 72 units of height.
  RectOf(heading->node())->Fill(96, 32, 96, 6);
  heading->wrap = false;
  if (Node* body = popup->panel->Find("Body")) RectOf(body)->Fill(48, 48, 48, 130);
  return popup;
}

// Accepts null and returns null when the path is absent, as for a RoundButton, which has only an
// icon, or a ScreenKit button, whose label sits under Body/Sink.
UiLabel* ScreenLook::LabelOf(const UiButton* button) {
  if (!button) return nullptr;
  Node* label = button->node()->Find("Body/Face/Label");
  return label ? label->GetComponent<UiLabel>() : nullptr;
}

// With a bottom inset of 40 and a top one of 100, size.y is -140 and position.y is -30, so the
// result is (140 + 60) / 2 = 100. Without a rectangle the style's margin is used.
float ScreenLook::SafeTop(const UiCanvas& canvas) {
  // The safe area fills the column less its insets: size.y = -(bottom + top) and
  // position.y = (bottom - top) / 2.
  const UiRect* r = RectOf(canvas.safe());
  return r ? (-r->size.y - 2.0f * r->position.y) * 0.5f : UiStyle::kSafeMargin;
}

// The mirror of SafeTop, with the position's sign turned: the same numbers give (140 - 60) / 2 =
// 40.
float ScreenLook::SafeBottom(const UiCanvas& canvas) {
  const UiRect* r = RectOf(canvas.safe());
  return r ? (-r->size.y + 2.0f * r->position.y) * 0.5f : UiStyle::kSafeMargin;
}

// Every tier other than 0, 1 and 2 gets the last colour, negative ones included.
Color ScreenLook::BagTint(int tier) {
  switch (tier) {
    case 0:
      return Color::White();
    case 1:
      return Color::FromBytes(0x9f, 0xd8, 0xff);
    case 2:
      return Color::FromBytes(0xd6, 0xb4, 0xff);
    default:
      return Color::FromBytes(0xff, 0xe0, 0x8a);
  }
}

// Falls back to a numbered name both when there is no manager and when the bag's name is empty.
// Tiers count from 0 but are shown from 1, so tier 0 reads "Bag of tier 1".
std::string ScreenLook::BagName(int tier) {
  if (BagsManager* bags = BagsManager::instance) {
    const std::string& name = bags->BagOf(tier).name;
    if (!name.empty()) return name;
  }
  return "Bag of tier " + std::to_string(tier + 1);
}
