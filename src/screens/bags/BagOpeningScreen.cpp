/*
 * Shows a bag being opened by mirroring BagsManager's opening screen and its reward cards into six
 * card views built once. Update opens or closes the popup from bagOpeningScreenShown; while it is
 * shown, Draw advances the shared clock, colours the scene for the tier, bounces the bag and hands
 * each reward card to DrawCard. Taps go the other way, to the manager or to the reward card, whose
 * changed state is drawn later. The views keep only animation state of their own, such as how far
 * a card has turned.
 */
#include "screens/bags/BagOpeningScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/BagRewardCard.h"
#include "economy/BagsManager.h"
#include "platform/engine/DrawGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "screens/ScreenLook.h"
#include "screens/bags/BagArt.h"

namespace {
// Time for a full turn. A frame of 0.05 seconds advances it by 0.2, so the card is over in five
// such frames.
constexpr float kTurnSeconds = 0.25f;
constexpr float kCardsY = 120.0f;  // the cards' middle above the screen's
}  // namespace

BagOpeningScreen* BagOpeningScreen::Build(UiCanvas& canvas) {
  UiPopup* popup = UiFactory::Popup(canvas, "BagOpening", {1080, 1920}, "");
  // Back stays off until Draw allows it, so a bag can't be left with cards still unrevealed.
  popup->closeOnBack = false;
  popup->dimAlpha = 0.97f;
  auto* self = canvas.node()->AddComponent<BagOpeningScreen>();
  self->popup = popup;
  Node* panel = popup->panel;
  RectOf(panel)->Fill();
  panel->GetComponent<Sprite>()->picture.clear();
  if (Node* old = panel->Find("Title")) old->SetActive(false);
  self->background = panel->AddComponent<UiButton>();
  // The button gets an empty child as its body, so whatever it does to its body when pressed
  // leaves the cards and the backdrop alone.
  self->background->body = panel->CreateChild("Still");
  self->backgroundClicked_ = self->background->clicked.Connect([] {
    BagsManager* bags = BagsManager::instance;
    if (bags && bags->backgroundButtonEnabled) bags->CloseBagScreen();
  });
  // Back closes it too once every card is revealed.
  self->closed_ = popup->closed.Connect([] {
    // When Update closes the popup the manager's flag is already down, and the test keeps
    // CloseBagScreen from being called a second time.
    BagsManager* bags = BagsManager::instance;
    if (bags && bags->bagOpeningScreenShown) bags->CloseBagScreen();
  });
  Node* body = panel->Find("Body");
  RectOf(body)->Fill();
  // The bag's own backdrop, edge to edge, under everything on the screen.
  self->backdrop = UiFactory::Box(panel, "Backdrop");
  self->backdrop->SetSiblingIndex(0);
  // Negative margins carry the backdrop 400 units past the panel on each side.
  RectOf(self->backdrop)->Fill(-400, -400, -400, -400);
  UiFactory::AddPicture(self->backdrop, "uiSolid", UiStyle::kNavyDark, true);

  self->title = ScreenLook::Label(body, "Title", "", UiStyle::kTitle);
  RectOf(self->title->node())->Place(UiAnchor::Center, {0, 700}, {980, 140});
  self->title->wrap = false;
  self->halo = ScreenLook::Icon(body, "Halo", "uiCircle")->node();
  RectOf(self->halo)->Place(UiAnchor::Center, {0, -520}, {560, 560});
  self->bag = ScreenLook::Icon(body, "Bag", "iconBagOpen");
  RectOf(self->bag->node())->Place(UiAnchor::Center, {0, -520}, {360, 360});

  for (size_t k = 0; k < kCards; ++k) {
    Card& c = self->cards[k];
    c.node = body->CreateChild("Card" + std::to_string(k));
    // About 284 by 366 units. The place is left at the centre because DrawCard sets it on every
    // draw of a shown card.
    c.node->AddComponent<UiRect>()->Place(UiAnchor::Center, {},
                                          {330 * kCardScale, 425 * kCardScale});
    c.node->AddComponent<DrawGroup>();
    // The flash sits beside the button's body and not inside it, and is made first so that it lies
    // behind. At 520 units across it shows around the card's edges.
    c.flash = ScreenLook::Icon(c.node, "Flash", "uiCircle")->node();
    RectOf(c.flash)->Place(UiAnchor::Center, {}, {520, 520});
    c.button = c.node->AddComponent<UiButton>();
    c.button->body = UiFactory::Box(c.node, "Body");
    ScreenLook::Panel(c.button->body, "Back", "panelCard");
    c.tapHint = ScreenLook::Label(c.button->body, "Tap", "?", UiStyle::kTitle);
    RectOf(c.tapHint->node())->Fill(10, 10, 10, 10);
    // What only a revealed card shows hangs under this one node, so DrawCard can hide or widen it
    // as a whole. The back stays outside, as it is seen in both states.
    c.face = UiFactory::Box(c.button->body, "Face");
    c.picture = ScreenLook::Icon(c.face, "Picture", "iconStar");
    RectOf(c.picture->node())->Place(UiAnchor::Top, {0, -34}, {160, 160});
    c.amount = ScreenLook::Label(c.face, "Amount", "", UiStyle::kHeading);
    RectOf(c.amount->node())->FillWidth(0, 70, 100, 14);
    c.amount->wrap = false;
    c.name = ScreenLook::Label(c.face, "Name", "", UiStyle::kSmall);
    RectOf(c.name->node())->FillWidth(0, 50, 54, 14);
    c.name->wrap = false;
    c.name->minSize = 26;
    c.rarity = ScreenLook::Label(c.face, "Rarity", "", UiStyle::kSmall, Text::Font::Display,
                                 UiStyle::kPale);
    RectOf(c.rarity->node())->FillWidth(0, 44, 14, 14);
    c.rarity->wrap = false;
    c.rarity->minSize = 26;
    c.newTag = ScreenLook::Panel(c.face, "New", "buttonRed", Color::White(), 0.6f)->node();
    RectOf(c.newTag)->Place(UiAnchor::TopRight, {30, 30}, {150, 70});
    UiLabel* newText = ScreenLook::Label(c.newTag, "Text", "NEW", UiStyle::kSmall);
    RectOf(newText->node())->Fill(10, 6, 10, 6);
    // The handler keeps the index and not the card, because the manager's list may differ from bag
    // to bag. An index past the list or a card not yet shown ignores the tap; what a press does is
    // left to the reward card.
    self->cardClicked_[k] = c.button->clicked.Connect([k] {
      BagsManager* bags = BagsManager::instance;
      if (bags && k < bags->rewardCards.size() && bags->rewardCards[k]->shown)
        bags->rewardCards[k]->PressThisCard();
    });
  }
  self->tapToContinue =
      ScreenLook::Label(body, "TapToContinue", "Tap to continue", UiStyle::kHeading);
  RectOf(self->tapToContinue->node())->Place(UiAnchor::Center, {0, -820}, {900, 100});
  return self;
}

