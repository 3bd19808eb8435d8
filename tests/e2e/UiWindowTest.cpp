// The interface toolkit in the real window (SDL's offscreen driver, in this process): a sample
// screen with a panel, a button, a wrapped text and a clipped list, drawn at a phone's, a tall
// phone's and a tablet's shape; then a pop-up over it, and the window's keys and typed text
// reaching a text field. The pictures are kept in the build tree (or TT_UI_SHOTS) to be looked at.
#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ScreenshotPicture.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UiBadge.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiCounter.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiImage.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiPopup.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiScrollList.h"
#include "platform/engine/ui/UiTabs.h"
#include "platform/engine/ui/UiTextField.h"
#include "platform/engine/ui/UiToggle.h"
#include "platform/sdl/SdlWindow.h"

namespace {
// The folder is made on demand with its parents, and one that already exists is left as it is.
// create_directories throws if it can't make the folder, which fails the calling test at once.
std::filesystem::path ShotFolder() {
  const char* env = std::getenv("TT_UI_SHOTS");
  // A variable that is set but empty counts as unset, so the pictures go to the build's folder and
  // not to an empty path.
  std::filesystem::path folder = env && *env ? env : TT_SHOT_FOLDER;
  std::filesystem::create_directories(folder);
  return folder;
}

// Sums the three channel differences, from 0 for equal colours up to 765 for black against white.
// The float channels are scaled by 255 and cut to whole numbers, so 0.5 becomes 127, and the
// colour's alpha plays no part. The tests' limits of 60 are in this unit.
int Distance(Rgb a, Color b) {
  return std::abs(a.r - static_cast<int>(b.r * 255)) + std::abs(a.g - static_cast<int>(b.g * 255)) +
         std::abs(a.b - static_cast<int>(b.b * 255));
}

// One window size to run the tests at. The name goes into the picture files and, slightly changed,
// into the test names.
struct WindowShape {
  const char* name;
  int width, height;
};

// The sample screen: a top bar with a counter and a badge, a card with a title, a wrapped text,
// tabs and a clipped list of rows, a toggle, and the PLAY button in the thumb's zone.
struct Sample {
  // These point into the node tree that the constructor builds under the canvas. Sample deletes
  // none of them, so they must not be used once the world is gone.
  UiButton* play = nullptr;
  UiLabel* text = nullptr;
  UiScrollList* list = nullptr;
  UiPopup* popup = nullptr;
  UiTextField* field = nullptr;
  Node* card = nullptr;

