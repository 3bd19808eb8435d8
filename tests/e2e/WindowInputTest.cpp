// The window backend in this process on SDL's offscreen driver: mouse and touch events become
// the game's touches (screen pixels, origin bottom-left), focus and quit reach the app, pictures
// are drawn in their order and tint, and drawing never changes the scene.
#include <SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "app/SceneBuilder.h"
#include "platform/engine/Node.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/World.h"
#include "platform/sdl/ArtLibrary.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TextPainter.h"

namespace {
class WindowInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlWindow::Options options;
    options.software = true;
    options.artFolder = TT_ART_FOLDER;
    ASSERT_TRUE(window.Open(options));
    window.Attach(world);
  }
  void TearDown() override { window.Detach(world); }
  void Push(SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
  }
  void Frame() {
    window.PumpEvents(world);
    world.Step(1.0f / 60.0f);
  }
  // The colour at a pixel of the frame drawn last (y down).
  uint32_t PixelAt(int x, int y) {
    // One file a test: ctest runs the tests of this program side by side.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::path file = std::filesystem::path(TT_SHOT_FOLDER) / ("pixel-" + test + ".png");
    EXPECT_TRUE(window.SaveScreenshot(file));
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    uint32_t p = *reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                              y * cairo_image_surface_get_stride(s) + x * 4);
    cairo_surface_destroy(s);
    return p & 0xffffff;
  }

  SdlWindow window;
  World world{5};
};

