/*
 * Builds a court scene in one pass, making each parent node before the children that hang on it,
 * so a child's position counts from its parent and moves with it. Two helpers make a node with a
 * picture or a text, and the nodes the match drives come back in the returned Court. Order numbers
 * layer the pictures, from the hall at -100 up to the out-of-view arrow at 60; the interface hangs
 * on the UI root instead, with numbers of its own. Marks and flashes start unseen, either
 * transparent or switched off.
 */
#include "app/SceneBuilder.h"

#include "app/FigureBuilder.h"
#include "app/TrailRecorder.h"
#include "common/Court.h"
#include "platform/engine/Line.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"

namespace {
// The position is relative to the parent. A higher order is drawn over a lower one, so a new
// picture needs a number that fits between its neighbours.
Node* SpriteNode(World& world, Node* parent, const char* name, const char* picture, Vec2 position,
                 Vec2 size, int order) {
  Node* node = world.CreateNode(name, parent);
  node->localPosition = position;
  node->AddComponent<Sprite>(picture, size, order);
  return node;
}

// Each text gets the same dark outline and order 10, which keeps it over the score panel at order
// 0.
Node* TextNode(World& world, Node* parent, const char* name, const char* text, Vec2 position,
               float size, Text::Align align, Color color = Color::White()) {
  Node* node = world.CreateNode(name, parent);
  node->localPosition = position;
  auto* t = node->AddComponent<Text>(text, size);
  t->align = align;
  t->color = color;
  t->outline = Color::FromBytes(16, 20, 48);
  t->order = 10;
  return node;
}

// Scores, dash and names hang on the panel and move with it: your score at (-95, 6) on a panel at
// (0, 850) lands at (-95, 856). Only the hud and the two score nodes are handed back through the
// scene.
void BuildHud(World& world, SceneBuilder::Court& scene) {
  Node* hud = world.CreateNode("IngameUi", &world.uiRoot());
  scene.hud = hud;
  Node* top = world.CreateNode("ScorePanel", hud);
  top->localPosition = {0.0f, 850.0f};
  top->AddComponent<Sprite>("panel", Vec2{400.0f, 150.0f}, 0);
  scene.yourScoreText = TextNode(world, top, "YourScore", "0", {-95.0f, 6.0f}, 96.0f,
                                 Text::Align::Center, Color::FromBytes(120, 196, 255));
  TextNode(world, top, "Dash", "-", {0.0f, 6.0f}, 80.0f, Text::Align::Center);
  scene.opponentScoreText = TextNode(world, top, "OpponentScore", "0", {95.0f, 6.0f}, 96.0f,
                                     Text::Align::Center, Color::FromBytes(255, 128, 136));
  TextNode(world, top, "YourName", "You", {-260.0f, -10.0f}, 40.0f, Text::Align::Right);
  TextNode(world, top, "OpponentName", "Bot", {260.0f, -10.0f}, 40.0f, Text::Align::Left);
  TextNode(world, hud, "Coins", "<sprite=0> 1,250", {-510.0f, 760.0f}, 48.0f, Text::Align::Left,
           Color::FromBytes(255, 236, 160));
  TextNode(world, hud, "Trophies", "<sprite=3> 320", {510.0f, 760.0f}, 48.0f, Text::Align::Right,
           Color::FromBytes(255, 236, 160));
}
}  // namespace

