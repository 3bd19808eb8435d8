/*
 * Draws the player's figure from layered sprites, dressed in the selected skin, racket, shoes and
 * ball. Build makes one sprite per entry of the slot table and records it in parts; Show then
 * reads the current selection and sets each part's picture, colour and visibility. Show does not
 * follow later changes, so it has to be called again after a new selection.
 */
#include "screens/collection/CharacterPreview.h"

#include "common/Words.h"
#include "economy/CollectionManager.h"
#include "game/CourtCatalogue.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiRect.h"

namespace {
// The slot table is in body units; a head 0.8 wide becomes 94.4 canvas units.
constexpr float kUnit = 118.0f;  // canvas units per body unit

// slot names the node and is unique in the table, while part names the picture and may be shared:
// Shirt0R and Shirt0L both use Shirt0, the left one flipped. An empty part takes nothing from the
// skin, and an empty fallback leaves the slot hidden when the skin has no picture for it.
struct SlotLook {
  const char* slot;
  const char* part;
  const char* fallback;  // the figure's own picture when the skin has none
  Vec2 position;
  Vec2 size;
  float rotation;
  bool flipX;
};
// The figure's parts from the feet up, as the court draws them.
constexpr SlotLook kSlots[] = {
    {"Shadow", "", "figureShadow", {0.25f, -0.3f}, {2.1f, 1.6f}, 0, false},
    {"ShoeL", "Shoe", "figureShoe", {-0.36f, -0.08f}, {0.36f, 0.63f}, 0, false},
    {"ShoeR", "Shoe", "figureShoe", {0.36f, 0.16f}, {0.36f, 0.63f}, 0, false},
    {"Pants0", "Pants0", "figurePants0", {0.0f, -0.22f}, {1.15f, 0.84f}, 0, false},
    {"Pants1", "Pants1", "", {0.0f, -0.22f}, {1.15f, 0.84f}, 0, false},
    {"Back", "Back", "", {0.0f, -0.4f}, {1.5f, 0.75f}, 0, false},
    {"Shirt0R", "Shirt0", "figureShirt0", {0.4f, 0.0f}, {0.8f, 0.9f}, 0, false},
    {"Shirt0L", "Shirt0", "figureShirt0", {-0.4f, 0.0f}, {0.8f, 0.9f}, 0, true},
    {"Shirt1R", "Shirt1", "", {0.4f, 0.0f}, {0.8f, 0.9f}, 0, false},
    {"Shirt1L", "Shirt1", "", {-0.4f, 0.0f}, {0.8f, 0.9f}, 0, true},
    {"Racket", "Racket", "racket", {0.92f, 0.78f}, {0.5f, 0.8f}, -28.0f, false},
    {"Ball", "Ball", "ball", {-0.78f, 0.62f}, {0.34f, 0.34f}, 0, false},
    {"GloveR", "Glove", "", {0.72f, 0.42f}, {0.38f, 0.38f}, 0, false},
    {"GloveL", "Glove", "", {-0.72f, 0.42f}, {0.38f, 0.38f}, 0, false},
    {"Head", "Head", "figureHead", {0.0f, 0.04f}, {0.8f, 0.8f}, 0, false},
    {"Beard", "Beard", "", {0.0f, 0.33f}, {0.42f, 0.25f}, 0, false},
    {"Hair", "Hair", "", {0.0f, 0.04f}, {0.8f, 0.8f}, 0, false},
    {"Hat", "Hat", "", {0.0f, 0.06f}, {0.86f, 0.96f}, 0, false},
};

// Gives an empty string for an unknown slot, which Show treats as no picture.
std::string FallbackOf(const std::string& slot) {
  for (const SlotLook& s : kSlots)
    if (slot == s.slot) return s.fallback;
  return {};
}
}  // namespace

CharacterPreview* CharacterPreview::Build(Node* parent, std::string name) {
  Node* n = UiFactory::Box(parent, std::move(name));
  auto* preview = n->AddComponent<CharacterPreview>();
  preview->figure = n->CreateChild("Figure");
  preview->figure->localPosition = {0, -36};
  int order = 0;
  for (const SlotLook& s : kSlots) {
    Node* slot = preview->figure->CreateChild(s.slot);
    slot->localPosition = s.position * kUnit;
    slot->localRotation = s.rotation;
    // The draw order rises with the place in the table, so a later entry covers an earlier one:
    // the hair lies over the head and the hat over the hair. Size and flip are set only here.
    auto* sprite = slot->AddComponent<Sprite>(s.fallback, s.size * kUnit, order++);
    sprite->flipX = s.flipX;
    preview->parts.push_back({s.slot, s.part, sprite});
  }
  return preview;
}

// With no CollectionManager the indices are 0 and the racket, shoes and ball use the built-in
// pictures.
void CharacterPreview::Show() {
  const CollectionManager* c = CollectionManager::instance;
  const CourtCatalogue& court = CourtCatalogue::Shared();
  skin = c ? c->GetSelectedItemIndex(words::kItemSkin) : 0;
  const int racketIndex = c ? c->GetSelectedItemIndex(words::kItemRacket) : 0;
  const int shoeIndex = c ? c->GetSelectedItemIndex(words::kItemShoe) : 0;
  const int gripIndex = c ? c->GetSelectedItemIndex(words::kItemBall) : 0;
  // Returns the item's picture, or the fallback when there is no manager, no list for the type, an
  // index outside the list or an empty entry.
  auto uiImage = [c](std::string_view type, int index, const char* fallback) {
    const ItemCatalogue::TypeLists* lists = c ? c->catalogue.Lists(type) : nullptr;
    if (lists && index >= 0 && index < static_cast<int>(lists->uiImages.size()) &&
        !lists->uiImages[static_cast<size_t>(index)].empty())
      return lists->uiImages[static_cast<size_t>(index)];
    return std::string(fallback);
  };
  racket = uiImage(words::kItemRacket, racketIndex, "racket");
  shoe = uiImage(words::kItemShoe, shoeIndex, "figureShoe");
  const std::string ball =
      c ? c->GetItemInfo(words::kItemBall, gripIndex, "Thumbnail").ToText() : std::string("ball");
  const Color tint = court.SkinColor(skin);
  // A left-handed skin holds the racket in the left hand.
  figure->localScale = {court.SkinLeftHanded(skin) ? -1.0f : 1.0f,
                        court.SkinGender(skin) == "Male" ? 1.0f : 0.92f};
  for (Part& p : parts) {
    std::string picture;
    if (p.part == "Racket") {
      // Racket, shoes and ball come from their own selections and not from the skin, so they are
      // matched before the general case asks the skin.
      picture = racket;
    } else if (p.slot == "ShoeL" || p.slot == "ShoeR") {
      picture = shoe;
    } else if (p.part == "Ball") {
      picture = ball.empty() ? "ball" : ball;
    } else if (p.part.empty()) {
      picture = FallbackOf(p.slot);
    } else {
      picture = court.SkinSprite(skin, p.part);
      if (picture.empty()) picture = FallbackOf(p.slot);
    }
    p.sprite->picture = picture;
    // Set both ways on each call, so a hat hidden for one skin returns with the next skin that has
    // one.
    p.sprite->node()->SetActive(!picture.empty());
    // The skin's colour also tints the shoes, but not the racket, the ball or the shadow.
    const bool tinted = p.part != "Racket" && p.part != "Ball" && !p.part.empty();
    p.sprite->color = tinted ? tint : Color::White();
    // Must follow the general colouring, which would otherwise make the shadow solid again.
    if (p.slot == "Shadow") p.sprite->color = Color::White().WithAlpha(0.6f);
  }
}
