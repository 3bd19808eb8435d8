#pragma once

#include <string>
#include <vector>

#include "common/Vec2.h"
#include "platform/engine/Color.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiArt.h"
#include "platform/engine/ui/UiStyle.h"

class Node;
class ScrollMenuSimplified;
class UiBadge;
class UiButton;
class UiCanvas;
class UiCounter;
class UiImage;
class UiLabel;
class UiPanel;
class UiPopup;
class UiScrollList;
class UiTabs;
class UiTextField;
class UiToggle;

// Builds the toolkit's pieces in the game's one look, each a node with its rectangle (to be
// placed by the caller through RectOf(node) or the piece's rect()) and its pictures and texts.
// A screen is these pieces under a canvas's content() or safe(), placed with anchors.
class UiFactory {
 public:
  // A node with a rectangle filling its parent.
  static Node* Box(Node* parent, std::string name);
  // Hangs a picture on a node; a panel picture is a nine-slice that follows the rectangle.
  static Sprite* AddPicture(Node* node, std::string picture, Color tint, bool panel);
  // A panel: the dark navy one by default, or a white card (UiArt::kCard) tinted.
  static UiPanel* Panel(Node* parent, std::string name, std::string picture = UiArt::kPanel,
                        Color tint = Color::White());
  // A picture inside its rectangle; with an aspect (width over height) it keeps its shape.
  static UiImage* Image(Node* parent, std::string name, std::string picture, float aspect = 0.0f);
  // A text that fits its rectangle; light text gets a dark outline and shadow.
  static UiLabel* Label(Node* parent, std::string name, std::string text, float size,
                        Text::Font font = Text::Font::Body, Color color = Color::White());
  // The one button shape in one of its three colours, with its label.
  static UiButton* Button(Node* parent, std::string name, std::string label, UiButtonColor color);
  // An on/off switch.
  static UiToggle* Toggle(Node* parent, std::string name, bool on);
  // A row of tabs.
  static UiTabs* Tabs(Node* parent, std::string name, const std::vector<std::string>& labels);
  // A vertical scroll list; add rows with AddRow.
  static UiScrollList* ScrollList(Node* parent, std::string name);
  // A hidden pop-up on the canvas: dimmed back, a panel of a size with a title; content goes under
  // its panel's "Body".
  static UiPopup* Popup(UiCanvas& canvas, std::string name, Vec2 panelSize, std::string title);
  // A red count marker, to be placed on a corner of its parent.
  static UiBadge* Badge(Node* parent, std::string name);
  // A counting number.
  static UiCounter* Counter(Node* parent, std::string name, float size, std::string prefix = {});
  // A one-line text entry.
  static UiTextField* TextField(Node* parent, std::string name, std::string placeholder);
  // The horizontal pager filling its parent: a page per section (content under each page's
  // "Content") above a bottom bar of tabs with labels and symbols.
  static ScrollMenuSimplified* Pager(Node* parent, std::string name,
                                     const std::vector<std::string>& sections,
                                     const std::vector<std::string>& symbols,
                                     float barHeight = 220.0f);

  // The slice borders of the toolkit's own panel pictures, in their own units.
  static SpriteSlice SliceOf(const std::string& picture);
};
