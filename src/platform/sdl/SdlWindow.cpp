/*
 * Opens an SDL window on the first kind of renderer that works, feeds device events into a world
 * and paces the frames that world draws. Open builds the art, the text painter and the scene
 * renderer on one SDL_Renderer and must succeed before Attach lends them out as raw pointers; a
 * world that outlives the window has to be detached first. Run then repeats events, step, present
 * and sleep. Events come in as window points or as shares of the window and leave as screen pixels
 * with y up, so the stored pixel size ties input, drawing and screenshots together.
 */
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <cairo.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "common/Log.h"
#include "platform/engine/World.h"
#include "platform/sdl/ArtLibrary.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/TextPainter.h"

namespace {
// Touches are numbered from 1 upwards by nextFinger_, so the mouse's 0 never collides with a
// finger.
constexpr int kMouseFinger = 0;

// The interface's key for an SDL key, if it has one.
std::optional<Key> KeyOf(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    // A plain v gives no key here, because typed letters arrive separately as SDL_TEXTINPUT; only
    // with Ctrl held does it mean paste.
    case SDLK_v:
      if (key.mod & KMOD_CTRL) return Key::Paste;
      return std::nullopt;
    case SDLK_PASTE:
      return Key::Paste;
    default:
      return std::nullopt;
  }
}

// Gives the driver's index in SDL's own list, or -1 when SDL was built without it.
// SDL_CreateRenderer reads -1 as "pick one yourself", so the caller tests for it before asking for
// this exact driver.
int FindDriver(const char* name) {
  int count = SDL_GetNumRenderDrivers();
  for (int i = 0; i < count; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == name) return i;
  }
  return -1;
}
}  // namespace

SdlWindow::SdlWindow() = default;

// The order matters: art, text and scene renderer were built on the SDL renderer and go first,
// since textures must not be destroyed after the renderer they belong to. The SDL renderer in turn
// goes before its window.
SdlWindow::~SdlWindow() {
  renderer_.reset();
  text_.reset();
  art_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (window_ || sdlRenderer_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(const Options& options) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // With both conversions off, one press arrives either as a mouse event or as a finger event.
  // Otherwise a single touch could reach the world twice, under two different finger ids.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The program answers SIGTERM and SIGINT itself (it must close within its time even before or
  // after the frame loop, where a quit event would never be read).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("no window: ") + SDL_GetError());
    return false;
  }
  // High-DPI output may hold more pixels than the window has points, so the window size and the
  // renderer's output size are asked for separately throughout.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!window_) {
    Log::Error(std::string("no window: ") + SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 180, 320);
  // Three attempts, each made only while there is still no renderer: OpenGL by index, then
  // whichever accelerated driver SDL picks, then software. Asking for software skips the first two
  // and also the warning.
  if (!options.software) {
    int gl = FindDriver("opengl");
    if (gl >= 0) sdlRenderer_ = SDL_CreateRenderer(window_, gl, SDL_RENDERER_ACCELERATED);
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  }
  if (!sdlRenderer_) {
    if (!options.software) Log::Warning("no accelerated renderer; drawing in software");
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!sdlRenderer_) {
    Log::Error(std::string("no renderer: ") + SDL_GetError());
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0) rendererName_ = info.name;
  SDL_GetRendererOutputSize(sdlRenderer_, &pixelWidth_, &pixelHeight_);
  // Typed text is taken only while a text field has the focus.
  SDL_StopTextInput();
  // The scene renderer keeps references to the art and the text painter, so both must exist before
  // it and are held here for as long as it lives.
  art_ = std::make_unique<ArtLibrary>(sdlRenderer_, options.artFolder);
  text_ = std::make_unique<TextPainter>(sdlRenderer_);
  renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, *art_, *text_);
  // A missing icon is not an error; the window then keeps its default one. SDL makes its own copy
  // of the icon, so the surface can be freed right away.
  if (SDL_Surface* icon = art_->RasteriseSurface("appIcon", 64)) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
  Log::Info("window " + std::to_string(pixelWidth_) + "x" + std::to_string(pixelHeight_) +
            " pixels, renderer " + rendererName_);
  return true;
}

void SdlWindow::Attach(World& world) {
  world.SetRenderer(renderer_.get());
  world.SetTextMeasure(text_.get());
  world.app().SetServices(this);
  UpdateScreen(world);
}

void SdlWindow::Detach(World& world) {
  world.SetRenderer(nullptr);
  world.SetTextMeasure(nullptr);
  world.app().SetServices(nullptr);
}

