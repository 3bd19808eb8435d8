#include "screens/lobby/LobbyBubble.h"

#include "platform/engine/Node.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenKit.h"

LobbyBubble LobbyBubble::Build(Node* parent, const char* name, float x, float y) {
  LobbyBubble bubble;
  bubble.node = ScreenKit::Panel(parent, name, "panelLight")->node();
  RectOf(bubble.node)->Place(UiAnchor::Center, {x, y}, {380, 130});
  bubble.text = ScreenKit::Label(bubble.node, "Text", "", UiStyle::kHeading, Text::Font::Display,
                                 UiStyle::kNavyDark);
  RectOf(bubble.text->node())->Fill(24, 14, 24, 14);
  bubble.text->wrap = false;
  bubble.node->SetActive(false);
  return bubble;
}

void LobbyBubble::Show(bool shown, const std::string& line) {
  node->SetActive(shown);
  if (shown) text->SetText(line);
}