TEST_F(WindowInputTest, MouseAndTouchBecomeTouchesWithYUp) {
  int h = window.pixelHeight();
  ASSERT_EQ(world.screen().height, h);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 200;
  Push(e);
  Frame();
  ASSERT_EQ(world.input().touchCount(), 1);
  EXPECT_EQ(world.input().GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(world.input().GetTouch(0).position, (Vec2{100.0f, h - 200.0f}));

  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 150;
  e.motion.y = 260;
  Push(e);
  Frame();
  EXPECT_EQ(world.input().GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(world.input().GetTouch(0).deltaPosition, (Vec2{50.0f, -60.0f}));

  e = {};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 150;
  e.button.y = 260;
  Push(e);
  Frame();
  EXPECT_EQ(world.input().GetTouch(0).phase, TouchPhase::Ended);
  // Moving the mouse with no button held is no touch.
  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 10;
  e.motion.y = 10;
  Push(e);
  Frame();
  EXPECT_EQ(world.input().touchCount(), 0);

  // A finger at the screen's centre column, a quarter down, is a court point on the own half.
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 77;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.75f;
  Push(e);
  Frame();
  ASSERT_EQ(world.input().touchCount(), 1);
  Vec2 pixel = world.input().GetTouch(0).position;
  EXPECT_NEAR(pixel.x, window.pixelWidth() * 0.5f, 0.5f);
  EXPECT_NEAR(pixel.y, h * 0.25f, 0.5f);
  Vec2 court = world.ScreenToCourt(pixel);
  EXPECT_NEAR(court.x, 0.0f, 1e-3);
  EXPECT_NEAR(court.y, -7.0f, 1e-3);
  EXPECT_GE(world.input().GetTouch(0).fingerId, 1) << "fingers never share the mouse's id";
}

TEST_F(WindowInputTest, FocusAndQuitReachTheApp) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(e);
  Frame();
  EXPECT_FALSE(world.app().focused);
  e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  Push(e);
  Frame();
  EXPECT_TRUE(world.app().focused);
  EXPECT_FALSE(world.app().quitRequested());
  e = {};
  e.type = SDL_QUIT;
  Push(e);
  Frame();
  EXPECT_TRUE(world.app().quitRequested());
}

TEST_F(WindowInputTest, LaterOrderDrawsOnTopInItsTint) {
  Node* a = world.CreateNode("A");
  auto* red = a->AddComponent<Sprite>("tableHalfFlash", Vec2{4, 4}, 2);
  red->color = Color::FromBytes(255, 0, 0);
  Node* b = world.CreateNode("B");
  auto* blue = b->AddComponent<Sprite>("tableHalfFlash", Vec2{4, 4}, 1);
  blue->color = Color::FromBytes(0, 0, 255);
  int cx = window.pixelWidth() / 2, cy = window.pixelHeight() / 2;
  Frame();
  EXPECT_EQ(PixelAt(cx, cy), 0xff0000u);
  red->order = 0;
  Frame();
  EXPECT_EQ(PixelAt(cx, cy), 0x0000ffu);
  blue->color.a = 0.0f;  // invisible: the red one shows through
  Frame();
  EXPECT_EQ(PixelAt(cx, cy), 0xff0000u);
}

// The renderer leaves out what a later opaque picture covers and the clear under a full-screen
// one; the frame must look as if everything were drawn.
TEST_F(WindowInputTest, OpaquePicturesHideOnlyWhatLiesUnderThem) {
  auto place = [&](const char* picture, Vec2 at, Vec2 size, int order, Color tint) {
    Node* n = world.CreateNode(picture);
    n->localPosition = at;
    auto* s = n->AddComponent<Sprite>(picture, size, order);
    s->color = tint;
    return n;
  };
  // The court picture is opaque: a green one fills the screen, a red one lies in the middle.
  Node* floor = place("court", {}, {40, 40}, 0, Color::FromBytes(0, 255, 0));
  place("court", {}, {4, 4}, 2, Color::FromBytes(255, 0, 0));
  // Between them, a half-clear blue band across the red one and onto the green; after them, a
  // blue square in the centre.
  place("tableHalfFlash", {}, {7, 2}, 1, Color::FromBytes(0, 0, 255).WithAlpha(0.5f));
  place("tableHalfFlash", {}, {1, 1}, 3, Color::FromBytes(0, 0, 255));
  int w = window.pixelWidth(), h = window.pixelHeight();
  float unit = h / 28.0f;
  auto at = [&](float x, float y) {
    return PixelAt(static_cast<int>(w / 2 + x * unit), static_cast<int>(h / 2 - y * unit));
  };
  // Which of red, green and blue a pixel has.
  using Lit = std::array<bool, 3>;
  auto channels = [](uint32_t p) { return Lit{p >> 16 > 0, (p >> 8 & 255) > 0, (p & 255) > 0}; };
  Frame();
  EXPECT_EQ(at(0, 0), 0x0000ffu);
  EXPECT_EQ(channels(at(1.0f, 0.5f)), (Lit{true, false, false})) << "the band is hidden";
  EXPECT_EQ(channels(at(3.0f, 0.5f)), (Lit{false, true, true})) << "the band over the green";
  EXPECT_EQ(channels(at(3.0f, 3.0f)), (Lit{false, true, false}));
  EXPECT_EQ(channels(PixelAt(1, 1)), (Lit{false, true, false}));
  EXPECT_EQ(channels(PixelAt(w - 2, h - 2)), (Lit{false, true, false}));

  // Once the green one leaves the top of the screen uncovered, the clear shows there again, and
  // turned a little it hides nothing it should not.
  floor->localPosition = {0, -16};
  floor->localRotation = 10;
  window.renderer().clearColor = Color::FromBytes(24, 30, 52);
  Frame();
  EXPECT_EQ(PixelAt(w / 2, 1), 0x181e34u);
  EXPECT_EQ(at(0, 0), 0x0000ffu);
  EXPECT_EQ(channels(at(1.0f, 0.5f)), (Lit{true, false, false}));
  EXPECT_EQ(channels(at(3.0f, 0.5f)), (Lit{false, true, true}));
}

TEST_F(WindowInputTest, LargeOpaquePicturesComeAtTheirExactSizeAFewTimes) {
  ArtLibrary& art = window.art();
  struct Seen {
    int w = 0, h = 0;
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
  };
  auto look = [](const ArtLibrary::Picture& p) {
    Seen s;
    SDL_QueryTexture(p.texture, nullptr, nullptr, &s.w, &s.h);
    SDL_GetTextureScaleMode(p.texture, &s.mode);
    return s;
  };
  ArtLibrary::Picture court = art.Get("court", 400.4f, 700.6f, true);
  Seen exact = look(court);
  EXPECT_EQ(exact.w, 400);
  EXPECT_EQ(exact.h, 701);
  EXPECT_EQ(exact.mode, SDL_ScaleModeNearest);
  EXPECT_EQ(art.Get("court", 400.4f, 700.6f, true).texture, court.texture) << "kept";
  // Drawn turned, or small, a picture keeps to the size steps and is filtered.
  Seen stepped = look(art.Get("court", 400.4f, 700.6f, false));
  EXPECT_EQ(stepped.w, ArtLibrary::SizeStep(400.4f));
  EXPECT_EQ(stepped.mode, SDL_ScaleModeLinear);
  EXPECT_EQ(look(art.Get("court", 100.0f, 200.0f, true)).mode, SDL_ScaleModeLinear);
  // A see-through picture too: its fine detail looks better filtered down.
  Seen table = look(art.Get("table", 370.3f, 507.4f, true));
  EXPECT_EQ(table.h, ArtLibrary::SizeStep(507.4f));
  EXPECT_EQ(table.mode, SDL_ScaleModeLinear);
  // A picture seen at ever new sizes (growing in) stops being rasterised exactly.
  for (float grow : {1.0f, 2.0f, 3.0f})
    EXPECT_EQ(look(art.Get("court", 400 + grow, 701, true)).mode, SDL_ScaleModeNearest);
  EXPECT_EQ(look(art.Get("court", 404, 701, true)).mode, SDL_ScaleModeLinear);
}

// A plain backdrop costs a small block of the atlas at any size, and a picture wholly under it is
// not rasterised at all until it shows.
TEST_F(WindowInputTest, PlainPicturesAreSmallAndHiddenOnesAreNotRasterised) {
  ArtLibrary& art = window.art();
  ArtLibrary::Picture big = art.Get("uiSolid", 1000.0f, 1900.0f, true);
  ArtLibrary::Picture small = art.Get("uiSolid", 20.0f, 20.0f);
  ASSERT_TRUE(big);
  EXPECT_EQ(small.texture, big.texture);
  EXPECT_EQ(small.u1, big.u1);
  EXPECT_TRUE(big.opaque);
  EXPECT_LE(art.heldBytes(), size_t{2048} * 2048 * 4) << "one atlas page, nothing of its own";

  Node* court = world.CreateNode("Court");
  court->AddComponent<Sprite>("court", Vec2{40, 40}, 0);
  Node* back = world.CreateNode("Back");
  auto* solid = back->AddComponent<Sprite>("uiSolid", Vec2{40, 40}, 1);
  solid->color = Color::FromBytes(0, 255, 0);
  int before = art.rasterisedCount();
  Frame();
  EXPECT_EQ(art.rasterisedCount(), before) << "the court lies wholly under the backdrop";
  EXPECT_EQ(PixelAt(window.pixelWidth() / 2, window.pixelHeight() / 2), 0x00ff00u);
  back->localPosition = {0, -30};
  Frame();
  EXPECT_GT(art.rasterisedCount(), before);
  EXPECT_NE(PixelAt(window.pixelWidth() / 2, 1), 0x00ff00u) << "the court shows above it";
  EXPECT_EQ(PixelAt(window.pixelWidth() / 2, window.pixelHeight() - 2), 0x00ff00u);
}

TEST_F(WindowInputTest, DrawingLeavesTheSceneAsItWas) {
  SceneBuilder::Court scene = SceneBuilder::BuildCourt(world);
  auto* sparks = scene.ballGraphicsHolder->AddComponent<Particles>("hitSparks");
  sparks->Emit(20);
  sparks->Play();
  struct Snapshot {
    Vec2 position;
    float rotation;
    Vec2 scale;
    bool active;
  };
  std::vector<Snapshot> before;
  std::function<void(const Node&, std::vector<Snapshot>&)> walk = [&](const Node& n,
                                                                      std::vector<Snapshot>& out) {
    out.push_back({n.localPosition, n.localRotation, n.localScale, n.activeSelf()});
    for (const auto& c : n.children()) walk(*c, out);
  };
  walk(world.root(), before);
  walk(world.uiRoot(), before);
  for (int i = 0; i < 5; ++i) Frame();
  std::vector<Snapshot> after;
  walk(world.root(), after);
  walk(world.uiRoot(), after);
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i].position, after[i].position) << i;
    EXPECT_EQ(before[i].rotation, after[i].rotation) << i;
    EXPECT_EQ(before[i].scale, after[i].scale) << i;
    EXPECT_EQ(before[i].active, after[i].active) << i;
  }
  EXPECT_EQ(sparks->pendingBurst, 20);
  EXPECT_EQ(sparks->totalEmitted, 20);
  EXPECT_TRUE(sparks->emitting);
  EXPECT_GT(window.renderer().lastFrame().particles, 0) << "the burst and the stream are drawn";
}
}  // namespace

