/*
 * Assembles the match screens' panels, icons, labels, buttons and pop-ups from toolkit nodes, and
 * holds no state of its own. Each function creates a child under the given parent, gives it its
 * picture and returns the component the caller needs for placing or updating it. Panel is the base
 * for the cards, the raised button's face and the pop-up's back, with nine-slice insets looked up
 * in UiArt. Buttons keep their picture and their sinking content in separate nodes, which are
 * handed to KitButton.
 */
#include "screens/ScreenKit.h"

#include <algorithm>

#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiArt.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/KitButton.h"

namespace {
// The raised buttons: 164 units high, the face over the top 125, the darker edge and the shadow
// below it.
constexpr float kButtonArtHeight = 164.0f;
constexpr float kButtonFaceTop = 11.0f;
// 164 - 39 = 125, the height down to which the face reaches; Button measures its label's insets
// from these two values.
constexpr float kButtonFaceBottom = 39.0f;

// Neutral, and a value outside the enum, end at the blue picture, so there is always a picture to
// draw.
const char* ButtonPicture(UiButtonColor color) {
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

SpriteSlice ScreenKit::SliceOf(const std::string& picture) {
  return UiArt::FrameOf(picture).slice;
}

// The picture name is copied into the sprite, not moved, because SliceOf still reads it
// afterwards.
UiPanel* ScreenKit::Panel(Node* parent, std::string name, std::string picture, Color tint) {
  Node* n = UiFactory::Box(parent, std::move(name));
  auto* sprite = n->AddComponent<Sprite>(picture);
  sprite->color = tint;
  sprite->slice = SliceOf(picture);
  return n->AddComponent<UiPanel>();
}

UiPanel* ScreenKit::SideCard(Node* parent, std::string name, bool yours) {
  return Panel(parent, std::move(name), "panelLight", yours ? kYourSide : kOpponentSide);
}

// The aspect of 1 keeps the picture square whatever the parent's shape. The sprite is returned so
// that callers can recolour it, and they reach its rectangle through its node.
Sprite* ScreenKit::Icon(Node* parent, std::string name, std::string picture, Color tint) {
  UiImage* image = UiFactory::Image(parent, std::move(name), std::move(picture), 1.0f);
  image->sprite()->color = tint;
  return image->sprite();
}

Sprite* ScreenKit::Solid(Node* parent, std::string name, Color color) {
  Node* n = UiFactory::Box(parent, std::move(name));
  return UiFactory::AddPicture(n, "uiSolid", color, true);
}

UiLabel* ScreenKit::Label(Node* parent, std::string name, std::string text, float size,
                          Text::Font font, Color color) {
  return UiFactory::Label(parent, std::move(name), std::move(text), size, font, color);
}

// The 480 by 150 rectangle is only a starting size that callers replace. Face and Sink are
// siblings under Body, so the label can move down without taking the picture along.
UiButton* ScreenKit::Button(Node* parent, std::string name, std::string label,
                            UiButtonColor color) {
  Node* n = parent->CreateChild(std::move(name));
  n->AddComponent<UiRect>()->Place(UiAnchor::Center, {}, {480, 150});
  n->AddComponent<DrawGroup>();
  auto* button = n->AddComponent<KitButton>();
  Node* body = UiFactory::Box(n, "Body");
  UiPanel* face = Panel(body, "Face", ButtonPicture(color));
  Node* sink = UiFactory::Box(body, "Sink");
  // The label sits on the face, above the edge; at any height the edge keeps its units.
  UiLabel* text = Label(sink, "Label", std::move(label), UiStyle::kButton);
  // The insets are 34 at the sides, 39 + 4 = 43 below and 11 + 2 = 13 above, so a 150-unit button
  // leaves the label 94 units of height.
  RectOf(text->node())->Fill(34, kButtonFaceBottom + 4, 34, kButtonFaceTop + 2);
  text->wrap = false;
  button->body = body;
  button->faceSprite = face->sprite();
  button->picture = ButtonPicture(color);
  button->sinking = sink;
  button->sinkDepth = 12.0f;
  button->label = text->node();
  // These repeat the insets given to the label's rectangle above, and fullHeight the art height
  // they are measured against; change both places together.
  button->labelSides = 34;
  button->labelBottom = kButtonFaceBottom + 4;
  button->labelTop = kButtonFaceTop + 2;
  button->fullHeight = kButtonArtHeight;
  return button;
}

// The face keeps the picture's 144:156 shape, close to the node's 130 by 140. There is no text
// here, so KitButton's label fields are left at their defaults.
UiButton* ScreenKit::RoundButton(Node* parent, std::string name, std::string icon, bool danger) {
  Node* n = parent->CreateChild(std::move(name));
  n->AddComponent<UiRect>()->Place(UiAnchor::Center, {}, {130, 140});
  n->AddComponent<DrawGroup>();
  auto* button = n->AddComponent<KitButton>();
  Node* body = UiFactory::Box(n, "Body");
  const char* picture = danger ? "buttonRoundRed" : "buttonRound";
  UiImage* face = UiFactory::Image(body, "Face", picture, 144.0f / 156.0f);
  Node* sink = UiFactory::Box(body, "Sink");
  Sprite* symbol = Icon(sink, "Icon", std::move(icon));
  // The icon sits on the dome, a little above the middle of the picture.
  RectOf(symbol->node())->Place(UiAnchor::Center, {0, 5}, {62, 62});
  button->body = body;
  button->faceSprite = face->sprite();
  button->picture = picture;
  button->sinking = sink;
  button->sinkDepth = 9.0f;
  return button;
}

// The dimmer is created before the panel, so that it lies behind it. Callers put their content
// under "Body" while the pop-up is still hidden.
UiPopup* ScreenKit::Popup(UiCanvas& canvas, std::string name, Vec2 panelSize, std::string title) {
  Node* n = UiFactory::Box(canvas.popups(), std::move(name));
  auto* popup = n->AddComponent<UiPopup>();
  Node* dim = UiFactory::Box(n, "Dim");
  popup->dim = UiFactory::AddPicture(dim, "uiSolid", UiStyle::kDim, true);
  // Keeps the dim colour but starts fully transparent.
  popup->dim->color.a = 0.0f;
  Node* panel = n->CreateChild("Panel");
  panel->AddComponent<UiRect>()->Place(UiAnchor::Center, {}, panelSize);
  panel->AddComponent<DrawGroup>();
  Panel(panel, "Back", "panelPopup");
  panel->AddComponent<UiWidget>();  // the panel takes the touches that miss its buttons
  popup->panel = panel;
  UiLabel* heading = Label(panel, "Title", std::move(title), UiStyle::kHeading, Text::Font::Display,
                           UiStyle::kNavy);
  RectOf(heading->node())->FillWidth(1, 100, -52, 60);
  heading->wrap = false;
  // The larger top inset leaves room for the title: a 900 by 1000 panel gets a body of 780 by 770.
  UiFactory::Box(panel, "Body")->GetComponent<UiRect>()->Fill(60, 60, 60, 170);
  n->SetActive(false);
  return popup;
}
