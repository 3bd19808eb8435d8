/*
 * Assembles one fixed card from ScreenLook parts and returns its node. No pointer to it is kept
 * here and nothing updates it later, so showing and removing it is up to the caller.
 */
#include "screens/ComingSoonCard.h"

#include "platform/engine/Node.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"

Node* ComingSoonCard::Build(Node* page, std::string icon, std::string title, std::string text) {
  // Below the top bar: the card sits a little under the page's middle.
  Node* card = ScreenLook::Panel(page, "ComingSoon", "panelCard")->node();
  RectOf(card)->Place(UiAnchor::Center, {0, -60}, {860, 980});
  RectOf(ScreenLook::Icon(card, "Icon", std::move(icon))->node())
      ->Place(UiAnchor::Top, {0, -150}, {300, 300});
  UiLabel* heading = ScreenLook::Label(card, "Title", std::move(title), UiStyle::kTitle);
  // Offsets run down from the card's top: the picture takes 150 to 450, the title 480 to 610 and
  // the text starts at 640, so moving one part means moving those under it.
  RectOf(heading->node())->FillWidth(1, 130, -480, 48);
  heading->wrap = false;
  UiLabel* line =
      ScreenLook::Label(card, "Text", std::move(text), UiStyle::kBody, Text::Font::Body);
  RectOf(line->node())->FillWidth(1, 170, -640, 70);
  Node* ribbon = card->CreateChild("Ribbon");
  ribbon->AddComponent<UiRect>()->Place(UiAnchor::Top, {0, 58}, {600, 110});
  ScreenLook::DressPanel(ribbon, "ribbon", Color::White(), 1.0f);
  UiLabel* soon = ScreenLook::Label(ribbon, "Soon", "Coming soon", UiStyle::kHeading);
  RectOf(soon->node())->Fill(96, 32, 96, 6);
  // The insets leave 600 - 192 = 408 by 110 - 38 = 72 units, room for a single line.
  soon->wrap = false;
  // A row of stars under the text: something is on its way.
  for (int i = -1; i <= 1; ++i)
    RectOf(ScreenLook::Icon(card, "Star" + std::to_string(i + 1), "iconStar")->node())
        ->Place(UiAnchor::Bottom, {static_cast<float>(i) * 130.0f, 90}, {100, 100});
  return card;
}
