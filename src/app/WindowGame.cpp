#include "app/WindowGame.h"

#include <cmath>
#include <iostream>
#include <memory>
#include <random>

#include <SDL.h>

#include "app/AssetPaths.h"
#include "app/GameWorld.h"
#include "app/OnlineServices.h"
#include "app/ShutdownSignals.h"
#include "app/UiDump.h"
#include "common/Log.h"
#include "match/AutoPlayer.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/engine/World.h"
#include "platform/phone/desktop/LibnotifyDisplay.h"
#include "platform/sdl/ArtLibrary.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/settings/FileSettings.h"
#include "services/DataManager.h"

int RunWindowGame(const WindowGameOptions& options) {
  SdlWindow window;
  SdlWindow::Options windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.software = options.software;
  windowOptions.artFolder = assets::ArtFolder();
  if (!window.Open(windowOptions)) {
    std::cerr << "tabletide: no window could be opened (is there a display?); "
                 "try --demo for the headless run\n";
    return 1;
  }
  // A screenshot run is repeatable (a fixed seed) and leaves the player's settings alone.
  bool screenshotRun = !options.screenshot.empty();
  // The online side starts before the world and ends after it: the world's last save goes
  // through it. Without a server address the game runs its own embedded one.
  std::unique_ptr<OnlineServices> online;
  if (!screenshotRun && !options.offline) {
    OnlineOptions onlineOptions{options.server, FileSettings::DataFolder(), options.rooms};
    // A player chooses how to sign in at the first start.
    onlineOptions.guestByItself = options.guest;
    online = OnlineServices::Start(onlineOptions);
  }
  MemorySettings memorySettings;
  std::unique_ptr<FileSettings> fileSettings;
  if (!screenshotRun)
    fileSettings = std::make_unique<FileSettings>(FileSettings::DataFolder() / "settings.txt");
  GameWorldOptions worldOptions;
  if (fileSettings && !fileSettings->problem().empty())
    worldOptions.notices.push_back(fileSettings->problem());
  if (!online && !screenshotRun && !options.offline)
    worldOptions.notices.push_back("The game's server did not start: this session is not saved.");
  worldOptions.seed = screenshotRun ? 7u : static_cast<uint64_t>(std::random_device{}());
  worldOptions.settings =
      fileSettings ? static_cast<DeviceSettings*>(fileSettings.get()) : &memorySettings;
  worldOptions.online = online.get();
  // The picture of a screenshot run shows the court at once; a player sees the intro first.
  worldOptions.intro = !screenshotRun;
  // A player opens on the main menu; a screenshot shows the quick match's court unless the menu
  // is asked for.
  worldOptions.menus = !screenshotRun || options.menu;
  // Notifications for the time away go to the desktop's notification service when one runs.
  std::unique_ptr<LibnotifyDisplay> notificationDisplay;
  if (!screenshotRun) notificationDisplay = std::make_unique<LibnotifyDisplay>("Tabletide Zeder");
  worldOptions.notificationDisplay = notificationDisplay.get();
  GameWorld game(worldOptions);
  World& world = game.world();
  window.Attach(world);
  // A signal closes the game at the next frame: the frame loop ends and the world's last save
  // goes out as it is destroyed.
  world.AddPoller([&world] {
    if (ShutdownSignals::requested()) world.app().Quit();
  });
  // Device settings of an older format go, and the sound switches get their defaults.
  DataManager::ClearOutdatedDeviceSettings(*world.settings());
  DataManager::ApplyDeviceSettingDefaults(*world.settings());

  // Sound: OpenAL on the sound card, else its silent loopback device, else no device at all.
  OpenAlBackend openAl(assets::SoundFolder(), assets::RecipeFolder());
  SilentAudioBackend silent;
  if (!options.mute && !screenshotRun && openAl.OpenAny()) {
    world.SetAudio(&openAl);
  } else {
    world.SetAudio(&silent);
  }
  game.Build();
  if (!options.uiDump.empty()) UiDump::Attach(world, options.uiDump, window.pixelHeight());
  if (options.autoplay) {
    // The automatic player's hand moves the mouse through SDL's own event queue, as a player's
    // would reach the window.
    auto* hand = world.CreateBehaviour<AutoPlayer>("AutomaticPlayer", nullptr);
    hand->skill = 0.9f;
    const int height = window.pixelHeight();
    hand->pointerSink = [height](int, PointerAction action, Vec2 pixel) {
      SDL_Event e{};
      const int x = static_cast<int>(std::lround(pixel.x));
      const int y = static_cast<int>(std::lround(height - pixel.y));
      if (action == PointerAction::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
      } else {
        e.type = action == PointerAction::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
      }
      e.common.timestamp = SDL_GetTicks();
      SDL_PushEvent(&e);
    };
  }

  int code = 0;
  if (screenshotRun) {
    // A fixed step, so the picture is the same on every machine.
    for (int i = 0; i < options.frames && !world.app().quitRequested(); ++i) {
      window.PumpEvents(world);
      world.Step(1.0f / 60.0f);
      if (i + 1 < options.frames) window.Present();
    }
    code = window.SaveScreenshot(options.screenshot) ? 0 : 1;
    Log::Info("pictures rasterised: " + std::to_string(window.art().rasterisedCount()) + " in " +
              std::to_string(window.art().rasteriseSeconds()) + " s");
    if (code == 0) Log::Info("screenshot saved: " + options.screenshot.string());
  } else {
    window.Run(world);
  }
  window.Detach(world);
  world.SetAudio(nullptr);
  return code;
}