// Brings the stored pixel size, the world's screen and its DPI in line with the window. It runs on
// attaching and again for each size event.
void SdlWindow::UpdateScreen(World& world) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
  // A window without any area keeps the last good size, so no later division or layout sees a
  // zero.
  if (w <= 0 || h <= 0) return;
  // Compared before the new size is stored. SDL can send two events for one resize, and the second
  // then finds equal sizes and leaves the textures alone.
  if (w != pixelWidth_ || h != pixelHeight_) art_->ClearTextures();
  pixelWidth_ = w;
  pixelHeight_ = h;
  world.screen().Resize(w, h);
  float ddpi = 0;
  int display = SDL_GetWindowDisplayIndex(window_);
  int points = 0;
  SDL_GetWindowSize(window_, &points, nullptr);
  // SDL's figure is scaled by pixels per point: 96 DPI with 540 points across 1080 pixels gives
  // 192. When the display reports nothing usable, the world's DPI stays as it was.
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    world.screen().dpi = ddpi * (points > 0 ? static_cast<float>(w) / points : 1.0f);
}

// Maps SDL's finger id to a small id of the game's own. Only a touch going down passes create;
// motion and release of a finger that is not registered get -1 and are dropped. Ids only count up,
// so a new touch is never mistaken for an earlier one.
int SdlWindow::FingerIndex(long long sdlFinger, bool create) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  int id = nextFinger_++;
  fingers_[sdlFinger] = id;
  return id;
}