  explicit Sample(UiCanvas& canvas) {
    UiImage* hall = UiFactory::Image(canvas.backdrop(), "Hall", "hallBackground");
    (void)hall;
    UiPanel* bar = UiFactory::Panel(canvas.safe(), "TopBar");
    RectOf(bar->node())->FillWidth(1, 130);
    UiCounter* coins = UiFactory::Counter(bar->node(), "Coins", UiStyle::kHeading, "<sprite=0> ");
    RectOf(coins->node())->Place(UiAnchor::Left, {40, 0}, {420, 100});
    coins->node()->GetComponent<UiLabel>()->align = Text::Align::Left;
    coins->SetValue(12500, false);
    UiButton* more = UiFactory::Button(bar->node(), "MoreCoins", "+", UiButtonColor::Confirm);
    more->rect()->Place(UiAnchor::Right, {-20, 6}, {110, 110});
    UiBadge* badge = UiFactory::Badge(more->node(), "New");
    badge->SetCount(3);

    card = UiFactory::Panel(canvas.safe(), "Card")->node();
    RectOf(card)->Place(UiAnchor::Center, {0, 110}, {960, 1220});
    UiLabel* title = UiFactory::Label(card, "Title", "Hall of Fame", UiStyle::kTitle,
                                      Text::Font::Display, UiStyle::kYellow);
    RectOf(title->node())->FillWidth(1, 110, -40, 40);
    title->wrap = false;
    text = UiFactory::Label(card, "About",
                            "Win matches in this hall to climb the weekly board. The best ten "
                            "players share the prize pot when the week ends.",
                            UiStyle::kBody);
    RectOf(text->node())->FillWidth(1, 170, -170, 48);
    UiTabs* tabs = UiFactory::Tabs(card, "Board", {"This week", "Last week"});
    RectOf(tabs->node())->FillWidth(1, 120, -370, 48);
    list = UiFactory::ScrollList(card, "Rows");
    RectOf(list->node())->Fill(48, 30, 48, 500);  // a row is cut by its bottom edge
    for (int i = 0; i < 30; ++i) {
      // Thirty rows of 130 units come to 3900, far more than the 1220 of the whole card, so the
      // list must clip and scroll.
      Node* row = list->AddRow("Row" + std::to_string(i), 130);
      // Row 3 alone is yellow with dark text. The clipping test expects kBlueLight on the row that
      // the list's bottom edge cuts, so a highlighted row must not lie there.
      Color tint = i == 3 ? UiStyle::kYellow : UiStyle::kBlueLight;
      UiFactory::Panel(row, "Back", UiArt::kCard, tint);
      UiLabel* name = UiFactory::Label(
          row, "Name", std::to_string(i + 1) + ".  Player " + std::to_string(100 + i * 7),
          UiStyle::kBody, Text::Font::Body, i == 3 ? UiStyle::kTextDark : Color::White());
      RectOf(name->node())->Fill(36, 10, 300, 10);
      name->align = Text::Align::Left;
      name->wrap = false;
      // Scores fall by 55 a row, from 2400 in the first to 805 in the thirtieth, so they stay
      // positive.
      UiLabel* score = UiFactory::Label(row, "Score", std::to_string(2400 - i * 55) + " <sprite=3>",
                                        UiStyle::kBody, Text::Font::Display,
                                        i == 3 ? UiStyle::kTextDark : Color::White());
      RectOf(score->node())->Place(UiAnchor::Right, {-36, 0}, {260, 100});
      score->align = Text::Align::Right;
    }
    UiToggle* sound = UiFactory::Toggle(canvas.safe(), "Sound", true);
    sound->rect()->Place(UiAnchor::BottomLeft, {20, 300}, {150, 84});
    play = UiFactory::Button(canvas.safe(), "Play", "PLAY", UiButtonColor::Confirm);
    play->rect()->Place(UiAnchor::Bottom, {0, 60}, {620, 180});
    UiButton* quit = UiFactory::Button(canvas.safe(), "Leave", "LEAVE", UiButtonColor::Danger);
    quit->rect()->Place(UiAnchor::BottomRight, {-20, 290}, {260, 120});

    // The pop-up is only built here. The tests call Open() themselves, so the first picture shows
    // the screen without it.
    popup = UiFactory::Popup(canvas, "Nickname", {880, 760}, "Your name");
    Node* body = popup->panel->Find("Body");
    UiLabel* ask =
        UiFactory::Label(body, "Ask", "Pick the name other players will see.", UiStyle::kBody);
    RectOf(ask->node())->FillWidth(1, 120);
    field = UiFactory::TextField(body, "Field", "Tap to type");
    field->rect()->Place(UiAnchor::Center, {0, 20}, {720, 130});
    UiButton* ok = UiFactory::Button(body, "Ok", "OK", UiButtonColor::Confirm);
    ok->rect()->Place(UiAnchor::Bottom, {0, 0}, {360, 150});
  }
};

// Each test gets its own window, world and canvas. The world is declared after the window, so it
// is destroyed first, and TearDown parts the two before either goes.
class UiWindowTest : public ::testing::TestWithParam<WindowShape> {
 protected:
  void SetUp() override {
    // SDL reads these variables when its video and audio start, so they must be set before the
    // window opens. The 1 replaces values already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlWindow::Options options;
    options.width = GetParam().width;
    options.height = GetParam().height;
    options.software = true;
    options.artFolder = TT_ART_FOLDER;
    // A failure here leaves SetUp at once with canvas still null. GoogleTest then skips the test
    // body but still runs TearDown.
    ASSERT_TRUE(window.Open(options));
    window.Attach(world);
    canvas = UiCanvas::Create(world);
  }
  void TearDown() override { window.Detach(world); }
  // Events are pumped before the step, so whatever Push queued reaches the world in the same
  // frame. The step is fixed: 20 frames are a third of a second of world time, however long they
  // really take.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      window.PumpEvents(world);
      world.Step(1.0f / 60.0f);
    }
  }
  // A name comes out like ui_540x960_screen.png. A failed save is recorded without stopping here;
  // the path is returned anyway, and the caller's check of ok() ends the test.
  std::filesystem::path Save(const std::string& what) {
    std::filesystem::path file =
        ShotFolder() / (std::string("ui_") + GetParam().name + "_" + what + ".png");
    EXPECT_TRUE(window.SaveScreenshot(file)) << file;
    return file;
  }
  // The picture's pixel (y down) at a canvas point.
  Rgb At(const ScreenshotPicture& picture, Vec2 canvasPoint) const {
    Vec2 p = canvas->CanvasToScreen(canvasPoint);
    int x = std::clamp(static_cast<int>(p.x), 0, picture.width() - 1);
    // Screen points count y upward and picture rows count downward, so the row is flipped: in a
    // picture 960 high, y 0 reads row 959. The clamp makes a point outside the picture read its
    // nearest edge pixel instead of going out of range.
    int y = std::clamp(picture.height() - 1 - static_cast<int>(p.y), 0, picture.height() - 1);
    return picture.At(x, y);
  }
  // Goes from the node's space to world space and then into the canvas's, so it works for a node
  // at any depth, such as a row inside the scrolled list.
  Vec2 CanvasOf(const Node* node, Vec2 local) const {
    return canvas->node()->InverseTransformPoint(node->TransformPoint(local));
  }
  // Takes the event by value, and SDL copies it into its queue, so a caller may change its own
  // event and push it again.
  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
  }
  // A left click with the mouse at a canvas point, through SDL's own events.
  void Click(Vec2 canvasPoint) {
    Vec2 p = canvas->CanvasToScreen(canvasPoint);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(p.x);
    // Mouse events count y down from the top: in a window 960 high, a point at y 300 goes out as
    // 660.
    e.button.y = window.pixelHeight() - static_cast<int>(p.y);
    Push(e);
    // The press gets a frame of its own, so the world steps with the button down before the
    // release arrives.
    Frames(1);
    e.type = SDL_MOUSEBUTTONUP;
    Push(e);
    Frames(2);
  }

  SdlWindow window;
  World world{9};
  UiCanvas* canvas = nullptr;
};

