/*
 * Builds the node trees of the three minigame worlds and wires them into one MinigameCourt. Build
 * creates that behaviour on a node of its own, links it with the controller both ways, then has
 * each helper create a world, hide it and store its nodes in the court. The worlds are not
 * children of the behaviour's node, so hiding them leaves that node alone. Labels, target scales
 * and movement are not set here but when MinigameCourt prepares an attempt.
 */
#include "match/MinigameScene.h"

#include <string>

#include "match/BagHuntBag.h"
#include "match/MinigameCourt.h"
#include "match/RobotScript.h"
#include "match/ScoreHandler.h"
#include "match/SharkScript.h"
#include "match/TargetMoveScript.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"

namespace {
// Later groups leave gaps so that parts can sit just below or above their group, as the robot's
// shadow and arm do around its body.
constexpr int kOrderWorld = 3;
constexpr int kOrderFigures = 20;
constexpr int kOrderTexts = 40;
// The rows lie 3 units apart, the first on the net, the last clear of the court's far end.
constexpr float kFirstRowY = -0.5f;
// Puts the five rows at y -0.5, 2.5, 5.5, 8.5 and 11.5.
constexpr float kRowGap = 3.0f;
// MinigameCourt pays the jackpot from prize index 4 and swells the drum roll at indices 3 and 4,
// so a different count needs changes there too.
constexpr int kRows = 5;
constexpr int kHuntBags = 4;

Node* SpriteNode(World& w, Node* parent, const std::string& name, const char* picture, Vec2 size,
                 int order) {
  Node* n = w.CreateNode(name, parent);
  n->AddComponent<Sprite>(picture, size, order);
  return n;
}

RobotScript* BuildRobot(World& w, ScoreHandler& score, MinigameCourt& court) {
  Node* root = w.CreateNode("Robots");
  court.robots = root;
  root->SetActive(false);
  Node* robotNode = w.CreateNode("robot", root);
  SpriteNode(w, robotNode, "shadow", "figureShadow", {2.0f, 1.2f}, kOrderFigures - 1);
  Node* body = SpriteNode(w, robotNode, "body", "robotBody", {2.0f, 2.0f}, kOrderFigures);
  // The arm hangs below the body node, so it moves and turns with the body; its offset is relative
  // to it.
  Node* arm = SpriteNode(w, body, "arm", "robotArm", {1.2f, 1.0f}, kOrderFigures + 1);
  arm->localPosition = {0.9f, -0.4f};
  Node* broken1 = SpriteNode(w, robotNode, "break1", "robotSparks", {2.2f, 2.2f}, kOrderTexts);
  Node* broken2 = SpriteNode(w, robotNode, "break2", "robotSparks", {2.8f, 2.8f}, kOrderTexts);
  auto* robot = robotNode->AddComponent<RobotScript>();
  robot->score = &score;
  robot->body = body;
  robot->bodyAnimator = body->AddComponent<Animator>();
  robot->armAnimator = arm->AddComponent<Animator>();
  robot->breakEffect1 = broken1;
  robot->breakEffect2 = broken2;
  // Comes last, when the robot's body, animators and effects are all assigned.
  robot->ResetRobot(true);
  return robot;
}

// Fills court.rows from the nearest row to the farthest. That order is the order of play, since
// the row's place in the vector serves as target index, prize index and difficulty step.
void BuildTargets(World& w, MinigameCourt& court) {
  Node* world = w.CreateNode("TargetsWorld");
  world->SetActive(false);
  court.targetsWorld = world;
  SpriteNode(w, world, "lane", "targetsLane", {13.0f, 16.0f}, kOrderWorld)->localPosition = {0.0f,
                                                                                             6.5f};
  court.minigameTargetsHolder = w.CreateNode("targets", world);
  court.minigameSideHexxas = world->AddComponent<Animator>();
  for (int i = 0; i < kRows; ++i) {
    MinigameCourt::TargetRow row;
    row.row = w.CreateNode("row" + std::to_string(i), court.minigameTargetsHolder);
    row.row->localPosition = {0.0f, kFirstRowY + kRowGap * static_cast<float>(i)};
    row.rowAnimator = row.row->AddComponent<Animator>();
    // The moving target first, then the prize text.
    Node* mover = w.CreateNode("target", row.row);
    row.mover = mover->AddComponent<TargetMoveScript>();
    // The picture is a child of the moving node, so FlashTargets can scale it without touching the
    // position that PlayTargets measures against.
    row.graphic = SpriteNode(w, mover, "graphic", "target", {2.6f, 2.6f}, kOrderFigures);
    row.graphicAnimator = row.graphic->AddComponent<Animator>();
    Node* prize = w.CreateNode("prize", row.row);
    // This x is provisional: FlashTargets moves the text to the view's left edge, which depends on
    // the screen.
    prize->localPosition = {-5.6f, 0.0f};
    // The small scale brings the text size of 7 down to 0.7 in the row's units.
    prize->localScale = {0.1f, 0.1f};
    row.prizeText = prize->AddComponent<Text>("", 7.0f);
    row.prizeText->align = Text::Align::Left;
    row.prizeText->order = kOrderTexts;
    court.rows.push_back(row);
  }
}

void BuildBagHunt(World& w, MinigameCourt& court) {
  Node* world = w.CreateNode("BagHuntWorld");
  world->SetActive(false);
  court.bagHuntWorld = world;
  for (int i = 0; i < kHuntBags; ++i) {
    Node* bag =
        SpriteNode(w, world, "huntBag" + std::to_string(i), "huntBag", {1.4f, 1.4f}, kOrderFigures);
    // Spreads the bags along a diagonal: (-3, 2), (-1, 4), (1, 6) and (3, 8).
    bag->localPosition = {-3.0f + 2.0f * static_cast<float>(i),
                          2.0f + 2.0f * static_cast<float>(i)};
    bag->AddComponent<BagHuntBag>();
  }
  Node* shark = SpriteNode(w, world, "shark", "shark", {3.0f, 1.4f}, kOrderWorld + 1);
  shark->AddComponent<SharkScript>();
}
}  // namespace

MinigameCourt* MinigameScene::Build(World& w, ScoreHandler& score) {
  Node* node = w.CreateNode("Minigames");
  auto* court = node->AddComponent<MinigameCourt>();
  court->score = &score;
  // Lets the controller reach the minigames, as the line above lets the minigames reach the
  // controller.
  score.Nodes().minigames = court;
  court->robot = BuildRobot(w, score, *court);
  BuildTargets(w, *court);
  BuildBagHunt(w, *court);
  return court;
}