namespace {
TEST(TextRuns, InlineSymbolsSplitTheTextAndOtherTagsVanish) {
  auto runs = TextPainter::SplitRuns("Win <sprite=0> 250 and <sprite=\"3\"> 12<b>!</b>", true);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "Win ");
  EXPECT_EQ(runs[1].symbol, "symbolCoin");
  EXPECT_EQ(runs[2].text, " 250 and ");
  EXPECT_EQ(runs[3].symbol, "symbolTrophy");
  EXPECT_EQ(runs[4].text, " 12!");
  // Unknown symbols and broken tags: nothing is drawn for the tag, the text stays.
  auto odd = TextPainter::SplitRuns("<sprite=9>a<sprite=x>b<sprite=12345>c <3", true);
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_EQ(odd[0].text, "abc <3");
  // Rich text off: exactly as written.
  auto plain = TextPainter::SplitRuns("<sprite=1> 5", false);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].text, "<sprite=1> 5");
  EXPECT_EQ(TextPainter::SymbolPicture(1), "symbolCash");
  EXPECT_EQ(TextPainter::SymbolPicture(2), "symbolInfinity");
}
}  // namespace

TEST_F(WindowInputTest, ResizingFollowsWithScreenAndCourtWidth) {
  window.Resize(600, 800);
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  Push(e);
  Frame();
  EXPECT_EQ(world.screen().width, 600);
  EXPECT_EQ(world.screen().height, 800);
  EXPECT_EQ(world.screen().width, window.pixelWidth());
  EXPECT_EQ(world.screen().height, window.pixelHeight());
  EXPECT_NEAR(world.camera().HalfWidth(world.screen()),
              14.0f * window.pixelWidth() / window.pixelHeight(), 1e-4);
}

