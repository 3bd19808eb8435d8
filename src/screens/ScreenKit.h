#pragma once

#include <string>

#include "common/Vec2.h"
#include "platform/engine/Color.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiStyle.h"

class Node;
class UiButton;
class UiCanvas;
class UiLabel;
class UiPanel;
class UiPopup;

// The match screens' pieces in the interface's art set (the panels, buttons and icons drawn for
// it, with their nine-slice insets), built on the toolkit's factory: a screen asks for a card, a
// button or an icon and places it with its rectangle.
class ScreenKit {
 public:
  // The two sides' colours: the player's own blue, the opponent's red (the results strip's too).
  static constexpr Color kYourSide = Color::FromBytes(0x3b, 0x98, 0xe0);
  static constexpr Color kOpponentSide = Color::FromBytes(0xe4, 0x4f, 0x5c);

  // A nine-slice panel of the art set ("panelCard", "panelDark", "panelLight", "panelPopup",
  // "panelCounter", "panelSlot", "ribbon", "toastPill", ...) filling its parent, tinted.
  static UiPanel* Panel(Node* parent, std::string name, std::string picture,
                        Color tint = Color::White());
  // A card in one side's colour (the player's own or the opponent's) filling its parent.
  static UiPanel* SideCard(Node* parent, std::string name, bool yours);
  // A picture kept square (icons, the bag) filling its parent.
  static Sprite* Icon(Node* parent, std::string name, std::string picture,
                      Color tint = Color::White());
  // A flat colour over the parent's rectangle (backdrops, dots, bars).
  static Sprite* Solid(Node* parent, std::string name, Color color);
  // A label: light text carries a dark outline and shadow; names are shown as plain text.
  static UiLabel* Label(Node* parent, std::string name, std::string text, float size,
                        Text::Font font = Text::Font::Display, Color color = Color::White());
  // The one button shape in one of its colours, drawn from the art set's raised buttons, with
  // its label above the darker edge.
  static UiButton* Button(Node* parent, std::string name, std::string label, UiButtonColor color);
  // A round button under an icon ("iconClose", "iconChat", ...); red when danger.
  static UiButton* RoundButton(Node* parent, std::string name, std::string icon, bool danger);
  // A pop-up of the art set: the dimmed back, the light pop-up panel with a navy title; content
  // goes under its panel's "Body".
  static UiPopup* Popup(UiCanvas& canvas, std::string name, Vec2 panelSize, std::string title);

  // The nine-slice insets of the art set's panel and button pictures, in their own units.
  static SpriteSlice SliceOf(const std::string& picture);
};