bool BagOpeningScreen::isOpen() const {
  return popup && popup->isOpen();
}

// Copies one reward card into its view. It returns early for a hidden card and again for a
// face-down one, so the labels on the face are refreshed only once the card is revealed. Draw must
// have advanced clock_ first, since the shaking and pulsing read it.
void BagOpeningScreen::DrawCard(Card& view, const BagRewardCard& card, float dt) {
  view.node->SetActive(card.shown);
  if (!card.shown) {
    view.turn = 0.0f;
    return;
  }
  // The manager's layout is shrunk and then raised: a card at (300, 200) is drawn at (234, 276).
  RectOf(view.node)->position = {card.currentPosition.x * kPlaceScale,
                                 card.currentPosition.y * kPlaceScale + kCardsY};
  const float goal = card.revealState == 1 ? 1.0f : 0.0f;
  // The turn runs gradually only toward 1 and stops there; a goal of 0 puts the card face down at
  // once, with no turning back.
  view.turn = goal > view.turn ? std::min(goal, view.turn + dt / kTurnSeconds) : goal;
  // The teaser shakes the card as it climbs the rarities; the reveal swells it.
  float angle = 0.0f;
  // Swings up to 6 either way, a little over six times a second. In any other state the angle
  // stays 0, so the card straightens as soon as the teaser ends.
  if (card.claimed && card.revealState == 0 && card.teaserMotion == "TeaserNext")
    angle = 6.0f * std::sin(clock_ * 40.0f);
  view.node->localRotation = angle;
  // The swell is nothing at both ends of the turn and 12 percent at its middle: turn 0 gives 1,
  // 0.5 gives 1.12, 1 gives 1 again.
  const float swell = 1.0f + 0.12f * std::sin(view.turn * 3.14159f);
  // A card starts out at scale zero; the floor of 0.01 keeps the node's scale above it.
  const float s = std::max(card.scale, 0.01f) * swell;
  view.node->localScale = {s, s};

  // The backing: face down a plain card; climbing, the rarity reached; revealed, its own.
  Sprite* back = view.button->body->Find("Back")->GetComponent<Sprite>();
  // Tested before the reveal state, so a negative slotPictureRarity gives the plain back whatever
  // else the card says.
  if (card.slotPictureRarity < 0) {
    back->picture = "panelCard";
    back->color = Color::White();
  } else {
    const int rarity = card.revealState == 1 ? card.claimedAtRarity : card.slotPictureRarity;
    back->picture = BagArt::RarityPanel(rarity);
    back->color = BagArt::RarityTint(rarity);
  }
  const bool revealed = card.revealState == 1;
  // Independent of the reveal, so the glow can show on either side of the card. Its alpha moves
  // between 0.2 and 0.7.
  view.flash->SetActive(card.flashShown);
  if (card.flashShown)
    view.flash->GetComponent<Sprite>()->color =
        Color::FromBytes(255, 240, 170).WithAlpha(0.45f + 0.25f * std::sin(clock_ * 5.0f));
  view.face->SetActive(revealed);
  view.tapHint->node()->SetActive(!revealed);
  if (!revealed) {
    // A claimed card is already being turned and shows no hint; the others show "Tap!" under the
    // tap hand or a plain "?". The alpha goes back to 1 without the hand, which undoes the last
    // pulse.
    view.tapHint->SetText(card.claimed ? "" : card.tapHandShown ? "Tap!" : "?");
    if (auto* t = view.tapHint->node()->GetComponent<Text>())
      t->color.a = card.tapHandShown ? 0.7f + 0.3f * std::sin(clock_ * 6.0f) : 1.0f;
    return;
  }
  // Widening from 0 to 1 sideways only makes the face look as if it swings round an upright axis.
  view.face->localScale = {view.turn, 1.0f};
  view.picture->sprite()->picture = BagArt::RewardPicture(card.picture);
  view.amount->SetText(card.amountText);
  view.amount->node()->SetActive(!card.amountText.empty());
  if (auto* t = view.amount->node()->GetComponent<Text>()) t->color = card.amountColor;
  view.name->SetText(card.nameText);
  // An empty itemRewardType means the reward is not an item, and such a reward has no rarity to
  // name.
  view.rarity->SetText(card.itemRewardType.empty() ? "" : BagArt::RarityWord(card.rarity));
  // A new item says so; a copy of one already owned goes toward its next level.
  view.newTag->SetActive(card.newTagShown || card.newMaxLevelTagShown);
  view.newTag->GetComponent<Sprite>()->picture = card.newTagShown ? "buttonRed" : "buttonGreen";
  view.newTag->Find("Text")->GetComponent<UiLabel>()->SetText(card.newTagShown ? "NEW" : "+1");
}