SceneBuilder::Court SceneBuilder::BuildCourt(World& world) {
  Court scene;
  Node& root = world.root();

  scene.hall = SpriteNode(world, &root, "Hall", "hallBackground", {}, {24.0f, 34.0f}, -100);
  scene.court = SpriteNode(world, &root, "PlayArea", "court", {}, {13.0f, 24.0f}, -90);

  Node* tableHolder = world.CreateNode("TableHolder", &root);
  // The shadow hangs on the holder, not on the table, so it stays in place when the table node
  // itself is moved.
  SpriteNode(world, tableHolder, "TableShadow", "tableShadow", {0.35f, -0.45f}, {7.2f, 9.6f}, -85);
  scene.table = SpriteNode(world, tableHolder, "Table", "table", {},
                           {court::kTableHalfWidth * 2, court::kTableHalfLength * 2}, -80);
  // Covers one half of the table: the centre lies a quarter of the table's length from the net,
  // below it for -1 and above it for 1. The picture is slightly smaller than the half, which
  // leaves a thin rim. As a child of the table it follows the table's movement.
  auto halfFlash = [&](const char* name, float y) {
    Node* n = SpriteNode(world, scene.table, name, "tableHalfFlash",
                         {0.0f, y * court::kTableHalfLength * 0.5f},
                         {court::kTableHalfWidth * 2 - 0.2f, court::kTableHalfLength - 0.1f}, -79);
    // The node stays active and is only transparent, so raising the alpha is enough to show it.
    n->GetComponent<Sprite>()->color = Color::White().WithAlpha(0.0f);
    return n;
  };
  scene.ownHalfFlash = halfFlash("OwnHalfFlash", -1.0f);
  scene.opponentHalfFlash = halfFlash("OpponentHalfFlash", 1.0f);
  // Order 25 puts the net over the ball's shadows at 24 and under the ball at 40.
  scene.net = SpriteNode(world, scene.table, "Net", "net", {}, {6.2f, 0.4f}, 25);

  scene.bounceMark =
      SpriteNode(world, &root, "BounceMark", "bounceMark", {0.0f, 2.6f}, {0.7f, 0.7f}, -70);
  scene.bounceMark->GetComponent<Sprite>()->color = Color::White().WithAlpha(0.0f);

  FigureLooks you;
  scene.player = BuildFigure(world, &root, "Player", true, you);
  scene.player->localPosition = {0.0f, -9.0f};
  FigureLooks other;
  other.shirtColor = Color::FromBytes(255, 90, 95);
  other.shirtTrimColor = Color::White();
  other.pantsColor = Color::FromBytes(58, 40, 90);
  other.hair = false;
  other.hat = true;
  other.back = true;
  other.beard = true;
  scene.opponent = BuildFigure(world, &root, "Opponent", false, other);
  scene.opponent->localPosition = {0.0f, 9.0f};

  // The ring is the player's child and follows the figure. The move marker below hangs on the
  // root, so it keeps its spot while the figure runs.
  scene.rangeRing =
      SpriteNode(world, scene.player, "RangeRing", "rangeRing", {0.5f, 0.6f}, {5.0f, 5.0f}, -60);
  scene.rangeRing->GetComponent<Sprite>()->color = Color::FromBytes(160, 220, 255, 200);
  scene.moveMarker =
      SpriteNode(world, &root, "MoveMarker", "moveMarker", {0.0f, -9.0f}, {0.9f, 0.9f}, -59);
  scene.moveMarker->SetActive(false);
  scene.gestureLine = world.CreateNode("GestureLine", &root);
  auto* gesture = scene.gestureLine->AddComponent<Line>();
  gesture->worldSpace = true;
  gesture->startWidth = 0.12f;
  gesture->endWidth = 0.35f;
  gesture->startColor = Color::White().WithAlpha(0.2f);
  gesture->endColor = Color::White().WithAlpha(0.9f);
  gesture->texture = "gestureLine";
  gesture->order = 50;

  // The ball: carrier, bend, graphics holder, and the drawn ball with its shadows and trail.
  scene.ballHolder = world.CreateNode("ballHolder", &root);
  scene.ballHolder->localPosition = {0.0f, -7.0f};
  // Each link of this chain shifts all that hangs below it, so the bend can move the drawn ball
  // and its shadows while ballHolder keeps its own position.
  scene.curveSimulatedTransform = world.CreateNode("curveSimulatedTransform", scene.ballHolder);
  scene.graphicsSimulatedTransform =
      world.CreateNode("graphicsSimulatedTransform", scene.curveSimulatedTransform);
  // Both shadows are siblings of the drawn ball, so scaling ballGraphicsHolder leaves their size
  // alone. The ground shadow lies twice as far off as the table's, 0.75 against 0.375.
  scene.groundShadow = SpriteNode(world, scene.graphicsSimulatedTransform, "GroundShadow",
                                  "ballShadow", {0.75f, -0.75f}, {0.55f, 0.55f}, 24);
  scene.tableShadow = SpriteNode(world, scene.graphicsSimulatedTransform, "TableShadow",
                                 "ballShadowTable", {0.375f, -0.375f}, {0.5f, 0.5f}, 24);
  scene.ballGraphicsHolder =
      world.CreateNode("ballGraphicsHolder", scene.graphicsSimulatedTransform);
  scene.ballGraphicsHolder->AddComponent<Sprite>("ball", Vec2{0.9f, 0.9f}, 40);
  auto* trail = scene.ballGraphicsHolder->AddComponent<Trail>();
  trail->startWidth = 0.42f;
  trail->endWidth = 0.0f;
  trail->lifetime = 0.18f;
  trail->startColor = Color::FromBytes(255, 236, 200, 190);
  trail->endColor = Color::FromBytes(255, 160, 80, 0);
  trail->order = 35;
  scene.ballGraphicsHolder->AddComponent<TrailRecorder>();
  // As a child of the drawn ball the spin picture scales with it.
  scene.ballSpin =
      SpriteNode(world, scene.ballGraphicsHolder, "SpinHolder", "ballSpin", {}, {1.05f, 1.05f}, 41);
  scene.ballSpin->GetComponent<Sprite>()->color = Color::FromBytes(33, 41, 70).WithAlpha(0.0f);
  scene.outOfViewArrow = SpriteNode(world, &root, "OutOfViewArrow", "arrow", {}, {0.8f, 0.8f}, 60);
  scene.outOfViewArrow->SetActive(false);

  BuildHud(world, scene);
  return scene;
}