TEST_F(WindowInputTest, EveryPictureOfTheArtFolderDrawsSomething) {
  int checked = 0;
  std::set<std::string> names;
  // The interface's pictures are had by their plain names, like the rest; a name in both folders
  // would hide the one in "ui".
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TT_ART_FOLDER)) {
    if (entry.path().extension() != ".svg") continue;
    std::string name = entry.path().stem().string();
    EXPECT_TRUE(names.insert(name).second) << name << " is in two folders";
    SDL_Surface* surface = window.art().RasteriseSurface(name, 48);
    ASSERT_NE(surface, nullptr) << name;
    int covered = 0;
    for (int y = 0; y < surface->h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(surface->pixels) +
                                              y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) covered += (row[x] >> 24) > 16;
    }
    SDL_FreeSurface(surface);
    EXPECT_GT(covered, 20) << name << " draws (almost) nothing";
    ++checked;
  }
  EXPECT_GT(checked, 40);
  EXPECT_TRUE(window.art().Has("panelLight"));
  EXPECT_FALSE(window.art().Has("ui/panelLight")) << "no folders in a picture's name";
}

TEST(ArtCache, APrunedCacheKeepsItsNewestPicturesWithinTheLimit) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tt-art-cache-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto now = std::filesystem::file_time_type::clock::now();
  for (int i = 0; i < 5; ++i) {
    const std::filesystem::path file = folder / ("p" + std::to_string(i) + ".argb");
    std::ofstream(file, std::ios::binary) << std::string(1000, 'x');
    std::filesystem::last_write_time(file, now - std::chrono::hours(5 - i));
  }
  ArtLibrary::PruneCache(folder, 2500);
  // The two newest stay; the three written longest ago went.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(std::filesystem::exists(folder / ("p" + std::to_string(i) + ".argb")), i >= 3) << i;
  ArtLibrary::PruneCache(folder, 2500);  // within the limit: nothing more goes
  EXPECT_TRUE(std::filesystem::exists(folder / "p3.argb"));
  std::filesystem::remove_all(folder);
}
