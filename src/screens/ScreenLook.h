#pragma once

#include <string>

#include "common/Vec2.h"
#include "platform/engine/Color.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiArt.h"
#include "platform/engine/ui/UiStyle.h"

class Node;
class UiButton;
class UiCanvas;
class UiImage;
class UiLabel;
class UiPanel;
class UiPopup;

// The menus' pieces in the interface art of assets/art/ui: nine-slice panels whose soft shadow
// reaches past their box, the one button shape in its colours (raised on a darker edge, with a
// pressed picture), round icon buttons, icons and labels. Each is a node with its rectangle, to
// be placed by the caller.
class ScreenLook {
 public:
  // How a panel picture is cut and how far its shadow reaches past its body, in its own units.
  using Frame = UiArt::Frame;
  // The frame of an interface picture (none for a picture that is not a panel).
  static Frame FrameOf(const std::string& picture);
  // Hangs a panel picture on a node with a rectangle: nine-sliced at a scale (node units per
  // picture unit of its borders), its shadow outside the rectangle.
  static void DressPanel(Node* node, const std::string& picture, Color tint, float scale);

  // A panel filling its parent.
  static UiPanel* Panel(Node* parent, std::string name, std::string picture,
                        Color tint = Color::White(), float scale = 1.0f);
  // A picture keeping its shape inside its rectangle (square by default), filling its parent.
  static UiImage* Icon(Node* parent, std::string name, std::string picture, float aspect = 1.0f);
  // A text that fits its rectangle, filling its parent; light text gets a dark outline.
  static UiLabel* Label(Node* parent, std::string name, std::string text, float size,
                        Text::Font font = Text::Font::Display, Color color = Color::White());
  // A button with a label, of a colour ("Green", "Blue", "Red", "Grey": the picture's name).
  static UiButton* Button(Node* parent, std::string name, std::string label, std::string colour,
                          float scale = 1.0f);
  // A round button with an icon on it; red for closing.
  static UiButton* RoundButton(Node* parent, std::string name, std::string icon, bool red = false);
  // A hidden pop-up on the canvas: the light pop-up panel of a size under a red ribbon with its
  // title; content goes under the panel's "Body".
  static UiPopup* Popup(UiCanvas& canvas, std::string name, Vec2 panelSize, std::string title);
  // The label of a button made by Button, or nullptr.
  static UiLabel* LabelOf(const UiButton* button);

  // A bag picture's tint by its tier (common, rare, epic, legendary and above).
  static Color BagTint(int tier);
  // The bag's name of a tier.
  static std::string BagName(int tier);

  // The canvas's safe margins at the top and the bottom (more under a notch), in units.
  static float SafeTop(const UiCanvas& canvas);
  static float SafeBottom(const UiCanvas& canvas);
};
