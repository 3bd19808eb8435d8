/*
 * Shows the unlocks manager's queue full screen, one unlock at a time with its reward cards. The
 * manager holds the state: Update opens or closes the pop-up to match its screenOpen flag, and
 * Draw rebuilds the whole picture from its data each frame while that flag is set. A tap only asks
 * the manager for the next step, and the result shows up in a later Draw. What is kept here is
 * just animation: how far each card has turned and the phase of the pulsing hint.
 */
#include "screens/UnlockScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "economy/CollectionManager.h"
#include "economy/HallManager.h"
#include "economy/RankManager.h"
#include "economy/UnlocksManager.h"
#include "game/UtilitiesManager.h"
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

namespace {
constexpr float kRevealSeconds = 0.3f;

struct Head {
  std::string type;
  int number = 0;
};

// The unlock at the head of the queue, as its type and number.
Head HeadOf(const UnlocksManager& unlocks) {
  // An empty queue gives an empty type and number 0, and a string with only one part keeps number
  // 0. Draw shows a type it doesn't know as a plain star.
  Head head;
  if (unlocks.unlockStrings.empty()) return head;
  std::vector<std::string> parts = UtilitiesManager::GetInfoFromString(unlocks.unlockStrings[0]);
  if (!parts.empty()) head.type = parts[0];
  if (parts.size() > 1) head.number = UtilitiesManager::GetIntFromString(parts[1]);
  return head;
}

// A reward card's picture by its reward type.
std::string CardPicture(const UnlockRewardSlot& slot) {
  if (slot.rewardString == "Currency") return "iconCoin";
  if (slot.rewardString == "SpecialCurrency") return "iconCash";
  if (slot.rewardString == "Avatar") return "iconProfile";
  // A hall without a picture of its own falls through to the star.
  if (slot.rewardString == "Hall" && !slot.itemImage.empty()) return slot.itemImage;
  return "iconStar";
}

std::string Capitalised(std::string text) {
  // Touches only the letters a to z, which lie 32 above their capitals ('a' is 97, 'A' is 65); a
  // digit or any other first byte stays as it is.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 32);
  return text;
}
}  // namespace