TEST_P(UiWindowTest, ASampleScreenDrawsItsPanelButtonWrappedTextAndClippedList) {
  Sample sample(*canvas);
  Frames(3);
  ScreenshotPicture shot(Save("screen").string());
  ASSERT_TRUE(shot.ok());

  // The button's face is the confirm green, with its darker edge under it.
  UiRect* face = sample.play->face;
  // A point 40 units in from the face's left end, clear of the PLAY label. It is read again later,
  // under the open pop-up.
  Vec2 faceLeft = CanvasOf(face->node(), {face->min().x + 40, 0});
  EXPECT_LT(Distance(At(shot, faceLeft), UiStyle::kGreen), 60);
  // Six units above the bottom of the whole button, where the darker edge shows below the face.
  Vec2 edge = CanvasOf(sample.play->node(), {-250, RectOf(sample.play->node())->min().y + 6});
  EXPECT_LT(Distance(At(shot, edge), UiStyle::Edge(UiButtonColor::Confirm)), 60);
  // The text wrapped into lines that fit its box.
  EXPECT_GT(sample.text->lineCount(), 1);
  EXPECT_TRUE(sample.text->fits());
  // The list's rows stop at its window: the row its bottom edge cuts is drawn above the edge,
  // and just below it lies the card's navy.
  UiRect* view = RectOf(sample.list->node());
  float bottom = CanvasOf(sample.list->node(), view->min()).y;
  const Node* cut = nullptr;
  for (const auto& row : sample.list->content()->children()) {
    // A row that is switched off isn't drawn, so it can't be the one that is cut.
    if (!row->activeSelf()) continue;
    float lo = CanvasOf(row.get(), RectOf(row.get())->min()).y;
    float hi = CanvasOf(row.get(), RectOf(row.get())->max()).y;
    // The row must reach more than 20 units past the edge on both sides. The samples below, 8
    // above and 16 under, then both fall within its full height, so navy at the lower one shows
    // that the row was clipped and didn't simply end there.
    if (lo < bottom - 20 && hi > bottom + 20) cut = row.get();
  }
  // Changing the row height, the list's box or its scroll position can put the edge too near a gap
  // between rows, and the test then stops here.
  ASSERT_NE(cut, nullptr);
  // Twenty units in from the list's left side, short of the player's name, which starts at 36.
  float x = CanvasOf(sample.list->node(), view->min()).x + 20;
  EXPECT_LT(Distance(At(shot, {x, bottom + 8}), UiStyle::kBlueLight), 60);
  EXPECT_LT(Distance(At(shot, {x, bottom - 16}), UiStyle::kNavy), 60);
  EXPECT_LT(sample.list->visibleRows(), 8);

  // A pop-up dims everything under it.
  sample.popup->Open();
  Frames(20);
  ScreenshotPicture dimmed(Save("popup").string());
  ASSERT_TRUE(dimmed.ok());
  // The same point is compared in both pictures. If its channels added up to 300 before, they must
  // now come to less than 150.
  Rgb before = At(shot, faceLeft), after = At(dimmed, faceLeft);
  EXPECT_LT(after.r + after.g + after.b, (before.r + before.g + before.b) / 2);
}

