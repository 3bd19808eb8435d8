/*
 * Builds the node tree of a match and stores pointers to its parts where the behaviours look for
 * them: in the CourtNodes of the ScoreHandler, the FigureNodes of each Movement and the fields of
 * the BallScript. Build creates the controller first, since the other steps need it, then the
 * table, the ball, both figures and the overlay, and last hands the court to the special moves and
 * the minigames. Parts that are shown only at certain moments are created here too and switched
 * off, so later code only has to activate them.
 */
#include "match/MatchScene.h"

#include <string>

#include "game/CourtPorts.h"
#include "match/BallScript.h"
#include "match/MinigameScene.h"
#include "match/Movement.h"
#include "match/ScoreHandler.h"
#include "match/SpecialsScene.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Line.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"

namespace {
// Draw orders on the court, back to front.
constexpr int kOrderTable = 0;
// The gaps between layers leave room for small offsets. The table's flashes and net take 1 and 2,
// below the marks at 5, and a figure's parts take 20 to 24, below the ball at 30. An offset that
// reaches the next layer's number would mix the two layers.
constexpr int kOrderMarks = 5;
constexpr int kOrderShadows = 10;
constexpr int kOrderFigures = 20;
constexpr int kOrderBall = 30;
constexpr int kOrderTexts = 40;

Sprite* AddSprite(Node* n, const char* picture, Vec2 size, int order) {
  return n->AddComponent<Sprite>(picture, size, order);
}

Node* SpriteNode(World& w, Node* parent, const char* name, const char* picture, Vec2 size,
                 int order) {
  Node* n = w.CreateNode(name, parent);
  AddSprite(n, picture, size, order);
  return n;
}

// The text starts empty and is filled by whoever drives it. The node itself is handed back through
// out only when the caller needs it, for example to add an Animator beside the text.
Text* TextNode(World& w, Node* parent, const char* name, Vec2 at, float size,
               Node** out = nullptr) {
  Node* n = w.CreateNode(name, parent);
  n->localPosition = at;
  Text* t = n->AddComponent<Text>("", size);
  t->order = kOrderTexts;
  if (out) *out = n;
  return t;
}

// Builds one figure with its Movement on the root node. The body hangs under the flip node, while
// the ring, markers and effects hang directly under the root, so scaling or mirroring flip changes
// the body and leaves those as they are.
Movement* BuildFigure(World& w, ScoreHandler* s, const char* name, bool local) {
  Node* root = w.CreateNode(name);
  // The two figures start mirrored about the table's centre at y 0, the local one at the near end,
  // y -9, and the opponent at y 9.
  root->localPosition = {0.0f, local ? -9.0f : 9.0f};
  Movement* m = root->AddComponent<Movement>();
  // This is a reference into the Movement, so each assignment below fills the figure's own record.
  FigureNodes& body = m->Nodes();
  m->scoreHandler = s;
  m->myCharacter = local;
  body.figureAnimator = root->AddComponent<Animator>();
  Node* flip = w.CreateNode("flip", root);
  flip->localScale = {1.1f, 1.1f};
  body.flip = flip;
  body.shadow = SpriteNode(w, flip, "shadow", "figureShadow", {1.6f, 1.6f}, kOrderShadows);
  body.legs = SpriteNode(w, flip, "legs", "figureShoe", {1.2f, 1.2f}, kOrderFigures);
  body.legsAnimator = body.legs->AddComponent<Animator>();
  SpriteNode(w, flip, "pants", "figurePants0", {1.3f, 0.9f}, kOrderFigures);
  body.torso = SpriteNode(w, flip, "torso", "figureShirt0", {1.5f, 1.0f}, kOrderFigures + 1);
  body.torsoAnimator = body.torso->AddComponent<Animator>();
  // The glove and racket hang under hands, and hands under the torso, so they follow the torso's
  // movement as well as their own animator's. The legs are a sibling of the torso and move
  // independently of it.
  Node* hands = w.CreateNode("hands", body.torso);
  body.handsAnimator = hands->AddComponent<Animator>();
  SpriteNode(w, hands, "glove", "figureGlove", {0.4f, 0.4f}, kOrderFigures + 2);
  body.racket = SpriteNode(w, hands, "racket", "racket", {0.7f, 0.9f}, kOrderFigures + 3);
  body.racket->localPosition = {0.75f, 0.3f};
  body.head = SpriteNode(w, flip, "head", "figureHead", {0.9f, 0.9f}, kOrderFigures + 4);
  body.rangeRing = SpriteNode(w, root, "rangeRing", "rangeRing", {5.0f, 5.0f}, kOrderMarks);
  body.rangeRingSprite = body.rangeRing->GetComponent<Sprite>();
  body.playerLaggingHolder =
      SpriteNode(w, root, "lagMarker", "lagMarker", {0.6f, 0.6f}, kOrderTexts);
  body.playerLaggingHolder2 =
      SpriteNode(w, root, "lagMarker2", "lagMarker2", {0.6f, 0.6f}, kOrderTexts);
  body.trophy = SpriteNode(w, root, "trophy", "trophy", {1.2f, 1.2f}, kOrderTexts);
  body.winEffect = SpriteNode(w, root, "winEffect", "spotlight", {4.0f, 4.0f}, kOrderMarks);
  body.blockEffect = SpriteNode(w, root, "blockEffect", "blockEffect", {2.0f, 2.0f}, kOrderBall);
  body.stunEffect = SpriteNode(w, root, "stunEffect", "stunStars", {1.2f, 1.2f}, kOrderBall);
  // These six are shown only at certain moments, so they start inactive; the range ring is not
  // among them.
  for (Node* n : {body.playerLaggingHolder, body.playerLaggingHolder2, body.trophy, body.winEffect,
                  body.blockEffect, body.stunEffect})
    n->SetActive(false);
  // The move marker and gesture line exist only for the local figure. They are not assigned for
  // the opponent, so code using them must first know that the figure is the local one.
  if (local) {
    // The marker is not a child of the figure, so it stays at its own place on the court while the
    // figure runs. It starts at y -7.5, which is 1.5 nearer the net than the figure at -9.
    body.moveMarker = SpriteNode(w, nullptr, "moveMarker", "moveMarker", {0.8f, 0.8f}, kOrderMarks);
    body.moveMarker->localPosition = {0.0f, -7.5f};
    body.moveMarkerAnimator = body.moveMarker->AddComponent<Animator>();
    Node* line = w.CreateNode("gestureLine");
    body.gestureLine = line->AddComponent<Line>();
    // With world space on, the line's points are court positions and do not shift with the line's
    // node.
    body.gestureLine->worldSpace = true;
    body.gestureLine->startWidth = 0.25f;
    body.gestureLine->endWidth = 0.1f;
    body.gestureLine->texture = "gestureLine";
    body.gestureLine->order = kOrderTexts;
    // Only the Line component is switched off here; its node stays active, so enabling the
    // component is enough to show it.
    body.gestureLine->SetEnabled(false);
  }
  return m;
}

// Builds the ball as a chain of nested nodes, so that flight, bend and drawn offset each sit on
// their own node and add up. Moving an outer node carries all the inner ones along, which is why
// the order of nesting matters.
void BuildBall(World& w, ScoreHandler* s) {
  CourtNodes& nodes = s->Nodes();
  // The carrier, the bend node under it, and the drawn ball under that.
  Node* holder = w.CreateNode("ballHolder");
  BallScript* ball = holder->AddComponent<BallScript>();
  ball->scoreHandler = s;
  nodes.ballScript = ball;
  nodes.ballHolder = holder;
  nodes.curveSimulatedTransform = w.CreateNode("curveSimulatedTransform", holder);
  nodes.graphicsSimulatedTransform =
      w.CreateNode("graphicsSimulatedTransform", nodes.curveSimulatedTransform);
  Node* graphics = nodes.graphicsSimulatedTransform;
  nodes.ballGraphicsHolder = w.CreateNode("ballGraphicsHolder", graphics);
  ball->ballSprite = AddSprite(nodes.ballGraphicsHolder, "ball", {0.45f, 0.45f}, kOrderBall);
  ball->ballAnimator = nodes.ballGraphicsHolder->AddComponent<Animator>();
  ball->spinHolder = w.CreateNode("spin", nodes.ballGraphicsHolder);
  ball->spinSprite = AddSprite(ball->spinHolder, "ballSpin", {0.45f, 0.45f}, kOrderBall + 1);
  // The ring and both shadows hang beside ballGraphicsHolder, not under it, so animating the drawn
  // ball does not move or scale them.
  ball->ballRangeRing =
      SpriteNode(w, graphics, "ballRangeRing", "rangeRing", {1.2f, 1.2f}, kOrderMarks);
  ball->groundShadow =
      SpriteNode(w, graphics, "groundShadow", "ballShadow", {0.45f, 0.45f}, kOrderShadows);
  ball->tableShadow =
      SpriteNode(w, graphics, "tableShadow", "ballShadowTable", {0.45f, 0.45f}, kOrderShadows + 1);
  Node* trail = w.CreateNode("ballTrail", graphics);
  ball->trail = trail->AddComponent<Trail>();
  // The width comes from the BallScript's own trailWidth, so the trail starts out matching the
  // value the script holds.
  ball->trail->startWidth = ball->trailWidth;
  ball->trail->order = kOrderBall - 1;
  ball->effectsHolder = w.CreateNode("effects", graphics);
  ball->shurikenEffect =
      SpriteNode(w, ball->effectsHolder, "shuriken", "shuriken", {0.8f, 0.8f}, kOrderBall + 2);
  ball->shurikenSprite = ball->shurikenEffect->GetComponent<Sprite>();
  // The eagle, and further down the launch flash and bounce mark, have no ball node as parent.
  // They neither follow the ball nor vanish when its holder is switched off.
  ball->eagleEffect = SpriteNode(w, nullptr, "eagleEffect", "eagle", {2.0f, 2.0f}, kOrderBall + 2);
  ball->decoysHolder = w.CreateNode("decoys", graphics);
  // The pointers are taken by reference, so the lambda writes straight into the BallScript's decoy
  // fields. Each decoy uses the real ball's pictures, sizes and draw orders, so it looks the same
  // on the court; a change to the real ball's look must be repeated here.
  auto decoy = [&](const char* name, Node*& node, Sprite*& sprite, Node*& spin,
                   Sprite*& spinSprite) {
    node = w.CreateNode(name, ball->decoysHolder);
    sprite = AddSprite(node, "ball", {0.45f, 0.45f}, kOrderBall);
    spin = w.CreateNode("spin", node);
    spinSprite = AddSprite(spin, "ballSpin", {0.45f, 0.45f}, kOrderBall + 1);
  };
  decoy("decoy1", ball->decoy1, ball->decoy1Sprite, ball->decoy1Spin, ball->decoy1SpinSprite);
  decoy("decoy2", ball->decoy2, ball->decoy2Sprite, ball->decoy2Spin, ball->decoy2SpinSprite);
  for (Node* n : {ball->shurikenEffect, ball->eagleEffect, ball->decoy1, ball->decoy2})
    n->SetActive(false);
  ball->launchFlash =
      SpriteNode(w, nullptr, "launchFlash", "launchFlash", {1.5f, 1.5f}, kOrderBall + 3);
  ball->launchFlashAnimator = ball->launchFlash->AddComponent<Animator>();
  ball->bounceMark = SpriteNode(w, nullptr, "bounceMark", "bounceMark", {0.6f, 0.6f}, kOrderMarks);
  ball->bounceMarkAnimator = ball->bounceMark->AddComponent<Animator>();
  nodes.ghostBallHolder = w.CreateNode("ghostBallHolder");
  // Off the court until a serve is placed.
  holder->SetActive(false);
}

// Builds the interface over the court. Positions and sizes are in the interface root's units, not
// court units: the resume panel is 1080 wide where the table is 5.4.
void BuildOverlay(World& w, ScoreHandler* s) {
  CourtNodes& nodes = s->Nodes();
  Node* ui = &w.uiRoot();
  Node* overlay = w.CreateNode("ingameUi", ui);
  // Each TextNode call below overwrites n, so the Animator for a text must be added before the
  // next text is created, or it would land on the wrong node.
  Node* n = nullptr;
  nodes.yourScoreText = TextNode(w, overlay, "yourScore", {-120, 860}, 90, &n);
  nodes.yourScoreAnimator = n->AddComponent<Animator>();
  nodes.opponentScoreText = TextNode(w, overlay, "opponentScore", {120, 860}, 90, &n);
  nodes.opponentScoreAnimator = n->AddComponent<Animator>();
  nodes.pointText = TextNode(w, overlay, "pointText", {0, 200}, 70, &n);
  nodes.pointTextAnimator = n->AddComponent<Animator>();
  nodes.announcementText = TextNode(w, overlay, "announcement", {0, 320}, 80, &n);
  nodes.announcementAnimator = n->AddComponent<Animator>();
  nodes.guideText = TextNode(w, overlay, "guide", {0, -420}, 50, &n);
  nodes.guideAnimator = n->AddComponent<Animator>();
  // The serving indicator: an arrow at the server's end and three hints for a local serve.
  nodes.servingIndicator = w.CreateNode("servingIndicator", overlay);
  nodes.servingIndicatorArrow =
      SpriteNode(w, nodes.servingIndicator, "arrow", "arrow", {120, 120}, kOrderTexts);
  for (int i = 0; i < 3; ++i) {
    Node* hint = SpriteNode(w, nodes.servingIndicator, ("hint" + std::to_string(i)).c_str(),
                            "swipeHint", {90, 90}, kOrderTexts);
    // The hints stand in a row: i of 0, 1 and 2 gives x of -140, 0 and 140. They are stored in
    // that order, so index 0 is the left one.
    hint->localPosition = {static_cast<float>(i - 1) * 140.0f, -640.0f};
    nodes.servingIndicatorHints.push_back(hint);
  }
  nodes.servingIndicator->SetActive(false);
  // The silent-opponent panel.
  nodes.forfeitPanel = SpriteNode(w, overlay, "forfeitPanel", "panel", {900, 260}, kOrderTexts - 1);
  nodes.forfeitTitleText = TextNode(w, nodes.forfeitPanel, "title", {0, 40}, 50);
  nodes.forfeitTimerText = TextNode(w, nodes.forfeitPanel, "timer", {0, -50}, 60);
  nodes.forfeitPanel->SetActive(false);
  // This panel hangs under the interface root and not under the overlay, so hiding the overlay
  // leaves it alone. At order 45 it covers the overlay's parts, which reach 41 at most.
  nodes.resumeScreen = SpriteNode(w, ui, "resumeScreen", "panel", {1080, 1920}, kOrderTexts + 5);
  nodes.resumeScreen->SetActive(false);
  nodes.specialBarUI = w.CreateNode("specialBarUI", overlay);
  nodes.specialBarUI->localPosition = {0, -860};
  nodes.specialBarAnimator = nodes.specialBarUI->AddComponent<Animator>();
  SpriteNode(w, nodes.specialBarUI, "bottom", "specialBarBottom", {700, 60}, kOrderTexts);
  nodes.specialBarFill =
      SpriteNode(w, nodes.specialBarUI, "fill", "specialBarFill", {700, 60}, kOrderTexts + 1);
  // A horizontal scale of 0 makes the bar start empty.
  nodes.specialBarFill->localScale.x = 0;
  nodes.specialBarUI->SetActive(false);
  nodes.quickMessageSymbol =
      SpriteNode(w, overlay, "quickMessage", "chatBubble", {110, 110}, kOrderTexts);
  nodes.quickMessageSymbol->localPosition = {420, 860};
  // Both pots use the same picture and the same place, so only one should be active at a time.
  nodes.winnersPot = SpriteNode(w, overlay, "winnersPot", "pot", {200, 120}, kOrderTexts);
  nodes.winnersPot->localPosition = {0, 760};
  nodes.tournamentPot = SpriteNode(w, overlay, "tournamentPot", "pot", {200, 120}, kOrderTexts);
  nodes.tournamentPot->localPosition = {0, 760};
  nodes.winnersPot->SetActive(false);
  nodes.tournamentPot->SetActive(false);
}
}  // namespace

