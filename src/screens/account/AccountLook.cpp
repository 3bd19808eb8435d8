/*
 * Makes the cards, entries and texts of the account screens with one set of widths and margins, so
 * they line up wherever they are used. Card comes first, and the other helpers add their piece to
 * the node it returns or to another parent.
 */
#include "screens/account/AccountLook.h"

#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiTextField.h"
#include "screens/ScreenLook.h"

namespace {
constexpr float kCardWidth = 920.0f;
// The margin on both sides of a card's content: 920 - 2 * 70 leaves 780 for a heading, entry or
// text.
constexpr float kSide = 70.0f;
}  // namespace

Node* AccountLook::Card(Node* parent, const std::string& name, float y, float height,
                        const std::string& heading) {
  Node* card = ScreenLook::Panel(parent, name, "panelPopup")->node();
  RectOf(card)->Place(UiAnchor::Center, {0, y}, {kCardWidth, height});
  UiLabel* title = ScreenLook::Label(card, "Heading", heading, UiStyle::kHeading,
                                     Text::Font::Display, UiStyle::kTextDark);
  // The heading takes 80 to 170 from the card's top, so content placed by fromTop should start at
  // about 170.
  RectOf(title->node())->FillWidth(1, 90, -80, kSide);
  title->wrap = false;
  return card;
}

UiTextField* AccountLook::Field(Node* card, const std::string& name, float fromTop,
                                const std::string& placeholder) {
  UiTextField* field = UiFactory::TextField(card, name, placeholder);
  ScreenLook::DressPanel(field->node(), "panelInput", Color::White(), 0.8f);
  // Heights count downwards from the card's top while y grows upwards, hence the minus: fromTop
  // 180 puts the entry at 180 to 310.
  RectOf(field->node())->FillWidth(1, 130, -fromTop, kSide);
  return field;
}

UiLabel* AccountLook::Problem(Node* card, const std::string& name, float fromTop) {
  UiLabel* label =
      ScreenLook::Label(card, name, "", UiStyle::kBody, Text::Font::Body, UiStyle::kRed);
  // The label starts empty and keeps its place, so a message appearing later does not shift the
  // parts around it.
  RectOf(label->node())->FillWidth(1, 110, -fromTop, kSide);
  return label;
}

UiLabel* AccountLook::Text(Node* card, const std::string& name, float fromTop, float height,
                           const std::string& text) {
  UiLabel* label =
      ScreenLook::Label(card, name, text, UiStyle::kBody, Text::Font::Body, UiStyle::kTextDark);
  RectOf(label->node())->FillWidth(1, height, -fromTop, kSide);
  return label;
}