TEST_P(UiWindowTest, TheWindowsKeysAndTypedTextReachAFocusedField) {
  Sample sample(*canvas);
  sample.popup->Open();
  Frames(20);
  // An open pop-up alone must not start text input; only focus on the field does.
  EXPECT_FALSE(SDL_IsTextInputActive());
  UiRect* r = sample.field->rect();
  Click(CanvasOf(sample.field->node(), r->center()));
  ASSERT_TRUE(sample.field->focused());
  EXPECT_TRUE(SDL_IsTextInputActive());
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, "Ada", sizeof(e.text.text));
  Push(e);
  // SDL_Event is a union, so the typed text shares memory with the key data and is cleared before
  // the key is filled in.
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_BACKSPACE;
  Push(e);
  // Both events wait in the queue and are handled in order: "Ada" is typed, then the backspace
  // takes off the last letter.
  Frames(2);
  EXPECT_EQ(sample.field->text(), "Ad");
  Frames(1);
  ScreenshotPicture typed(Save("typing").string());
  // The event is still the key press from above; only its key changes. The same event is pushed
  // twice, since one Escape must do one thing: the first frees the field and leaves the pop-up
  // open.
  e.key.keysym.sym = SDLK_ESCAPE;  // lets go of the field first
  Push(e);
  Frames(2);
  EXPECT_FALSE(sample.field->focused());
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_TRUE(sample.popup->isOpen());
  Push(e);  // then closes the pop-up
  Frames(2);
  EXPECT_FALSE(sample.popup->isOpen());
}

