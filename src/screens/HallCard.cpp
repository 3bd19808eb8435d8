/*
 * Lays the card out once and then redraws it from a HallFacts. Build makes the nodes and connects
 * the buttons, Show turns the facts into texts, pictures and tints, and the drag handlers together
 * with Update slide the content box. Arrows and swipes both end in onStep with -1 or +1; the card
 * does not change the hall itself, so the owner has to answer by calling Show again.
 */
#include "screens/HallCard.h"

#include <cmath>

#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"

namespace {
constexpr Color kLockedTint = Color::FromBytes(0x8a, 0x93, 0xa6);
constexpr Color kLockedArt = Color::FromBytes(0x70, 0x76, 0x86);

std::string Trophy() {
  return "<sprite=3>";
}
}  // namespace

HallCard* HallCard::Build(Node* parent) {
  Node* n = parent->CreateChild("HallCard");
  n->AddComponent<UiRect>()->Place(UiAnchor::Center, {}, {900, 900});
  auto* card = n->AddComponent<HallCard>();
  ScreenLook::Panel(n, "Back", "panelLight");

  // The picture, the padlock and the closed notice hang under this box and slide together; the
  // ribbon, the trophy line and the arrows hang on the card's own node and stay put.
  card->content = UiFactory::Box(n, "Content");
  Node* artHolder = card->content->CreateChild("ArtHolder");
  // Between the arrows, the ribbon and the trophy line: the picture keeps its shape inside.
  artHolder->AddComponent<UiRect>()->Fill(170, 190, 170, 150);
  card->art = ScreenLook::Icon(artHolder, "Art", "hallPlaceholder")->node();
  card->lock = artHolder->CreateChild("Lock");
  card->lock->AddComponent<UiRect>()->Place(UiAnchor::Center, {}, {520, 520});
  RectOf(ScreenLook::Icon(card->lock, "Padlock", "iconLock")->node())
      ->Place(UiAnchor::Center, {0, 50}, {200, 200});
  Node* lockPill = ScreenLook::Panel(card->lock, "Pill", "toastPill")->node();
  RectOf(lockPill)->Place(UiAnchor::Bottom, {0, 40}, {480, 110});
  card->lockText = ScreenLook::Label(lockPill, "Text", "", UiStyle::kBody, Text::Font::Display);
  RectOf(card->lockText->node())->Fill(36, 8, 36, 8);
  card->closed = ScreenLook::Panel(artHolder, "Closed", "toastPill")->node();
  RectOf(card->closed)->Place(UiAnchor::Center, {}, {480, 120});
  ScreenLook::Label(card->closed, "Text", "Closed for now", UiStyle::kBody, Text::Font::Display);

  Node* ribbon = n->CreateChild("Ribbon");
  ribbon->AddComponent<UiRect>()->Place(UiAnchor::Top, {0, 55}, {760, 110});
  ScreenLook::DressPanel(ribbon, "ribbon", Color::White(), 1.0f);
  card->title = ScreenLook::Label(ribbon, "Title", "", UiStyle::kHeading);
  RectOf(card->title->node())->Fill(96, 32, 96, 6);
  card->title->wrap = false;

  Node* line = ScreenLook::Panel(n, "Line", "panelDark")->node();
  RectOf(line)->Place(UiAnchor::Bottom, {0, 40}, {780, 124});
  card->trophyLine = ScreenLook::Label(line, "Trophies", "", UiStyle::kBody);
  // Two labels share the 780 wide line: each keeps 36 from its outer edge and 390, half the width,
  // from the other side, which leaves 354 for each text and no overlap.
  RectOf(card->trophyLine->node())->Fill(36, 10, 390, 10);
  card->trophyLine->align = Text::Align::Left;
  card->trophyLine->wrap = false;
  card->prizeLine = ScreenLook::Label(line, "Prize", "", UiStyle::kBody);
  RectOf(card->prizeLine->node())->Fill(390, 10, 36, 10);
  card->prizeLine->align = Text::Align::Right;
  card->prizeLine->wrap = false;

  card->previous = ScreenLook::RoundButton(n, "Previous", "iconArrowLeft");
  card->previous->rect()->Place(UiAnchor::Left, {-62, 40}, {144, 156});
  card->next = ScreenLook::RoundButton(n, "Next", "iconArrowRight");
  card->next->rect()->Place(UiAnchor::Right, {62, 40}, {144, 156});
  card->info = ScreenLook::RoundButton(n, "Info", "iconInfo");
  card->info->rect()->Place(UiAnchor::TopRight, {40, 40}, {144, 156});
  card->info->node()->localScale = {0.8f, 0.8f};
  // The handlers look up onStep and onInfo at the moment of the click, so the owner can set them
  // after Build.
  card->previousClicked_ = card->previous->clicked.Connect([card] {
    if (card->onStep) card->onStep(-1);
  });
  card->nextClicked_ = card->next->clicked.Connect([card] {
    if (card->onStep) card->onStep(1);
  });
  card->infoClicked_ = card->info->clicked.Connect([card] {
    if (card->onInfo) card->onInfo();
  });
  return card;
}

