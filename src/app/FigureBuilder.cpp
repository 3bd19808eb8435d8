/*
 * Assembles a figure as a small node tree whose sprites are stacked by their order numbers. Size
 * and facing are set once on the nodes above the slots, so the slot offsets below are written for
 * a single direction and in unscaled units. The optional parts are built for each figure and
 * merely switched on or off by its looks, which keeps the tree's shape the same for all figures.
 */
#include "app/FigureBuilder.h"

#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"

namespace {
constexpr float kPlayerScale = 1.1f;
// The drawn figure's size over the parts' own units.
constexpr float kBodySize = 1.35f;

// Makes one named child of the body carrying one sprite. The position is relative to the body, and
// a higher order is drawn over a lower one.
Node* Slot(World& world, Node* body, const char* name, const char* picture, Vec2 position,
           Vec2 size, int order, Color color = Color::White(), bool flipX = false) {
  Node* node = world.CreateNode(name, body);
  node->localPosition = position;
  auto* sprite = node->AddComponent<Sprite>(picture, size, order);
  sprite->color = color;
  sprite->flipX = flipX;
  return node;
}
}  // namespace

Node* BuildFigure(World& world, Node* parent, const std::string& name, bool facingUp,
                  const FigureLooks& looks) {
  Node* figure = world.CreateNode(name, parent);
  Node* flip = world.CreateNode("Flip", figure);
  flip->localScale = {kPlayerScale, kPlayerScale};
  Node* body = world.CreateNode("Body", flip);
  // Turning the body by 180 degrees carries all its slots round with it, so the far and near
  // figures share the same offsets.
  body->localRotation = facingUp ? 0.0f : 180.0f;
  body->localScale = {kBodySize, kBodySize};

  Node* shadow = world.CreateNode("Shadow", figure);
  // The shadow hangs on the figure rather than the body, so it falls to the same side whichever
  // way the figure faces.
  shadow->localPosition = {0.25f, -0.3f};
  // Being outside the scaled nodes, it needs both factors by hand: 2.1 * 1.35 * 1.1 is about 3.12
  // wide.
  shadow->AddComponent<Sprite>("figureShadow", Vec2{2.1f, 1.6f} * kBodySize * kPlayerScale, 9);

  Slot(world, body, "ShoeL", "figureShoe", {-0.36f, -0.08f}, {0.36f, 0.63f}, 11);
  Slot(world, body, "ShoeR", "figureShoe", {0.36f, 0.16f}, {0.36f, 0.63f}, 11);
  Slot(world, body, "Pants0", "figurePants0", {0.0f, -0.22f}, {1.15f, 0.84f}, 12, looks.pantsColor);
  Slot(world, body, "Pants1", "figurePants1", {0.0f, -0.22f}, {1.15f, 0.84f}, 13,
       looks.pantsTrimColor);
  Node* back = Slot(world, body, "Back", "figureBack", {0.0f, -0.4f}, {1.5f, 0.75f}, 14);
  back->SetActive(looks.back);
  Slot(world, body, "Shirt0R", "figureShirt0", {0.4f, 0.0f}, {0.8f, 0.9f}, 15, looks.shirtColor);
  // The left half reuses the right half's picture, mirrored by flipX.
  Slot(world, body, "Shirt0L", "figureShirt0", {-0.4f, 0.0f}, {0.8f, 0.9f}, 15, looks.shirtColor,
       true);
  Slot(world, body, "Shirt1R", "figureShirt1", {0.4f, 0.0f}, {0.8f, 0.9f}, 16,
       looks.shirtTrimColor);
  Slot(world, body, "Shirt1L", "figureShirt1", {-0.4f, 0.0f}, {0.8f, 0.9f}, 16,
       looks.shirtTrimColor, true);
  // Order 17 puts the racket under the glove at 18, so the hand appears to hold it.
  Node* racket = Slot(world, body, "Racket", "racket", {0.92f, 0.78f}, {0.5f, 0.8f}, 17);
  racket->localRotation = -28.0f;
  Node* stroke =
      Slot(world, body, "RacketStroke", "racketStroke", {0.95f, 0.95f}, {1.6f, 1.6f}, 19);
  // The stroke starts fully transparent but its node stays active, unlike the optional parts.
  stroke->GetComponent<Sprite>()->color = Color::White().WithAlpha(0.0f);
  Slot(world, body, "GloveR", "figureGlove", {0.72f, 0.42f}, {0.38f, 0.38f}, 18);
  Slot(world, body, "GloveL", "figureGlove", {-0.72f, 0.42f}, {0.38f, 0.38f}, 18);
  Slot(world, body, "Head", "figureHead", {0.0f, 0.04f}, {0.8f, 0.8f}, 20);
  Node* beard = Slot(world, body, "Beard", "figureBeard", {0.0f, 0.33f}, {0.42f, 0.25f}, 21);
  beard->SetActive(looks.beard);
  Node* hair = Slot(world, body, "Hair", "figureHair", {0.0f, 0.04f}, {0.8f, 0.8f}, 22);
  hair->SetActive(looks.hair);
  Node* hat = Slot(world, body, "Hat", "figureHat", {0.0f, 0.06f}, {0.86f, 0.96f}, 23);
  hat->SetActive(looks.hat);
  return figure;
}