// Large nine-slice panels at a tall phone's full size, drawn by the software renderer and by the
// accelerated one (where the display has one), after many small pictures have filled the atlas
// around theirs: inside their borders they show only their own middle, never a neighbour's.
TEST(UiWindowPanels, ALargeSlicedPanelShowsOnlyItsOwnMiddle) {
  setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") ? "x11" : "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct Case {
    const char* picture;
    Color tint;
    float sliceScale;
    Vec2 size;
    Vec2 at;
  };
  // The panels must not overlap, or a sample could read another panel's colour. The first spans y
  // 340 to 900, the second -260 to 300, the third -860 to -300 and the bottom pair -1180 to -880.
  const Case cases[] = {
      {"panelDark", Color::White(), 1.0f, {940, 560}, {0, 620}},
      {"panelLight", UiStyle::kBlueLight, 1.0f, {940, 560}, {0, 20}},
      {"panelLight", Color::White().WithAlpha(0.9f), 0.5f, {940, 560}, {0, -580}},
      {"panelDark", UiStyle::kRed, 0.6f, {400, 300}, {-260, -1030}},
      {"panelLight", UiStyle::kGreen, 1.0f, {480, 300}, {260, -1030}},
  };
  const char* icons[] = {"iconCoin",  "iconCash",   "iconTrophy",  "iconGear",   "iconPlay",
                         "iconLock",  "iconBag",    "iconStar",    "iconStore",  "iconChat",
                         "iconInfo",  "iconCheck",  "iconClose",   "iconPlus",   "iconShare",
                         "iconTimer", "iconRank",   "iconCopy",    "rarityEpic", "rarityRare",
                         "buttonRed", "buttonBlue", "buttonGreen", "badge",      "ribbon"};
  // Each pass opens a fresh window and world, so the second renderer starts with nothing left from
  // the first.
  for (bool software : {true, false}) {
    SdlWindow window;
    SdlWindow::Options options;
    options.width = 1080;
    options.height = 2340;
    options.software = software;
    options.artFolder = TT_ART_FOLDER;
    ASSERT_TRUE(window.Open(options));
    World world{3};
    window.Attach(world);
    UiCanvas* canvas = UiCanvas::Create(world);
    float x = -500;
    // The 25 icons are created ahead of the panels, 42 units apart for a width of 40, in a strip
    // above the top panel.
    for (const char* icon : icons) {
      UiImage* image = UiFactory::Image(canvas->safe(), icon, icon);
      RectOf(image->node())->Place(UiAnchor::Top, {x, -20}, {40, 40});
      x += 42;
    }
    std::vector<Node*> panels;
    for (const Case& c : cases) {
      Node* n = UiFactory::Box(canvas->safe(), c.picture);
      RectOf(n)->Place(UiAnchor::Center, c.at, c.size);
      // The sprite is set up by hand here so that each case can choose its own slice scale.
      auto* sprite = n->AddComponent<Sprite>(c.picture);
      sprite->color = c.tint;
      sprite->slice = {56, 56, 56, 56};
      sprite->sliceScale = c.sliceScale;
      n->AddComponent<UiPanel>();
      panels.push_back(n);
    }
    for (int i = 0; i < 3; ++i) {
      window.PumpEvents(world);
      world.Step(1.0f / 60.0f);
    }
    // The renderer's name keeps the pictures of two different renderers apart.
    const std::string name = std::string("ui_panels_") + window.rendererName();
    const std::filesystem::path file = ShotFolder() / (name + ".png");
    ASSERT_TRUE(window.SaveScreenshot(file));
    ScreenshotPicture shot(file.string());
    ASSERT_TRUE(shot.ok());
    for (size_t i = 0; i < panels.size(); ++i) {
      const Case& c = cases[i];
      // Points all over the middle, a border's width in from each edge.
      const float inset = 60.0f * c.sliceScale + 12.0f;
      // At scale 1 the inset is 72, more than the 56 of the slice border, so a 940 by 560 panel is
      // sampled up to 398 and 208 from its centre. At scale 0.5 the inset shrinks to 42 along with
      // the border.
      const Vec2 half = c.size * 0.5f - Vec2{inset, inset};
      // Takes fractions from -1 to 1 of the sampled half size, with 0, 0 at the panel's centre,
      // and reads the picture with the same upward-to-downward flip as the fixture's At.
      auto pixel = [&](float fx, float fy) {
        Vec2 p = canvas->CanvasToScreen(canvas->node()->InverseTransformPoint(
            panels[i]->TransformPoint({fx * half.x, fy * half.y})));
        return shot.At(std::clamp(static_cast<int>(p.x), 0, shot.width() - 1),
                       std::clamp(shot.height() - 1 - static_cast<int>(p.y), 0, shot.height() - 1));
      };
      // The panel's own centre is the reference, so the test needn't know what shade the tint
      // gives the art.
      const Rgb middle = pixel(0, 0);
      int worst = 0;
      // A grid of 25 by 13 points, 325 a panel, both ends included. Only the largest difference is
      // kept, so a single stray sample is enough to fail the panel.
      for (int gy = -6; gy <= 6; ++gy)
        for (int gx = -12; gx <= 12; ++gx) {
          Rgb p = pixel(gx / 12.0f, gy / 6.0f);
          worst = std::max(worst, std::abs(p.r - middle.r) + std::abs(p.g - middle.g) +
                                      std::abs(p.b - middle.b));
        }
      EXPECT_LT(worst, 24) << c.picture << " " << c.size.x << "x" << c.size.y << " on "
                           << window.rendererName();
    }
    // The world is detached while both objects still exist; they are destroyed at the end of the
    // pass, the world first.
    window.Detach(world);
  }
}

// Both TEST_P tests run once for each shape, which makes six runs.
INSTANTIATE_TEST_SUITE_P(Shapes, UiWindowTest,
                         ::testing::Values(WindowShape{"540x960", 540, 960},
                                           WindowShape{"1080x2340", 1080, 2340},
                                           WindowShape{"768x1024", 768, 1024}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // Test names end in 540_960, while the picture files keep 540x960.
                           std::replace(name.begin(), name.end(), 'x', '_');
                           return name;
                         });
}  // namespace