MatchScene::Parts MatchScene::Build(World& w, const CourtPorts& ports) {
  Parts parts;
  // The match controller comes first so that its frame runs before the figures'.
  Node* controller = w.CreateNode("ScoreHandler");
  ScoreHandler* s = controller->AddComponent<ScoreHandler>(ports);
  // Set before the other parts are built, so anything created from here on can already find the
  // running controller.
  ScoreHandler::instance = s;
  parts.score = s;
  CourtNodes& nodes = s->Nodes();

  // Camera, hall lights and the table with its two half flashes.
  nodes.cameraFollower = w.CreateNode("cameraFollower");
  nodes.cameraAnimator = nodes.cameraFollower->AddComponent<Animator>();
  Node* hall = w.CreateNode("hallLights");
  nodes.hallLights = hall->AddComponent<Animator>();
  nodes.table = SpriteNode(w, nullptr, "table", "table", {5.4f, 7.4f}, kOrderTable);
  nodes.tableAnimator = nodes.table->AddComponent<Animator>();
  // Each flash covers half the 7.4 table: it is 3.7 high and centred 1.85 from the middle, so
  // yours spans y -3.7 to 0 and the opponent's 0 to 3.7.
  Node* flashYou =
      SpriteNode(w, nodes.table, "flashYou", "tableHalfFlash", {5.4f, 3.7f}, kOrderTable + 1);
  flashYou->localPosition = {0, -1.85f};
  nodes.tableFlashYou = flashYou->AddComponent<Animator>();
  Node* flashOpponent =
      SpriteNode(w, nodes.table, "flashOpponent", "tableHalfFlash", {5.4f, 3.7f}, kOrderTable + 1);
  flashOpponent->localPosition = {0, 1.85f};
  nodes.tableFlashOpponent = flashOpponent->AddComponent<Animator>();
  SpriteNode(w, nodes.table, "net", "net", {6.0f, 0.2f}, kOrderTable + 2);

  BuildBall(w, s);
  nodes.outOfViewArrow =
      SpriteNode(w, nullptr, "outOfViewArrow", "arrow", {0.8f, 0.8f}, kOrderTexts);
  nodes.outOfViewArrowAnimator = nodes.outOfViewArrow->AddComponent<Animator>();
  nodes.outOfViewArrow->SetActive(false);
  nodes.hitFeedback = w.CreateNode("hitFeedback");
  nodes.hitFeedback->localScale = {0.1f, 0.1f};  // text sizes are in tenths of a court unit
  // At the node's scale of 0.1, size 7 comes out as 0.7 of a court unit.
  nodes.hitFeedbackText = nodes.hitFeedback->AddComponent<Text>("", 7.0f);
  nodes.hitFeedbackText->order = kOrderTexts;
  nodes.hitFeedbackAnimator = nodes.hitFeedback->AddComponent<Animator>();

  parts.you = BuildFigure(w, s, "yourPlayer", true);
  parts.opponent = BuildFigure(w, s, "enemyPlayer", false);
  nodes.yourMovementScript = parts.you;
  nodes.opponentMovementScript = parts.opponent;

  BuildOverlay(w, s);
  // Must follow BuildFigure, because the special moves are given both figures as well as the
  // controller.
  SpecialsScene::Build(w, s, parts.you, parts.opponent);
  MinigameScene::Build(w, *s);
  return parts;
}
