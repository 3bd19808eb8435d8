// The canvas in reference units on the phones and tablets the game runs on: the 1080 × 1920
// reference always fits whole, anchors keep pieces on the edges, the safe margin (and a notch)
// keeps them clear of the screen's edge, and a tablet's reference column is centred.
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiWidget.h"

namespace {
struct Shape {
  const char* name;
  int width, height;
  Vec2 canvas;  // the whole canvas in units
};

class LayoutTest : public ::testing::TestWithParam<Shape> {};

TEST_P(LayoutTest, TheReferenceFitsWholeAndAnchorsHoldTheEdges) {
  const Shape& shape = GetParam();
  UiTestWorld ui(shape.width, shape.height);
  UiCanvas& canvas = *ui.canvas;
  // A top bar across the whole screen, a button pinned in each top corner of the safe area, one
  // centred at the bottom, and a card in the middle of the column.
  Node* bar = UiFactory::Panel(canvas.backdrop(), "Bar", "uiSolid")->node();
  RectOf(bar)->FillWidth(1, 200);
  Node* left = UiFactory::Box(canvas.safe(), "Left");
  RectOf(left)->Place(UiAnchor::TopLeft, {0, 0}, {160, 160});
  Node* right = UiFactory::Box(canvas.safe(), "Right");
  RectOf(right)->Place(UiAnchor::TopRight, {0, 0}, {160, 160});
  Node* play = UiFactory::Box(canvas.safe(), "Play");
  RectOf(play)->Place(UiAnchor::Bottom, {0, 100}, {600, 170});
  Node* card = UiFactory::Box(canvas.content(), "Card");
  RectOf(card)->Place(UiAnchor::Center, {}, {900, 900});
  ui.Frame();

  EXPECT_NEAR(canvas.size().x, shape.canvas.x, 0.5f);
  EXPECT_NEAR(canvas.size().y, shape.canvas.y, 0.5f);
  float halfW = canvas.size().x * 0.5f, halfH = canvas.size().y * 0.5f;
  float column = std::min(canvas.size().x, 1080.0f) * 0.5f;
  // The bar spans the whole canvas, edge to edge, at the top.
  EXPECT_NEAR(ui.CanvasMin(bar).x, -halfW, 0.5f);
  EXPECT_NEAR(ui.CanvasMax(bar).x, halfW, 0.5f);
  EXPECT_NEAR(ui.CanvasMax(bar).y, halfH, 0.5f);
  // Corner pieces keep the safe margin from the column's edges.
  EXPECT_NEAR(ui.CanvasMin(left).x, -column + 48, 0.5f);
  EXPECT_NEAR(ui.CanvasMax(left).y, halfH - 48, 0.5f);
  EXPECT_NEAR(ui.CanvasMax(right).x, column - 48, 0.5f);
  EXPECT_NEAR(ui.CanvasMin(play).y, -halfH + 48 + 100, 0.5f);
  EXPECT_NEAR(ui.CanvasCenter(play).x, 0.0f, 0.5f);
  // The card keeps its reference size, centred in the column.
  EXPECT_NEAR(ui.CanvasMax(card).x - ui.CanvasMin(card).x, 900, 0.5f);
  EXPECT_NEAR(ui.CanvasCenter(card).y, 0, 0.5f);
  // Everything lies on the screen.
  for (Node* n : {left, right, play, card}) {
    Vec2 lo = canvas.CanvasToScreen(ui.CanvasMin(n)), hi = canvas.CanvasToScreen(ui.CanvasMax(n));
    EXPECT_GE(lo.x, -0.5f) << n->name();
    EXPECT_GE(lo.y, -0.5f) << n->name();
    EXPECT_LE(hi.x, shape.width + 0.5f) << n->name();
    EXPECT_LE(hi.y, shape.height + 0.5f) << n->name();
  }
  // Screen and canvas agree both ways.
  Vec2 p = canvas.ScreenToCanvas(canvas.CanvasToScreen({123, -456}));
  EXPECT_NEAR(p.x, 123, 0.01f);
  EXPECT_NEAR(p.y, -456, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(Shape{"phone_9_16", 1080, 1920, {1080, 1920}},
                                           Shape{"phone_9_21", 1080, 2520, {1080, 2520}},
                                           Shape{"small_9_21", 540, 1260, {1080, 2520}},
                                           Shape{"tablet_3_4", 1536, 2048, {1440, 1920}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, ANotchPushesTheSafeAreaFurtherInThanTheMargin) {
  UiTestWorld ui(1080, 2340);
  ui.world.screen().safeArea = {0, 0, 1080, 2340 - 130};  // 130 pixels under the notch
  Node* top = UiFactory::Box(ui.canvas->safe(), "Top");
  RectOf(top)->Place(UiAnchor::Top, {0, 0}, {200, 120});
  Node* bottom = UiFactory::Box(ui.canvas->safe(), "Bottom");
  RectOf(bottom)->Place(UiAnchor::Bottom, {0, 0}, {200, 120});
  ui.Frame();
  float halfH = ui.canvas->size().y * 0.5f;  // one unit a pixel on this screen
  EXPECT_NEAR(ui.CanvasMax(top).y, halfH - 130, 0.5f);
  EXPECT_NEAR(ui.CanvasMin(bottom).y, -halfH + 48, 0.5f);
}

TEST(Layout, StretchedPiecesFollowTheirParentAndTouchTargetsGrowToTheSmallest) {
  UiTestWorld ui;
  Node* panel = UiFactory::Box(ui.canvas->content(), "Panel");
  RectOf(panel)->Place(UiAnchor::Center, {0, 0}, {800, 600});
  Node* inner = UiFactory::Box(panel, "Inner");
  RectOf(inner)->Fill(40, 50, 60, 70);
  Node* dot = UiFactory::Box(panel, "Dot");
  RectOf(dot)->Place(UiAnchor::BottomRight, {-20, 20}, {40, 40});
  auto* widget = dot->AddComponent<UiWidget>();
  ui.Frame();
  EXPECT_EQ(RectOf(inner)->laidOutSize(), (Vec2{700, 480}));
  EXPECT_NEAR(ui.CanvasMin(inner).x, -400 + 40, 0.01f);
  EXPECT_NEAR(ui.CanvasMax(inner).y, 300 - 70, 0.01f);
  // The 40-unit dot takes touches over the smallest target, 120 units, around its centre.
  Vec2 middle = ui.CanvasCenter(dot);
  EXPECT_EQ(ui.canvas->WidgetAt(middle + Vec2{55, -55}), widget);
  EXPECT_EQ(ui.canvas->WidgetAt(middle + Vec2{65, 0}), nullptr);
}
}  // namespace