void HallCard::Show(const HallFacts& facts, bool hasPrevious, bool hasNext) {
  facts_ = facts;
  if (title) title->SetText(facts.name);
  const bool locked = facts.locked;
  Color back = locked ? kLockedTint : Color::Lerp(facts.colour, Color::White(), 0.3f);
  if (auto* sprite = node()->Find("Back")->GetComponent<Sprite>()) sprite->color = back;
  if (auto* sprite = art ? art->GetComponent<Sprite>() : nullptr) {
    sprite->picture = facts.logo.empty() ? "hallPlaceholder" : facts.logo;
    sprite->color = locked         ? kLockedArt
                    : facts.closed ? Color::White().WithAlpha(0.45f)
                                   : Color::White();
  }
  if (lock) lock->SetActive(locked);
  if (lockText) lockText->SetText("Reach " + HallFacts::Number(facts.unlockReq) + " " + Trophy());
  // Locked wins over closed: a hall that is both shows the padlock alone, in the locked tint, so
  // the two notices do not lie on top of each other.
  if (closed) closed->SetActive(!locked && facts.closed);
  if (trophyLine)
    trophyLine->SetText(Trophy() + " +" + std::to_string(facts.trophyWin) + "   " + Trophy() + " " +
                        HallFacts::Loss(facts.trophyLoss));
  if (prizeLine)
    prizeLine->SetText(facts.practice ? "Practice"
                                      : "Prize " + HallFacts::Number(facts.prize) + " <sprite=0>");
  if (previous) previous->node()->SetActive(hasPrevious);
  if (next) next->node()->SetActive(hasNext);
}

bool HallCard::AcceptsDrag(Vec2 movement) const {
  // Only a drag more sideways than upright is taken: (30, 20) counts, while (20, 30) and an even
  // (20, 20) do not.
  return std::fabs(movement.x) > std::fabs(movement.y);
}

void HallCard::OnDragBegin(const UiPointer& pointer) {
  dragging_ = true;
  // Measured from where the press began, not from where the drag was recognised, so the distance
  // already covered counts towards the swipe.
  dragStartX_ = pointer.pressPosition.x;
}

void HallCard::OnDrag(const UiPointer& pointer) {
  slide_ = (pointer.position.x - dragStartX_) * 0.35f;
}

void HallCard::OnDragEnd(const UiPointer& pointer) {
  // With the flag down, Update shrinks the slide by 0.001 to the power of the frame's time, so a
  // second later a thousandth is left whatever the frame rate. A finger moved by 200 gives a slide
  // of 70, which falls to 0.07.
  dragging_ = false;
  const float moved = pointer.position.x - dragStartX_;
  // Moving 150 to the left passes the limit of 140 and asks for the next hall, +1; the same to the
  // right asks for -1. A shorter drag asks for nothing.
  if (std::fabs(moved) >= kSwipeUnits && onStep) onStep(moved < 0 ? 1 : -1);
}

void HallCard::Update() {
  // The picture follows the finger and springs back when let go.
  if (!dragging_) slide_ *= std::pow(0.001f, deltaTime());
  if (UiRect* r = RectOf(content)) r->position.x = slide_;
}