UnlockScreen* UnlockScreen::Build(UiCanvas& canvas) {
  UiPopup* popup = UiFactory::Popup(canvas, "Unlocks", {1080, 1920}, "");
  // A back press must not close the pop-up by itself: screenOpen would still be set, and the next
  // Update would open it again.
  popup->closeOnBack = false;
  popup->dimAlpha = 0.96f;
  popup->dim->color = UiStyle::kNavyDark.WithAlpha(0.0f);
  // It follows the unlocks manager while the screen is hidden: it lives on the canvas.
  auto* self = canvas.node()->AddComponent<UnlockScreen>();
  self->popup = popup;
  Node* panel = popup->panel;
  RectOf(panel)->Fill();
  panel->GetComponent<Sprite>()->picture.clear();  // the dimmed back is the screen's backdrop
  // The pop-up's own title is hidden because the screen puts its heading into the body.
  if (Node* old = panel->Find("Title")) old->SetActive(false);
  // The whole panel is one button, so a tap anywhere moves on. The manager is looked up at each
  // click, and without one the tap does nothing.
  self->tap = panel->AddComponent<UiButton>();
  self->tap->body = panel->CreateChild("Still");  // a press anywhere squeezes nothing
  self->tapped_ = self->tap->clicked.Connect([] {
    if (UnlocksManager* unlocks = UnlocksManager::instance) unlocks->ShowNextUnlock();
  });
  Node* body = panel->Find("Body");
  RectOf(body)->Fill();

  self->title =
      ScreenLook::Label(body, "Title", "", UiStyle::kTitle, Text::Font::Display, UiStyle::kYellow);
  RectOf(self->title->node())->Place(UiAnchor::Center, {0, 600}, {980, 150});
  self->title->wrap = false;
  // Glow, frame and picture share one centre and differ in size: 640, 480 and 460.
  self->glow = ScreenLook::Icon(body, "Glow", "uiCircle")->node();
  RectOf(self->glow)->Place(UiAnchor::Center, {0, 230}, {640, 640});
  self->pictureBack = ScreenLook::Icon(body, "Frame", "avatarFrame");
  RectOf(self->pictureBack->node())->Place(UiAnchor::Center, {0, 230}, {480, 480});
  self->picture = ScreenLook::Icon(body, "Picture", "iconStar");
  RectOf(self->picture->node())->Place(UiAnchor::Center, {0, 230}, {460, 460});
  self->name = ScreenLook::Label(body, "Name", "", UiStyle::kHeading);
  RectOf(self->name->node())->Place(UiAnchor::Center, {0, -70}, {940, 100});
  self->name->wrap = false;
  self->description = ScreenLook::Label(body, "Description", "", UiStyle::kBody,
                                        Text::Font::Display, UiStyle::kPale);
  RectOf(self->description->node())->Place(UiAnchor::Center, {0, -150}, {940, 70});
  self->description->wrap = false;

  // The cards are made once and reused for every unlock; Draw places them, fills them and hides
  // the spare ones.
  for (size_t i = 0; i < kCards; ++i) {
    Card& c = self->cards[i];
    c.node = body->CreateChild("Card" + std::to_string(i));
    c.node->AddComponent<UiRect>()->Place(UiAnchor::Center, {}, {270, 340});
    c.node->AddComponent<DrawGroup>();
    ScreenLook::Panel(c.node, "Back", "rarityRare");
    c.picture = ScreenLook::Icon(c.node, "Picture", "iconCoin");
    RectOf(c.picture->node())->Place(UiAnchor::Top, {0, -30}, {150, 150});
    c.amount = ScreenLook::Label(c.node, "Amount", "", UiStyle::kHeading);
    RectOf(c.amount->node())->FillWidth(0, 76, 70, 16);
    c.amount->wrap = false;
    c.word = ScreenLook::Label(c.node, "Word", "", UiStyle::kSmall, Text::Font::Display,
                               UiStyle::kTextDark);
    RectOf(c.word->node())->FillWidth(0, 50, 28, 16);
    c.word->wrap = false;
  }
  self->tapToContinue = ScreenLook::Label(body, "TapToContinue", "Tap to continue",
                                          UiStyle::kHeading, Text::Font::Display);
  RectOf(self->tapToContinue->node())->Place(UiAnchor::Center, {0, -720}, {900, 100});
  return self;
}

bool UnlockScreen::isOpen() const {
  return popup && popup->isOpen();
}

