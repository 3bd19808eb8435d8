/*
 * Fills a page with one card for each name in kMinigames and opens the minigame whose card is
 * tapped. Build does the work in one pass, taking the words and picture from TextOf and the price
 * from PriceText. The texts are set at that point and not refreshed here.
 */
#include "screens/minigames/EventsSection.h"

#include <string>

#include "flow/GameManager.h"
#include "game/MinigamePrizes.h"
#include "game/UtilitiesManager.h"
#include "platform/engine/Node.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"

namespace {
// The title and picture point at string literals, which live as long as the program; the line is a
// string because one of them is assembled at run time.
struct CardText {
  const char* title;
  const char* picture;
  std::string line;
};

CardText TextOf(std::string_view minigame) {
  if (minigame == "Targets")
    return {"Targets", "target",
            "Hit all five targets: up to " +
                UtilitiesManager::HandleBigNumbers(minigames::GetTargetsWin(false, 4), true) +
                " coins"};
  if (minigame == "Robots")
    return {"Robots", "robotBody", "Return the robot's shots as long as you can"};
  // Any other name ends up here, so a new minigame needs its own branch above.
  return {"Bag hunt", "huntBag", "A hall full of wandering bags"};
}

// An amount of 50 in "Currency" gives "50 <sprite=0>"; any other kind gets sprite 1.
std::string PriceText(std::string_view minigame) {
  const minigames::Price price = minigames::PriceOf(minigame);
  return std::to_string(price.amount) + (price.kind == "Currency" ? " <sprite=0>" : " <sprite=1>");
}
}  // namespace

EventsSection* EventsSection::Build(Node* page, GameManager& game) {
  auto* section = page->AddComponent<EventsSection>();
  UiLabel* heading = ScreenLook::Label(page, "EventsTitle", "Minigames", UiStyle::kTitle);
  RectOf(heading->node())->Place(UiAnchor::Top, {0, -260}, {900, 120});
  heading->wrap = false;
  float y = -420.0f;
  for (const char* minigame : kMinigames) {
    const CardText text = TextOf(minigame);
    UiButton* card = ScreenLook::Button(page, std::string("Minigame") + minigame, "", "Grey");
    RectOf(card->node())->Place(UiAnchor::Top, {0, y}, {900, 300});
    Node* body = card->body ? card->body : card->node();
    RectOf(ScreenLook::Icon(body, "Picture", text.picture)->node())
        ->Place(UiAnchor::Left, {40, 10}, {200, 200});
    UiLabel* title = ScreenLook::Label(body, "Title", text.title, UiStyle::kHeading);
    RectOf(title->node())->Place(UiAnchor::TopLeft, {270, -40}, {400, 90});
    title->align = Text::Align::Left;
    title->wrap = false;
    UiLabel* line = ScreenLook::Label(body, "Line", text.line, UiStyle::kBody, Text::Font::Body);
    RectOf(line->node())->Place(UiAnchor::TopLeft, {270, -140}, {590, 120});
    line->align = Text::Align::Left;
    UiLabel* price = ScreenLook::Label(body, "Price", PriceText(minigame), UiStyle::kHeading);
    RectOf(price->node())->Place(UiAnchor::TopRight, {-40, -45}, {220, 80});
    price->wrap = false;
    // The handler outlives the loop, so it keeps its own copy of the name. The game is held by
    // reference and must outlive the connection.
    std::string name = minigame;
    section->taps_.push_back(card->clicked.Connect([&game, name] { game.MoveToMinigame(name); }));
    section->cards.push_back(card);
    // Cards are 300 high, so a step of 340 leaves a gap of 40: -420, -760 and so on.
    y -= 340.0f;
  }
  return section;
}
