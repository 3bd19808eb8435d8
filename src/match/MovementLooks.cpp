// A figure dressed and tuned from its lineup: the skin's sprites, colour, handedness and gender,
// the racket's sprite, the special move and its bar length, and the stat multipliers.
#include "common/Words.h"
#include "game/CourtCatalogue.h"
#include "game/GameVersion.h"
#include "match/Movement.h"
#include "platform/engine/Node.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Sprite.h"

namespace {
// The slot nodes of a figure and the part of a skin's sprite set each shows.
struct SlotName {
  const char* node;
  const char* part;
};
constexpr SlotName kSlots[] = {
    {"Head", "Head"},      {"Shirt0R", "Shirt0"},     {"Shirt0L", "Shirt0"},
    {"Shirt1R", "Shirt1"}, {"Shirt1L", "Shirt1"},     {"GloveR", "Glove"},
    {"GloveL", "Glove"},   {"Pants0", "Pants0"},      {"Pants1", "Pants1"},
    {"ShoeR", "Shoe"},     {"ShoeL", "Shoe"},         {"Hair", "Hair"},
    {"Hat", "Hat"},        {"Back", "Back"},          {"Beard", "Beard"},
    {"Racket", "Racket"},  {"RacketStroke", "Racket"}};

// Parts that fall back to the figure's own picture when a skin has none; others show nothing.
bool HasFallback(std::string_view part) {
  return part == "Head" || part == "Shirt0" || part == "Pants0" || part == "Shoe";
}

bool IsRacket(std::string_view part) {
  return part == "Racket";
}
}  // namespace

void Movement::BindSpriteSlots(Node* root) {
  looks_.spriteSlots.clear();
  looks_.skinExtras.clear();
  if (!root) return;
  for (const SlotName& slot : kSlots) {
    Node* n = root->FindDeep(slot.node);
    if (!n) continue;
    SpriteSlot s;
    s.part = slot.part;
    s.sprite = n->GetComponent<Sprite>();
    if (!s.sprite) continue;
    s.defaultPicture = s.sprite->picture;
    for (const auto& child : n->children())
      if (Sprite* layer = child->GetComponent<Sprite>()) {
        s.layer = layer;
        break;
      }
    looks_.spriteSlots.push_back(s);
  }
  if (Node* extras = root->FindDeep("SkinExtras"))
    for (const auto& child : extras->children()) looks_.skinExtras.push_back(child.get());
}

void Movement::UpdateCharacterSkinAndStats(int skinIndexi, int racketIndex, int /*trainingIndex*/,
                                           int /*shoesIndex*/, int moveIndex, int /*ballIndex*/,
                                           int agility) {
  const CourtCatalogue& catalogue = CourtCatalogue::Shared();
  // 1. The special move and the bot's bar for it.
  looks_.selectedMove = moveIndex;
  bot_.botSpecialBarMax = catalogue.MoveHitReq(moveIndex);
  // 2. The other figure changes its clothes with a puff.
  if (!myCharacter && nodes_.skinChangeParticles) nodes_.skinChangeParticles->Emit(30);
  // 3–7. The skin and the racket.
  ApplySkinLooks(skinIndexi, racketIndex);
  // 8. Stats and place.
  const MatchPorts& ports = Ports();
  auto modifier = [&](int stat, int total) { return ports.StatModifier(stat, total); };
  if (myCharacter) {
    stats_.statsPowerBonus = modifier(stats::kStrength, ports.TotalStats(stats::kStrength));
    stats_.statsCurveBonus = modifier(stats::kCurve, ports.TotalStats(stats::kCurve));
    stats_.statsMovementBonus = modifier(stats::kAgility, ports.TotalStats(stats::kAgility));
    stats_.statsRangeBonus = modifier(stats::kReach, ports.TotalStats(stats::kReach));
    node()->localPosition = {0.0f, -9.0f};
    motion_.yourTargetPos = {0.0f, -9.0f};
    if (GameVersion::IsFilming()) HideShowRangeRing(false);
  } else {
    // The other figure's shots are computed on its own device: only its pace matters here.
    node()->localPosition = {0.0f, 9.0f};
    motion_.opponentTargetPos = {0.0f, 9.0f};
    HideShowRangeRing(false);
    if (isBot) stats_.statsCurveBonus = modifier(stats::kCurve, 15);
    stats_.statsMovementBonus = modifier(stats::kAgility, agility);
  }
}

void Movement::ApplySkinLooks(int skin, int racketIndex) {
  const CourtCatalogue& catalogue = CourtCatalogue::Shared();
  // 3. Handedness: a left-handed skin is the mirror image and swings with the other hand.
  looks_.skinIndex = skin;
  looks_.leftHanded = catalogue.SkinLeftHanded(skin);
  if (nodes_.flip)
    nodes_.flip->localScale = {looks_.leftHanded ? -looks_.playerScale : looks_.playerScale,
                               looks_.playerScale};
  looks_.rightSideHandState = looks_.leftHanded ? 2 : 1;
  looks_.leftSideHandState = looks_.leftHanded ? 1 : 2;
  // 4. Gender and colour.
  looks_.skinGender = catalogue.SkinGender(skin);
  UpdateSkinColorToNormal();
  // 5–7. The skin's sprites, the racket's, the extras.
  std::string racketSprite = catalogue.RacketIngameSprite(racketIndex);
  for (SpriteSlot& slot : looks_.spriteSlots) {
    std::string picture;
    if (IsRacket(slot.part)) {
      picture = racketSprite;
    } else {
      picture = catalogue.SkinSprite(skin, slot.part);
      if (picture.empty() && HasFallback(slot.part)) picture = slot.defaultPicture;
    }
    slot.sprite->picture = picture;
    bool shown = !picture.empty();
    slot.sprite->node()->SetActive(shown);
    if (slot.layer) {
      slot.layer->picture = picture;
      slot.layer->node()->SetActive(shown);
    }
  }
  const std::string& skinName = catalogue.SkinName(skin);
  for (Node* extra : looks_.skinExtras)
    extra->SetActive(!skinName.empty() && extra->name() == skinName);
}

void Movement::UpdateSkinColorToNormal() {
  SetSkinSpritesColor(CourtCatalogue::Shared().SkinColor(looks_.skinIndex));
}

void Movement::SetSkinSpritesColor(Color color) {
  for (SpriteSlot& slot : looks_.spriteSlots) {
    if (IsRacket(slot.part)) continue;
    slot.sprite->color = color.WithAlpha(slot.sprite->color.a);
    if (slot.layer) slot.layer->color = color.WithAlpha(slot.layer->color.a);
  }
}
