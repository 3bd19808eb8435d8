/*
 * Makes a speech bubble whose panel, text and picture are built once and then reused, with Show
 * switching and refilling them.
 */
#include "screens/lobby/LobbyBubble.h"

#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenKit.h"

LobbyBubble LobbyBubble::Build(Node* parent, const char* name, float x, float y) {
  LobbyBubble bubble;
  bubble.node = ScreenKit::Panel(parent, name, "panelLight")->node();
  RectOf(bubble.node)->Place(UiAnchor::Center, {x, y}, {420, 130});
  bubble.text = ScreenKit::Label(bubble.node, "Text", "", UiStyle::kHeading, Text::Font::Display,
                                 UiStyle::kNavyDark);
  RectOf(bubble.text->node())->Fill(24, 14, 24, 14);
  bubble.text->wrap = false;
  bubble.hall = ScreenKit::Icon(bubble.node, "Hall", "hallPlaceholder");
  RectOf(bubble.hall->node())->Place(UiAnchor::Left, {16, 0}, {100, 100});
  bubble.hall->node()->SetActive(false);
  bubble.node->SetActive(false);
  return bubble;
}

void LobbyBubble::Show(bool shown, const std::string& line, const std::string& hallPicture) {
  node->SetActive(shown);
  // A hidden bubble keeps its old line and picture; the next visible Show sets the line and the
  // picture's visibility again.
  if (!shown) return;
  text->SetText(line);
  hall->node()->SetActive(!hallPicture.empty());
  if (!hallPicture.empty()) hall->picture = hallPicture;
  // The picture covers 16 to 116 from the left edge, so the text starts at 126 beside it, or at 24
  // without one.
  RectOf(text->node())->Fill(hallPicture.empty() ? 24 : 126, 14, 24, 14);
}