// Needs a live manager, which Update checks. Runs once per update while the screen is shown, so
// clock_ and the bounce stand still when it is closed.
void BagOpeningScreen::Draw() {
  BagsManager& bags = *BagsManager::instance;
  const float dt = deltaTime();
  clock_ += dt;
  const BagsManager::Bag& tier = bags.BagOf(bags.openingTier);
  Color shade = tier.backgroundShadeColor;
  // A tier colour with no alpha counts as not set and is replaced by a default; the same goes for
  // the glow below.
  if (shade.a <= 0.0f) shade = UiStyle::kNavy;
  backdrop->GetComponent<Sprite>()->color = Color::Lerp(UiStyle::kNavyDark, shade, 0.45f);
  Color glow = tier.baggroundHalColor;
  if (glow.a <= 0.0f) glow = UiStyle::kPale;
  halo->GetComponent<Sprite>()->color = glow.WithAlpha(0.35f + 0.1f * std::sin(clock_ * 2.0f));
  bag->sprite()->color = ScreenLook::BagTint(bags.openingTier);
  // The bag jumps each time it spits a card.
  int out = 0;
  for (const BagRewardCard* card : bags.rewardCards) out += card->shown ? 1 : 0;
  // A jump starts when more cards are out than at the last draw; two cards appearing together give
  // one jump. A falling count starts none but is still stored, so the next bag's first card counts
  // as new.
  if (out > cardsOut_) bagBounce_ = 0.25f;
  cardsOut_ = out;
  bagBounce_ = std::max(0.0f, bagBounce_ - dt);
  // The remaining time runs from 0.25 down to 0, so the scale goes from 1 up to 1.18 at 0.125 and
  // back to 1, where it rests.
  const float jump = 1.0f + 0.18f * std::sin(bagBounce_ / 0.25f * 3.14159f);
  bag->node()->localScale = {jump, jump};
  title->SetText(tier.name.empty() ? ScreenLook::BagName(bags.openingTier) : tier.name);
  // With four reward cards the views 0 to 3 are drawn and 4 and 5 are hidden.
  for (size_t k = 0; k < kCards; ++k) {
    if (k < bags.rewardCards.size()) {
      DrawCard(cards[k], *bags.rewardCards[k], dt);
    } else {
      cards[k].node->SetActive(false);
    }
  }
  tapToContinue->node()->SetActive(bags.continueGroupShown);
  // Back needs both flags, while the background tap needs only backgroundButtonEnabled.
  popup->closeOnBack = bags.backgroundButtonEnabled && bags.continueGroupShown;
  if (auto* t = tapToContinue->node()->GetComponent<Text>())
    t->color.a = 0.65f + 0.35f * std::sin(clock_ * 4.0f);
}

void BagOpeningScreen::Update() {
  BagsManager* bags = BagsManager::instance;
  if (!bags) return;
  if (bags->bagOpeningScreenShown) {
    if (!popup->isOpen()) popup->Open();
    Draw();
  } else if (popup->isOpen()) {
    popup->Close();
  }
}
