// Draws a busy match frame (both figures, the ball with its trail and shadows, 300 sprites of
// hall dressing, the match's interface text) and prints milliseconds per frame at phone sizes,
// on the OpenGL renderer and on the software one.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/AssetPaths.h"
#include "app/GameWorld.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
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

bool Measure(int width, int height, bool software) {
  SdlWindow window;
  SdlWindow::Options options;
  options.width = width;
  options.height = height;
  options.software = software;
  options.artFolder = assets::ArtFolder();
  if (!window.Open(options)) return false;
  if (!software && window.rendererName() != "opengl")
    std::printf("  (no OpenGL renderer here; got %s)\n", window.rendererName().c_str());
  GameWorld game(GameWorldOptions{11});
  World& world = game.world();
  window.Attach(world);
  game.Build();
  if (!std::getenv("TT_BENCH_NO_DRESSING")) DressHall(world);

  auto frame = [&] {
    window.PumpEvents(world);
    world.Step(1.0f / 60.0f);
    window.Present();
    window.Finish();
  };
  auto first = std::chrono::steady_clock::now();
  frame();
  double firstMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first).count();
  std::printf("%5dx%-5d %-9s first frame %6.1f ms, of it %d pictures rasterised in %6.1f ms\n",
              window.pixelWidth(), window.pixelHeight(), window.rendererName().c_str(), firstMs,
              window.art().rasterisedCount(), window.art().rasteriseSeconds() * 1000.0);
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
      "%5dx%-5d %-9s best %6.2f  median %6.2f ms/frame  (%d sprites, %d lines, %d texts, "
      "%d triangles, %d batches)\n",
      window.pixelWidth(), window.pixelHeight(), window.rendererName().c_str(), best, median,
      stats.sprites, stats.lines, stats.texts, stats.triangles, stats.batches);
  window.Detach(world);
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  bool withSoftware = !(argc > 1 && std::strcmp(argv[1], "--opengl-only") == 0);
  std::printf("Tabletide Zeder draw benchmark: a busy match frame\n");
  bool ok = true;
  for (bool software : {false, true}) {
    if (software && !withSoftware) continue;
    ok = Measure(540, 960, software) && ok;
    ok = Measure(1080, 1920, software) && ok;
  }
  if (!ok) std::fprintf(stderr, "no window: run under a display, e.g. xvfb-run\n");
  return ok ? 0 : 1;
}
