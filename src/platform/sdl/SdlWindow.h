#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/PlatformServices.h"

struct SDL_Window;
struct SDL_Renderer;
class ArtLibrary;
class SdlRenderer;
class TextPainter;
class World;

// The game's window: a portrait SDL2 window with its renderer (OpenGL preferred, software as the
// fallback), the art and text it draws with, and the device services SDL gives (clipboard,
// opening an address). It turns mouse, touch, keys, typed text, focus and quit events into the
// world's input (typed text only while a text field has the focus) and runs the real-time frame
// loop.
class SdlWindow : public PlatformServices {
 public:
  struct Options {
    int width = 540;  // window size in points; high-DPI screens get more pixels
    int height = 960;
    bool software = false;  // skip the OpenGL renderer
    bool hidden = false;    // for benchmarks and screenshots that need no visible window
    std::string title = "Tabletide Zeder";
    std::filesystem::path artFolder;
  };

  SdlWindow();
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Opens the window and its renderer; false (and one log line) when no window can be made.
  bool Open(const Options& options);
  // Attaches the window to a world as its renderer and services, and sizes the world's screen.
  void Attach(World& world);
  // Detaches from the world.
  void Detach(World& world);

  // Turns the events waiting since the last call into the world's input and app events.
  void PumpEvents(World& world);
  // Runs frames in real time at the world's target frame rate until the app quits or maxFrames
  // frames (when positive) have been drawn; returns the frames run.
  long long Run(World& world, long long maxFrames = 0);
  // Shows the frame drawn last.
  void Present();
  // Waits until everything sent to the renderer is drawn (benchmarks time whole frames).
  void Finish();
  // Saves the frame drawn last (before it is shown) as a PNG; false when it could not.
  bool SaveScreenshot(const std::filesystem::path& path);
  // Resizes the window (points).
  void Resize(int width, int height);

  // The renderer's name ("opengl", "software").
  const std::string& rendererName() const { return rendererName_; }
  SdlRenderer& renderer() { return *renderer_; }
  ArtLibrary& art() { return *art_; }
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }

  bool OpenUrl(const std::string& url) override;
  std::string GetClipboard() override;
  void SetClipboard(const std::string& text) override;

 private:
  void UpdateScreen(World& world);
  // Starts or stops SDL's text input as the interface wants typed text.
  void SyncTextInput(World& world, float sx, float sy);
  int FingerIndex(long long sdlFinger, bool create);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<ArtLibrary> art_;
  std::unique_ptr<TextPainter> text_;
  std::unique_ptr<SdlRenderer> renderer_;
  std::string rendererName_;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  bool mouseDown_ = false;
  std::map<long long, int> fingers_;  // SDL finger -> the game's finger id
  int nextFinger_ = 1;
};