void SdlWindow::PumpEvents(World& world) {
  int pointsW = 1, pointsH = 1;
  SDL_GetWindowSize(window_, &pointsW, &pointsH);
  float sx = pointsW > 0 ? static_cast<float>(pixelWidth_) / pointsW : 1.0f;
  float sy = pointsH > 0 ? static_cast<float>(pixelHeight_) / pointsH : 1.0f;
  // Screen pixels of the game: origin bottom-left, y up.
  auto mousePixel = [&](int x, int y) {
    return Vec2{x * sx, static_cast<float>(pixelHeight_) - y * sy};
  };
  // SDL gives touches as shares from 0 to 1, so they need the pixel size but no point scale: ny =
  // 0.25 of 1920 pixels becomes 1440 from the bottom.
  auto touchPixel = [&](float nx, float ny) {
    return Vec2{nx * pixelWidth_, (1.0f - ny) * pixelHeight_};
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        world.app().Quit();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = true;
        world.input().PushPointer(kMouseFinger, PointerAction::Down,
                                  mousePixel(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        // Movement counts only while the left button is held; hovering sends nothing to the world.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        world.input().PushPointer(kMouseFinger, PointerAction::Move,
                                  mousePixel(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        // A release without a press on record is dropped, as happens when the focus loss below has
        // already cancelled that press.
        if (!mouseDown_) break;
        mouseDown_ = false;
        world.input().PushPointer(kMouseFinger, PointerAction::Up,
                                  mousePixel(e.button.x, e.button.y));
        break;
      case SDL_FINGERDOWN:
        world.input().PushPointer(FingerIndex(e.tfinger.fingerId, true), PointerAction::Down,
                                  touchPixel(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERMOTION: {
        int id = FingerIndex(e.tfinger.fingerId, false);
        if (id >= 0)
          world.input().PushPointer(id, PointerAction::Move, touchPixel(e.tfinger.x, e.tfinger.y));
        break;
      }
      case SDL_FINGERUP: {
        int id = FingerIndex(e.tfinger.fingerId, false);
        if (id >= 0) {
          world.input().PushPointer(id, PointerAction::Up, touchPixel(e.tfinger.x, e.tfinger.y));
          // Forgotten only after the release is pushed, so that SDL reusing the same finger id
          // later starts a fresh game id.
          fingers_.erase(e.tfinger.fingerId);
        }
        break;
      }
      case SDL_KEYDOWN:
        if (auto key = KeyOf(e.key.keysym)) world.input().PushKey(*key);
        break;
      case SDL_TEXTINPUT:
        world.input().PushText(e.text.text);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        world.PostPause(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        world.PostPause(false);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            world.PostFocus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            // Fingers and the held mouse button are forgotten with the focus.
            if (mouseDown_) {
              mouseDown_ = false;
              world.input().PushPointer(kMouseFinger, PointerAction::Cancel, {});
            }
            fingers_.clear();
            world.PostFocus(false);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            world.PostPause(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            world.PostPause(false);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateScreen(world);
            break;
          default:
            break;
        }
        break;
      default:
        break;
    }
  }
  SyncTextInput(world, sx, sy);
}

// Runs after each pump, so the keyboard follows what the input wants at that moment. The rectangle
// is sent each time while text is wanted, as the field may move; starting and stopping happen only
// on a change.
void SdlWindow::SyncTextInput(World& world, float sx, float sy) {
  const Input& input = world.input();
  bool wanted = input.textInputWanted();
  if (wanted) {
    // The focused field in window points (y down), for the on-screen keyboard and composition.
    const PixelRect& f = input.textInputField();
    // The reverse of the mouse conversion, aimed at the field's top edge. With 1920 pixels, sy =
    // 2, f.y = 400 and a height of 100, the top lies at (1920 - 500) / 2 = 710 points.
    SDL_Rect rect{static_cast<int>(f.x / sx),
                  static_cast<int>((static_cast<float>(pixelHeight_) - f.y - f.height) / sy),
                  static_cast<int>(f.width / sx), static_cast<int>(f.height / sy)};
    SDL_SetTextInputRect(&rect);
  }
  if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (wanted) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  }
}

void SdlWindow::Present() {
  SDL_RenderPresent(sdlRenderer_);
}

void SdlWindow::Finish() {
  // Reading a pixel back can only answer once the frame is drawn.
  Uint32 pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  // The last argument is the row length in bytes, 4 for the one 32-bit pixel read.
  SDL_RenderReadPixels(sdlRenderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
}

long long SdlWindow::Run(World& world, long long maxFrames) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  long long frames = 0;
  while (!world.app().quitRequested() && (maxFrames <= 0 || frames < maxFrames)) {
    // Read anew for each frame, so the world can change its rate while running; zero or less means
    // 60.
    int rate = world.app().targetFrameRate > 0 ? world.app().targetFrameRate : 60;
    auto frameLength = std::chrono::duration<double>(1.0 / rate);
    auto frameStart = Clock::now();
    PumpEvents(world);
    float dt = std::chrono::duration<float>(frameStart - last).count();
    // Measured from frame start to frame start, so dt includes the previous frame's sleep. The
    // first frame's dt is close to zero.
    last = frameStart;
    // A long stall (window dragged, debugger) counts as one slow frame, not a jump.
    world.Step(std::min(dt, 0.1f));
    Present();
    ++frames;
    // Events, step and present all count as spent. At 60 frames a second, 5 ms of work leaves
    // about 11.7 ms to sleep; a frame that overran is followed at once by the next, with no
    // catching up.
    auto spent = Clock::now() - frameStart;
    if (spent < frameLength)
      std::this_thread::sleep_for(std::chrono::duration_cast<Clock::duration>(frameLength - spent));
  }
  return frames;
}

// Must be called before Present, since the back buffer's content is not dependable afterwards.
bool SdlWindow::SaveScreenshot(const std::filesystem::path& path) {
  int w = pixelWidth_, h = pixelHeight_;
  // RGB24 keeps 32 bits per pixel and ignores the top byte, which matches the layout of ARGB8888.
  // SDL can therefore write straight into cairo's memory using cairo's stride, and the saved
  // picture is opaque whatever alpha was read.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  bool ok =
      SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, data, stride) == 0;
  if (!ok) Log::Error(std::string("screenshot could not be read: ") + SDL_GetError());
  // Cairo has to be told that its memory was changed from outside before it uses the surface
  // again.
  cairo_surface_mark_dirty(surface);
  if (ok) {
    // A folder that cannot be created is not reported here; writing the PNG then fails and logs
    // it.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    if (!ok) Log::Error("screenshot could not be written: " + path.string());
  }
  cairo_surface_destroy(surface);
  return ok;
}

// Updates only the stored pixel size and the art. The world's screen follows when PumpEvents meets
// the size event and calls UpdateScreen.
void SdlWindow::Resize(int width, int height) {
  SDL_SetWindowSize(window_, width, height);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
  if (w != pixelWidth_ || h != pixelHeight_) art_->ClearTextures();
  pixelWidth_ = w;
  pixelHeight_ = h;
}

bool SdlWindow::OpenUrl(const std::string& url) {
  // The address was already checked to be http or https by the app. The desktop's opener runs
  // with a fixed argument list, no shell between: the address is one argument, never a command.
  std::string program = "xdg-open";
  std::string address = url;
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (failed != 0) {
    Log::Warning("address could not be opened: xdg-open did not start");
    return false;
  }
  // The opener's exit is collected off the main thread, so it leaves no zombie behind.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  // True means only that the opener was started; whether it could show the address is not known
  // here.
  return true;
}

// SDL hands over memory that must go back through SDL_free, so the text is copied first. A null
// answer becomes an empty string.
std::string SdlWindow::GetClipboard() {
  char* text = SDL_GetClipboardText();
  std::string result = text ? text : "";
  SDL_free(text);
  return result;
}

void SdlWindow::SetClipboard(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0)
    Log::Warning(std::string("clipboard could not be set: ") + SDL_GetError());
}