// Needs a live unlocks manager, which Update checks before calling. Runs every frame the screen is
// open, so whatever one unlock changes has to be set again for the next.
void UnlockScreen::Draw() {
  UnlocksManager& unlocks = *UnlocksManager::instance;
  const Head head = HeadOf(unlocks);
  std::string heading = unlocks.titleText;
  // The manager's own title wins; these words fill in only when it is empty, and a rank gets the
  // general one.
  if (heading.empty())
    heading = head.type == "Hall"     ? "New hall!"
              : head.type == "Avatar" ? "New avatar!"
                                      : "Unlocked!";
  title->SetText(heading);
  description->SetText(Capitalised(unlocks.descriptionText));

  // The hall's picture, the rank's badge, or the avatar in its frame, in a glow of its colour.
  Sprite* shown = picture->sprite();
  // Undoes what an avatar leaves behind in the shared picture: its tint, its frame and its smaller
  // size.
  shown->color = Color::White();
  pictureBack->node()->SetActive(false);
  RectOf(picture->node())->size = {460, 460};
  Color colour = UiStyle::kPale;
  // From here on title means this local, the unlocked thing's name, which goes to the name label;
  // the heading label was set above.
  std::string title;
  if (head.type == "Hall") {
    shown->picture = unlocks.hallImage.empty() ? "hallPlaceholder" : unlocks.hallImage;
    HallManager* halls = HallManager::instance;
    // A number outside the list still shows the picture, but with an empty name and the pale glow.
    if (halls && head.number >= 0 && head.number < static_cast<int>(halls->halls.size())) {
      title = halls->halls[static_cast<size_t>(head.number)].hallName;
      colour = halls->halls[static_cast<size_t>(head.number)].mapSlotColor;
    }
  } else if (head.type == "Rank") {
    shown->picture = "iconRank";
    RankManager* ranks = RankManager::instance;
    if (ranks && head.number >= 0 && head.number < static_cast<int>(ranks->ranks.size())) {
      title = ranks->ranks[static_cast<size_t>(head.number)].name;
      colour = ranks->ranks[static_cast<size_t>(head.number)].rankTextColor;
    }
  } else if (head.type == "Avatar") {
    pictureBack->node()->SetActive(true);
    // Shrinks the picture from 460 to 300 so that it sits inside the 480 frame.
    RectOf(picture->node())->size = {300, 300};
    shown->picture = "iconProfile";
    CollectionManager* collection = CollectionManager::instance;
    if (collection && head.number >= 0 && head.number < collection->AvatarCount()) {
      const AvatarRecord& avatar = collection->avatars[static_cast<size_t>(head.number)];
      title = avatar.name;
      colour = avatar.avatarColor;
      shown->color = colour;
    }
  } else {
    shown->picture = "iconStar";
  }
  name->SetText(title);
  glow->GetComponent<Sprite>()->color = colour.WithAlpha(0.3f);

  // The reward cards side by side, each turning over when the manager reveals it.
  std::vector<size_t> used;
  // Collects the indices of the first kCards shown slots, so hidden slots leave no gaps: with
  // slots 0 and 2 shown, cards 0 and 1 are used.
  for (size_t i = 0; i < unlocks.rewardSlots.size() && used.size() < kCards; ++i)
    if (unlocks.rewardSlots[i].shown) used.push_back(i);
  const float dt = deltaTime();
  for (size_t k = 0; k < kCards; ++k) {
    Card& c = cards[k];
    const bool on = k < used.size();
    c.node->SetActive(on);
    if (!on) {
      // Starts over, so that the card turns from face down when it is next used.
      c.reveal = 0.0f;
      continue;
    }
    const UnlockRewardSlot& slot = unlocks.rewardSlots[used[k]];
    // Centres the row on 0 in steps of 300, which leaves 30 between cards 270 wide: two cards
    // stand at -150 and 150, three at -300, 0 and 300.
    const float x = (static_cast<float>(k) - (static_cast<float>(used.size()) - 1) * 0.5f) * 300;
    RectOf(c.node)->position = {x, -400};
    c.picture->sprite()->picture = CardPicture(slot);
    c.amount->SetText(slot.amountText);
    c.amount->node()->SetActive(!slot.amountText.empty());
    c.word->SetText(slot.typeText);
    const float goal = slot.slotAnim == 1 ? 1.0f : 0.0f;
    // Turning up takes kRevealSeconds, so a frame of 0.1 seconds adds a third; turning down is
    // immediate. The min stops a long frame from overshooting 1.
    c.reveal = goal > c.reveal ? std::min(goal, c.reveal + dt / kRevealSeconds) : goal;
    // Face down it is a small blue card; turning over it swells and settles.
    const float swell = 1.0f + 0.15f * std::sin(c.reveal * 3.14159f);
    // Scale runs from 0.8 face down through 1.035 halfway (0.9 times 1.15) to 1 at the end, where
    // the sine is back at about 0.
    const float scale = (0.8f + 0.2f * c.reveal) * swell;
    c.node->localScale = {scale, scale};
    // Only the contents are squeezed sideways: at reveal 0 they have no width, leaving the bare
    // back, and they widen as the card turns.
    for (Node* face : {c.picture->node(), c.amount->node(), c.word->node()})
      face->localScale = {c.reveal, 1.0f};
    if (auto* group = c.node->GetComponent<DrawGroup>()) group->alpha = 0.55f + 0.45f * c.reveal;
  }
  pulse_ += dt;
  tapToContinue->node()->SetActive(unlocks.continueShown);
  // Swings the alpha between 0.3 and 1, one beat in about 1.6 seconds (two pi divided by 4).
  if (auto* t = tapToContinue->node()->GetComponent<Text>())
    t->color.a = 0.65f + 0.35f * std::sin(pulse_ * 4.0f);
}

// Acts only when the flag and the pop-up disagree, so Open and Close are not repeated every frame.
// Drawing follows in the same frame as opening, so the pop-up doesn't start with the last unlock's
// content.
void UnlockScreen::Update() {
  UnlocksManager* unlocks = UnlocksManager::instance;
  if (!unlocks) return;
  if (unlocks->screenOpen) {
    if (!popup->isOpen()) popup->Open();
    Draw();
  } else if (popup->isOpen()) {
    popup->Close();
  }
}
