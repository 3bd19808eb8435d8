/*
 * Drives the built game through a list of stops and saves a picture at each. Every size gets its
 * own window, picture folder and throwaway data folder, and the backend, world and stop context
 * are built afresh for it. The stops move the game through the context, whose frames step the
 * world without a renderer; the window is attached again for the one frame that is saved. The
 * first size that fails ends the run with exit code 1.
 */
#include "app/TourRun.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/AssetPaths.h"
#include "app/GameWorld.h"
#include "app/OnlineServices.h"
#include "app/tour/ScreenTour.h"
#include "common/Log.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/engine/World.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/settings/DeviceSettings.h"
#include "services/DataManager.h"

namespace {
// One size: the whole tour in a window of its own.
bool TourAtSize(const TourOptions& options, int width, int height) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const std::filesystem::path folder = options.folder / size;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Process id and size keep the path apart from other runs and sizes; anything left under it is
  // deleted first, so the player starts as new.
  const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                     ("tabletide-tour-" + std::to_string(getpid()) + "-" + size);
  std::filesystem::remove_all(data, ec);

  SdlWindow window;
  SdlWindow::Options windowOptions;
  windowOptions.width = width;
  windowOptions.height = height;
  windowOptions.software = options.software;
  windowOptions.artFolder = assets::ArtFolder();
  if (!window.Open(windowOptions)) {
    std::cerr << "tabletide: no window could be opened for the tour (is there a display?)\n";
    return false;
  }
  // Locals are destroyed in reverse order: the world goes before the settings and backend it
  // points to, and the block closes before the data folder is removed.
  bool ok = true;
  {
    // A new player on the game's own backend, in a folder of the tour's own.
    std::unique_ptr<OnlineServices> online = OnlineServices::Start({"", data, ""});
    if (!online) {
      std::cerr << "tabletide: the tour's backend did not start\n";
      return false;
    }
    MemorySettings settings;
    GameWorldOptions worldOptions;
    worldOptions.seed = 7;
    worldOptions.settings = &settings;
    worldOptions.online = online.get();
    worldOptions.menus = true;
    GameWorld game(worldOptions);
    World& world = game.world();
    window.Attach(world);
    DataManager::ApplyDeviceSettingDefaults(*world.settings());
    SilentAudioBackend silent;
    world.SetAudio(&silent);
    game.Build();
    // Frames between pictures are not drawn.
    auto frame = [&] {
      world.SetRenderer(nullptr);
      window.PumpEvents(world);
      world.Step(1.0f / 60.0f);
    };
    TourContext context(game, frame);
    if (!context.Until([&] { return online->loaded(); }, 20.0f)) {
      std::cerr << "tabletide: the tour's player did not sign in\n";
      ok = false;
    }
    context.Seconds(1.0f);
    int number = 0;
    const ScreenTour tour = ScreenTour::Standard();
    for (const TourStop& stop : tour.stops()) {
      if (!ok) break;
      stop.go(context);
      // The picture: one frame drawn.
      window.Attach(world);
      window.PumpEvents(world);
      world.Step(1.0f / 60.0f);
      char prefix[16];
      // Padding keeps the files in visiting order when sorted by name: a first stop called
      // nickname becomes 01_nickname.png.
      std::snprintf(prefix, sizeof prefix, "%02d_", ++number);
      const std::filesystem::path file = folder / (prefix + stop.name + ".png");
      if (!window.SaveScreenshot(file)) {
        std::cerr << "tabletide: could not save " << file.string() << "\n";
        ok = false;
      }
      window.Present();
      std::cout << file.string() << "\n";
      if (stop.leave) stop.leave(context);
    }
    window.Detach(world);
    // The silent backend was declared after the game and is destroyed before it, so the world must
    // let go of the pointer here.
    world.SetAudio(nullptr);
  }
  std::filesystem::remove_all(data, ec);
  return ok;
}
}  // namespace

int RunScreenTour(const TourOptions& options) {
  // Without a display the pictures are drawn off screen, in software.
  TourOptions run = options;
  if (!std::getenv("DISPLAY")) {
    // Set before any window opens, since SDL reads it when its video starts; the 1 replaces a
    // value already there.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    run.software = true;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (const auto& [width, height] : run.sizes)
    if (!TourAtSize(run, width, height)) return 1;
  return 0;
}
