// Draws a busy match frame (both figures, the ball with its trail and shadows, 300 sprites of
// hall dressing, the match's interface text) and, beside it, a menu frame of the interface
// toolkit (the pager sliding between sections, one of them a 200-row scroll list gliding, a top
// bar, buttons and texts), and prints milliseconds per frame at phone sizes, on the OpenGL
// renderer and on the software one, with the texture memory each scene's pictures hold. The menu
// frame should cost no more than the match frame, in time and in memory.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "app/AssetPaths.h"
#include "app/GameWorld.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/ScrollMenuSimplified.h"
#include "platform/engine/ui/UiButton.h"
#include "platform/engine/ui/UiCanvas.h"
#include "platform/engine/ui/UiCounter.h"
#include "platform/engine/ui/UiFactory.h"
#include "platform/engine/ui/UiLabel.h"
#include "platform/engine/ui/UiPanel.h"
#include "platform/engine/ui/UiRect.h"
#include "platform/engine/ui/UiScrollList.h"
#include "platform/sdl/ArtLibrary.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"

namespace {
// Spectators in the stands and boards around the court: 300 sprites.
void DressHall(World& world) {
  Node* dressing = world.CreateNode("HallDressing");
  const char* parts[] = {"figureHead", "figureHair", "figureHat", "symbolCoin", "particle"};
  for (int i = 0; i < 300; ++i) {
    Node* n = world.CreateNode("Spectator", dressing);
    int row = i / 30, col = i % 30;
    bool top = row % 2 == 0;
    n->localPosition = {-7.5f + col * 0.52f,
                        (top ? 12.6f : -12.6f) + (row / 2) * 0.18f * (top ? 1 : -1)};
    n->localRotation = static_cast<float>((i * 37) % 360);
    auto* s = n->AddComponent<Sprite>(parts[i % 5], Vec2{0.5f, 0.5f}, -95);
    s->color = Color::FromBytes(static_cast<uint8_t>(150 + (i * 13) % 100),
                                static_cast<uint8_t>(150 + (i * 29) % 100),
                                static_cast<uint8_t>(150 + (i * 7) % 100));
  }
}

// The main menu as the toolkit builds it: five sections in the pager, the middle one a 200-row
// list, a top bar with counters. Returns what moves each frame: the pager slides back and forth
// between two sections and the list glides.
std::function<void(int)> BuildMenu(World& world) {
  UiCanvas* canvas = UiCanvas::Create(world);
  UiFactory::Image(canvas->backdrop(), "Hall", "hallBackground");
  UiPanel* bar = UiFactory::Panel(canvas->safe(), "TopBar");
  RectOf(bar->node())->FillWidth(1, 130);
  for (int i = 0; i < 3; ++i) {
    UiCounter* c = UiFactory::Counter(bar->node(), "Counter" + std::to_string(i), 56,
                                      "<sprite=" + std::to_string(i == 2 ? 3 : i) + "> ");
    RectOf(c->node())->Place(UiAnchor::Left, {30.0f + 320.0f * i, 0}, {300, 90});
    c->SetValue(12500 + i * 1000, false);
  }
  Node* area = UiFactory::Box(canvas->safe(), "Sections");
  RectOf(area)->Fill(0, 0, 0, 160);
  ScrollMenuSimplified* pager =
      UiFactory::Pager(area, "MainMenu", {"Store", "Items", "Play", "Events", "Ranks"},
                       {"symbolCoin", "symbolCash", "symbolTrophy", "symbolInfinity", "trophy"});
  pager->forceToHoriIndexAtStart = 2;
  UiScrollList* list = nullptr;
  for (int page = 0; page < 5; ++page) {
    Node* content = pager->contentToMove->Find("Page" + std::to_string(page) + "/Content");
    if (page == 2) {
      list = UiFactory::ScrollList(content, "Board");
      RectOf(list->node())->Fill(24, 24, 24, 24);
      for (int i = 0; i < 200; ++i) {
        Node* row = list->AddRow("Row" + std::to_string(i), 130);
        UiFactory::Panel(row, "Back", UiArt::kCard, UiStyle::kBlueLight);
        UiLabel* name =
            UiFactory::Label(row, "Name", std::to_string(i + 1) + ". Player", UiStyle::kBody);
        RectOf(name->node())->Fill(36, 10, 300, 10);
        name->align = Text::Align::Left;
        UiFactory::Button(row, "Go", "GO", UiButtonColor::Confirm)
            ->rect()
            ->Place(UiAnchor::Right, {-20, 0}, {220, 110});
      }
    } else {
      UiPanel* card = UiFactory::Panel(content, "Card");
      RectOf(card->node())->Place(UiAnchor::Center, {}, {900, 1100});
      UiFactory::Button(card->node(), "Go", "OPEN", UiButtonColor::Neutral)
          ->rect()
          ->Place(UiAnchor::Bottom, {0, 48}, {500, 160});
    }
  }
  return [pager, list](int frame) {
    // The pager held half way through a swipe, sliding between sections 2 and 3.
    if (pager->built()) {
      pager->swiping = true;
      pager->scrollPosition = 0.5f + 0.25f * (0.5f + 0.5f * std::sin(frame * 0.05f));
    }
    if (list && list->maxOffset() > 0) list->ScrollTo(std::fmod(frame * 37.0f, list->maxOffset()));
  };
}

bool Measure(int width, int height, bool software, bool menu) {
  SdlWindow window;
  SdlWindow::Options options;
  options.width = width;
  options.height = height;
  options.software = software;
  options.artFolder = assets::ArtFolder();
  if (!window.Open(options)) return false;
  if (!software && window.rendererName() != "opengl")
    std::printf("  (no OpenGL renderer here; got %s)\n", window.rendererName().c_str());
  std::optional<GameWorld> game;
  std::optional<World> menuWorld;
  std::function<void(int)> move;
  if (menu) {
    menuWorld.emplace(11);
  } else {
    game.emplace(GameWorldOptions{11});
  }
  World& world = menu ? *menuWorld : game->world();
  window.Attach(world);
  if (menu) {
    move = BuildMenu(world);
  } else {
    game->Build();
    if (!std::getenv("TT_BENCH_NO_DRESSING")) DressHall(world);
  }

  int frames = 0;
  auto frame = [&] {
    if (move) move(frames++);
    window.PumpEvents(world);
    world.Step(1.0f / 60.0f);
    window.Present();
    window.Finish();
  };
  auto first = std::chrono::steady_clock::now();
  frame();
  double firstMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
  const char* scene = menu ? "menu " : "match";
  std::printf("%s %5dx%-5d %-9s first frame %6.1f ms, of it %d pictures rasterised in %6.1f ms\n",
              scene, window.pixelWidth(), window.pixelHeight(), window.rendererName().c_str(),
              firstMs, window.art().rasterisedCount(), window.art().rasteriseSeconds() * 1000.0);
  for (int i = 0; i < 60; ++i) frame();  // warm-up: pictures rasterised, texts rendered
  // Blocks of frames; the best block shows the cost on a quiet machine, the median a typical one.
  const int blocks = software ? 3 : 7;
  const int framesPerBlock = software ? 20 : 60;
  std::vector<double> perFrame;
  for (int b = 0; b < blocks; ++b) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < framesPerBlock; ++i) frame();
    perFrame.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count() /
        framesPerBlock);
  }
  std::sort(perFrame.begin(), perFrame.end());
  double best = perFrame.front(), median = perFrame[perFrame.size() / 2];
  const auto& stats = window.renderer().lastFrame();
  std::printf(
      "%s %5dx%-5d %-9s best %6.2f  median %6.2f ms/frame  (%d sprites, %d lines, %d texts, "
      "%d triangles, %d batches)\n",
      scene, window.pixelWidth(), window.pixelHeight(), window.rendererName().c_str(), best, median,
      stats.sprites, stats.lines, stats.texts, stats.triangles, stats.batches);
  std::printf("%s %5dx%-5d %-9s pictures held %6.1f MiB in %zu textures\n", scene,
              window.pixelWidth(), window.pixelHeight(), window.rendererName().c_str(),
              static_cast<double>(window.art().heldBytes()) / (1024.0 * 1024.0),
              window.art().textureCount());
  window.Detach(world);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  bool withSoftware = !(argc > 1 && std::strcmp(argv[1], "--opengl-only") == 0);
  std::printf("Tabletide Zeder draw benchmark: a busy match frame and a moving menu frame\n");
  bool ok = true;
  for (bool software : {false, true}) {
    if (software && !withSoftware) continue;
    for (int height : {960, 1920})
      for (bool menu : {false, true}) ok = Measure(height * 9 / 16, height, software, menu) && ok;
  }
  if (!ok) std::fprintf(stderr, "no window: run under a display, e.g. xvfb-run\n");
  return ok ? 0 : 1;
}
