/*
 * Turns SVG files from the art folder into SDL textures at the sizes asked for. Get parses a
 * picture once through Load, answers from the textures already made, and otherwise has Rasterise
 * fetch the pixels from the disk cache or draw them with librsvg and cairo. Small pictures are
 * packed into shared atlas pages, larger or exact ones get a texture of their own, and one-colour
 * pictures shrink to a small block. Textures live until ClearTextures, which keeps the parsed
 * documents, so pictures can be made again without reading the SVG files. Nothing here locks, so
 * calls must not overlap.
 */
#include "platform/sdl/ArtLibrary.h"

#include <SDL.h>
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "common/Log.h"

// One parsed picture, owned by documents_; the destructor releases its handle. For opaque and
// uniform, -1 means not known yet, 0 no and 1 yes. These answers survive ClearTextures, because
// they depend on the drawing and not on a texture. uniformPixel stays premultiplied, as cairo drew
// it.
struct ArtLibrary::Document {
  RsvgHandle* handle = nullptr;
  double width = 0;
  double height = 0;
  int exactSizes = 0;      // sizes rasterised exactly since the textures were last cleared
  int opaque = -1;         // whether its pictures cover every pixel, once one was rasterised
  std::string contentKey;  // the file's content as a hash (the disk cache's key), or empty
  int uniform = -1;        // whether every pixel is the same, once one was rasterised
  uint32_t uniformPixel = 0;
  Picture uniformPicture;  // a uniform picture's small block in the atlas, drawn at any size
};

namespace {
constexpr int kMaxTextureSide = 2048;
constexpr int kPageSide = 2048;
constexpr int kAtlasLimit = 256;  // pictures up to this size share atlas pages
constexpr int kPadding = 2;       // edge pixels repeated around each atlas picture
constexpr int kExactSizes = 4;    // exact sizes of one picture before it falls back to steps
constexpr int kLargestExact = 4096;
constexpr int kUniformSide = 8;  // the block a picture of one colour is kept as

// The folder rasterised pictures are kept in between runs (empty: none).
std::filesystem::path CacheFolder() {
  // A variable that is set but empty counts as unset, so the cache never lands in a path relative
  // to the working folder.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "tabletide" / "art";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".cache" / "tabletide" / "art";
  // An empty path switches the disk cache off: the constructor creates nothing and Load computes
  // no content keys.
  return {};
}

// A file's content as a 64-bit FNV-1a hash in hexadecimal, or empty when it cannot be read.
std::string ContentKey(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  uint64_t hash = 1469598103934665603ull;
  char buffer[4096];
  // The last block is usually short: read then reports failure but gcount still tells how many
  // bytes came, so the tail is hashed too. A file of 5000 bytes takes one block of 4096 and one of
  // 904.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      hash ^= static_cast<unsigned char>(buffer[i]);
      hash *= 1099511628211ull;
    }
  }
  // Sixteen hexadecimal digits and the closing zero.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Adds the source as it is and keeps the share of the target that the source's alpha leaves free.
// The source colour is not multiplied again, since cairo has already done so: half-transparent
// white is stored as 128, and over black it gives 128.
SDL_BlendMode PremultipliedBlend() {
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                    SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                    SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}
}  // namespace

// The renderer is only borrowed and must outlive the library, because SDL destroys a renderer's
// textures along with it.
ArtLibrary::ArtLibrary(SDL_Renderer* renderer, std::filesystem::path artFolder)
    : renderer_(renderer), folder_(std::move(artFolder)), cache_(CacheFolder()) {
  std::error_code ec;
  // create_directories also returns false when the folder is already there, so only false together
  // with an error turns the cache off.
  if (!cache_.empty() && !std::filesystem::create_directories(cache_, ec) && ec) cache_.clear();
  // Rasterise adds files without checking the limit, so the folder can grow past it during a run
  // and is trimmed at the next start.
  if (!cache_.empty()) PruneCache(cache_, kCacheLimitBytes);
}

// Deletes the files written longest ago until the rest fits the limit. Reading a kept picture does
// not renew its time, so age counts from writing, not from last use. With a limit of 100 and files
// of 60, 50 and 30 from oldest to newest, the total of 140 drops to 80 after the first and the
// other two stay.
void ArtLibrary::PruneCache(const std::filesystem::path& folder, uintmax_t limitBytes) {
  struct Kept {
    std::filesystem::file_time_type written;
    uintmax_t bytes;
    std::filesystem::path path;
  };
  std::vector<Kept> kept;
  uintmax_t total = 0;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    // Kept apart from ec, which ends the walk: trouble with one entry must not stop the others
    // from being counted.
    std::error_code fileError;
    if (!it->is_regular_file(fileError) || fileError) continue;
    const uintmax_t bytes = it->file_size(fileError);
    const auto written = it->last_write_time(fileError);
    if (fileError) continue;
    kept.push_back({written, bytes, it->path()});
    total += bytes;
  }
  if (total <= limitBytes) return;
  std::sort(kept.begin(), kept.end(),
            [](const Kept& a, const Kept& b) { return a.written < b.written; });
  for (const Kept& file : kept) {
    if (total <= limitBytes) break;
    std::error_code removeError;
    // Only a file that was really removed lowers the total; when one cannot be deleted, the next
    // oldest goes instead.
    if (std::filesystem::remove(file.path, removeError)) total -= file.bytes;
  }
}

// Textures go first, while the documents that ClearTextures resets still exist. A document may be
// null, for a name that Load could not serve.
ArtLibrary::~ArtLibrary() {
  ClearTextures();
  for (auto& [name, doc] : documents_) {
    if (doc && doc->handle) g_object_unref(doc->handle);
    delete doc;
  }
}

// Destroys every texture, so each Picture handed out before holds a dangling pointer and must be
// asked for again with Get. ownTextures_ and pages_ own the textures; textures_ only refers to
// them and is simply emptied.
void ArtLibrary::ClearTextures() {
  for (SDL_Texture* texture : ownTextures_) SDL_DestroyTexture(texture);
  ownTextures_.clear();
  for (Page& page : pages_) SDL_DestroyTexture(page.texture);
  pages_.clear();
  textures_.clear();
  for (auto& [name, doc] : documents_)
    if (doc) {
      // The budget of exact sizes starts afresh, and the uniform block is forgotten because its
      // atlas page is gone. The colour itself stays known, so UniformPicture can refill a block
      // without rasterising.
      doc->exactSizes = 0;
      doc->uniformPicture = {};
    }
}

// Counts four bytes a pixel. An atlas page counts in full however little of it is used: 2048 x
// 2048 x 4 is 16 MiB.
size_t ArtLibrary::heldBytes() const {
  size_t bytes = pages_.size() * kPageSide * kPageSide * 4;
  for (SDL_Texture* texture : ownTextures_) {
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0)
      bytes += static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  }
  return bytes;
}

// Asks the renderer once and remembers the answer; 0 means not asked yet. A renderer that allows
// 16384 gives 4096 here, and one that states no limit gives 2048.
int ArtLibrary::LargestExactSide() {
  if (largestExactSide_ == 0) {
    SDL_RendererInfo info;
    int side = kMaxTextureSide;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0)
      side = std::min({info.max_texture_width, info.max_texture_height, kLargestExact});
    largestExactSide_ = side;
  }
  return largestExactSide_;
}

// Makes an empty texture ready for blending, or returns nullptr after logging. The first one made
// also finds out whether the renderer accepts premultiplied blending. Code that prepares pixels
// depends on that answer, so it has to force this check before it reads premultiplied_.
SDL_Texture* ArtLibrary::NewTexture(int width, int height) {
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) {
    Log::Warning(std::string("texture could not be made: ") + SDL_GetError());
    return nullptr;
  }
  if (!blendChecked_) {
    blendChecked_ = true;
    premultiplied_ = SDL_SetTextureBlendMode(texture, PremultipliedBlend()) == 0;
    if (!premultiplied_) Log::Info("renderer without premultiplied blending: art unpremultiplied");
  }
  SDL_SetTextureBlendMode(texture, premultiplied_ ? PremultipliedBlend() : SDL_BLENDMODE_BLEND);
  return texture;
}

// Packs pictures in rows, called shelves, from the top of the newest page down; room left on
// earlier pages is not used again. The returned x and y point at the picture itself, inside its
// padding. A 256-pixel picture takes 260, so seven fit in a row (1820) and the eighth starts a new
// shelf. The padded height must fit an empty page, or the call would repeat itself without end;
// the callers here pass at most 256.
bool ArtLibrary::PlaceInAtlas(int width, int height, int& page, int& x, int& y) {
  int w = width + 2 * kPadding, h = height + 2 * kPadding;
  if (!pages_.empty()) {
    Page& p = pages_.back();
    if (p.cursorX + w > kPageSide) {
      // The next shelf starts below the tallest picture of the full one.
      p.shelfY += p.shelfHeight;
      p.cursorX = 0;
      p.shelfHeight = 0;
    }
    if (p.shelfY + h <= kPageSide) {
      page = static_cast<int>(pages_.size()) - 1;
      x = p.cursorX + kPadding;
      y = p.shelfY + kPadding;
      p.cursorX += w;
      p.shelfHeight = std::max(p.shelfHeight, h);
      return true;
    }
  }
  SDL_Texture* texture = NewTexture(kPageSide, kPageSide);
  if (!texture) return false;
  // The page's unused parts stay undefined: pictures and their repeated edges are all that is
  // ever sampled.
  pages_.push_back({texture, 0, 0, 0});
  return PlaceInAtlas(width, height, page, x, y);
}

// Rounds a length up to one of a few sizes, so that a picture whose size changes smoothly reuses
// textures. For 100 pixels, log2(12.5) x 4 is 14.58, rounded up to 15, and 8 x 2^(15/4) gives 108.
// The result lies between 8 and 2048.
int ArtLibrary::SizeStep(float pixels) {
  // Written as a negation so that NaN, for which every comparison is false, also ends up at 8.
  if (!(pixels > 8.0f)) return 8;
  // Steps of 2^(1/4): 8, 10, 12, 14, 16, 20, 23, 27, 32, ...
  float step = std::ceil(std::log2(pixels / 8.0f) * 4.0f - 1e-4f);
  int size = static_cast<int>(std::ceil(8.0f * std::exp2(step / 4.0f)));
  return std::min(size, kMaxTextureSide);
}

// Finds and parses a picture the first time its name is asked for. A failure is remembered as
// nullptr, so the warning is logged once and a file added later is not noticed by this library.
ArtLibrary::Document* ArtLibrary::Load(const std::string& name) {
  auto it = documents_.find(name);
  if (it != documents_.end()) return it->second;
  Document* doc = nullptr;
  // Only plain picture names: no folders, no way out of the art folder.
  bool plain = !name.empty() && name.find_first_of("/\\") == std::string::npos && name[0] != '.';
  std::filesystem::path file = folder_ / (name + ".svg");
  // The interface's pictures keep to their own folder under the same plain names.
  if (plain && !std::filesystem::exists(file)) file = folder_ / "ui" / (name + ".svg");
  if (plain && std::filesystem::exists(file)) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!handle) {
      Log::Warning("picture " + name +
                   " could not be read: " + (error ? error->message : "unknown error"));
      if (error) g_error_free(error);
    } else {
      doc = new Document;
      doc->handle = handle;
      if (!cache_.empty()) doc->contentKey = ContentKey(file);
      gdouble w = 0, h = 0;
      // An SVG without a usable pixel size takes the extent of its drawing, or 100 when that is
      // empty too. Both sides must end above zero, since the drawing code divides by them.
      if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
        RsvgRectangle ink{}, logical{};
        rsvg_handle_get_geometry_for_layer(handle, nullptr, nullptr, &ink, &logical, nullptr);
        w = logical.width > 0 ? logical.width : 100;
        h = logical.height > 0 ? logical.height : 100;
      }
      doc->width = w;
      doc->height = h;
    }
  } else {
    Log::Warning("picture " + name + " is not in the art folder");
  }
  documents_[name] = doc;
  return doc;
}

// Draws a square picture into a new SDL surface, apart from the textures and the disk cache. The
// caller owns the surface and must free it. A picture that is not square is stretched to fill it.
SDL_Surface* ArtLibrary::RasteriseSurface(const std::string& name, int size) {
  Document* doc = Load(name);
  if (!doc || size <= 0) return nullptr;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  // Cairo draws straight into the surface's memory. That works because both formats are 32-bit
  // words with alpha in the top byte.
  cairo_surface_t* target =
      cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels),
                                          CAIRO_FORMAT_ARGB32, size, size, surface->pitch);
  cairo_t* cr = cairo_create(target);
  cairo_scale(cr, size / doc->width, size / doc->height);
  RsvgRectangle viewport{0, 0, doc->width, doc->height};
  rsvg_handle_render_document(doc->handle, cr, &viewport, nullptr);
  cairo_destroy(cr);
  cairo_surface_destroy(target);
  // Surfaces hold straight alpha; cairo drew premultiplied colours.
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(surface->pixels) +
                                            y * surface->pitch);
    for (int x = 0; x < size; ++x) {
      uint32_t p = row[x], a = p >> 24;
      // Clear pixels have no colour to recover and solid ones are already right. In between, a
      // channel of 64 at alpha 128 becomes 64 x 255 / 128 = 127.
      if (a == 0 || a == 255) continue;
      row[x] = (a << 24) | (std::min(255u, ((p >> 16) & 255) * 255 / a) << 16) |
               (std::min(255u, ((p >> 8) & 255) * 255 / a) << 8) |
               std::min(255u, (p & 255) * 255 / a);
    }
  }
  return surface;
}

// Parses the picture to find out, so a file that exists but cannot be read counts as absent.
bool ArtLibrary::Has(const std::string& name) {
  return Load(name) != nullptr;
}

Vec2 ArtLibrary::IntrinsicSize(const std::string& name) {
  Document* doc = Load(name);
  if (!doc) return {};
  return {static_cast<float>(doc->width), static_cast<float>(doc->height)};
}

// Produces one picture at one size: fetch or draw the pixels, examine them, convert them if the
// renderer needs it, then upload. Both sides must be at least 1. It records in the document
// whether the picture is uniform, and returns a Picture without a texture when none could be made.
ArtLibrary::Picture ArtLibrary::Rasterise(Document& doc, int width, int height, bool exact) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  unsigned char* pixels = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  // Kept on disk between runs by the file's content and the size: the same bytes cairo drew.
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  std::filesystem::path kept;
  if (!doc.contentKey.empty())
    kept = cache_ /
           (doc.contentKey + "-" + std::to_string(width) + "x" + std::to_string(height) + ".argb");
  bool cached = false;
  if (!kept.empty()) {
    std::error_code ec;
    // The file holds bare rows without a header, so its length is the only check: 100 x 50 needs
    // exactly 20000 bytes. A file of another length is ignored and written anew.
    if (std::filesystem::file_size(kept, ec) == rowBytes * static_cast<size_t>(height) && !ec) {
      std::ifstream in(kept, std::ios::binary);
      for (int y = 0; y < height && in; ++y)
        in.read(reinterpret_cast<char*>(pixels + y * stride),
                static_cast<std::streamsize>(rowBytes));
      cached = static_cast<bool>(in);
      // Cairo has to be told that its memory was changed from outside.
      cairo_surface_mark_dirty(surface);
    }
  }
  if (!cached) {
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, width / doc.width, height / doc.height);
    RsvgRectangle viewport{0, 0, doc.width, doc.height};
    GError* error = nullptr;
    if (!rsvg_handle_render_document(doc.handle, cr, &viewport, &error)) {
      Log::Warning(std::string("picture could not be drawn: ") +
                   (error ? error->message : "unknown error"));
      if (error) g_error_free(error);
    }
    cairo_destroy(cr);
    // Finishes cairo's pending drawing before the pixels are read directly. They are stored here,
    // before any conversion to straight alpha, so kept files stay premultiplied and serve either
    // kind of renderer.
    cairo_surface_flush(surface);
    if (!kept.empty()) {
      // Written aside and renamed, so a run that stops half-way leaves no torn picture.
      std::filesystem::path part = kept;
      // The process id and the clock keep two running games from writing to the same temporary
      // file.
      part += ".part" + std::to_string(getpid()) + "-" + std::to_string(SDL_GetTicks());
      {
        // The inner block closes the stream, so everything buffered is written before the rename.
        // A file cut short by a full disk fails the length check when it is next looked up.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        for (int y = 0; y < height && out; ++y)
          out.write(reinterpret_cast<const char*>(pixels + y * stride),
                    static_cast<std::streamsize>(rowBytes));
      }
      std::error_code ec;
      std::filesystem::rename(part, kept, ec);
      if (ec) std::filesystem::remove(part, ec);
    }
  }
  bool opaque = true;
  for (int y = 0; y < height && opaque; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(pixels + y * stride);
    for (int x = 0; x < width; ++x)
      if ((row[x] >> 24) != 255) {
        opaque = false;
        break;
      }
  }
  // The middle half each way, where a nine-slice panel's stretched centre lies.
  bool middle = true;
  // For a height of 100 this looks at rows 25 to 74, and likewise for columns.
  for (int y = height / 4; y < height * 3 / 4 && middle; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(pixels + y * stride);
    for (int x = width / 4; x < width * 3 / 4; ++x)
      if ((row[x] >> 24) != 255) {
        middle = false;
        break;
      }
  }
  // A picture of one colour (a plain backdrop) looks the same stretched from a small block, so
  // only that block is kept, whatever size it is drawn at.
  const uint32_t first = *reinterpret_cast<const uint32_t*>(pixels);
  bool uniform = true;
  for (int y = 0; y < height && uniform; ++y) {
    auto* row = reinterpret_cast<const uint32_t*>(pixels + y * stride);
    for (int x = 0; x < width; ++x)
      if (row[x] != first) {
        uniform = false;
        break;
      }
  }
  // This verdict holds for the document from now on: Get then answers every size with the block
  // and does not come back here.
  doc.uniform = uniform ? 1 : 0;
  if (uniform) {
    cairo_surface_destroy(surface);
    doc.uniformPixel = first;
    return UniformPicture(doc);
  }
  Picture picture;
  picture.opaque = opaque;
  picture.opaqueMiddle = middle;
  // Whether to convert the pixels must be known before the upload. If no texture has been made
  // yet, a throwaway one runs the check in NewTexture.
  if (!blendChecked_) SDL_DestroyTexture(NewTexture(1, 1));
  if (!premultiplied_) {
    // Cairo keeps colours multiplied by alpha; this renderer wants them straight.
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(pixels + y * stride);
      for (int x = 0; x < width; ++x) {
        uint32_t p = row[x];
        uint32_t a = p >> 24;
        if (a == 0 || a == 255) continue;
        uint32_t r = std::min(255u, ((p >> 16) & 255) * 255 / a);
        uint32_t g = std::min(255u, ((p >> 8) & 255) * 255 / a);
        uint32_t b = std::min(255u, (p & 255) * 255 / a);
        row[x] = (a << 24) | (r << 16) | (g << 8) | b;
      }
    }
  }
  int page = 0, ax = 0, ay = 0;
  // Exact pictures stay out of the atlas because they switch their texture to nearest scaling,
  // which would affect every picture on a shared page. When no atlas page can be had, the picture
  // falls through to a texture of its own.
  if (!exact && width <= kAtlasLimit && height <= kAtlasLimit &&
      PlaceInAtlas(width, height, page, ax, ay)) {
    // The picture with its edge pixels repeated around it, so filtering never reaches a
    // neighbour.
    int pw = width + 2 * kPadding, ph = height + 2 * kPadding;
    std::vector<uint32_t> padded(static_cast<size_t>(pw) * ph);
    for (int y = 0; y < ph; ++y) {
      // Clamping repeats the edges: at a width of 100 the padded row has 104 pixels, where 0 and 1
      // copy pixel 0, and 102 and 103 copy pixel 99.
      int sy = std::clamp(y - kPadding, 0, height - 1);
      auto* row = reinterpret_cast<uint32_t*>(pixels + sy * stride);
      for (int x = 0; x < pw; ++x)
        padded[static_cast<size_t>(y) * pw + x] = row[std::clamp(x - kPadding, 0, width - 1)];
    }
    SDL_Rect rect{ax - kPadding, ay - kPadding, pw, ph};
    SDL_UpdateTexture(pages_[static_cast<size_t>(page)].texture, &rect, padded.data(), pw * 4);
    picture.texture = pages_[static_cast<size_t>(page)].texture;
    // The coordinates leave the padding out: a picture 100 wide placed at 2 runs from 2/2048 to
    // 102/2048.
    picture.u0 = static_cast<float>(ax) / kPageSide;
    picture.v0 = static_cast<float>(ay) / kPageSide;
    picture.u1 = static_cast<float>(ax + width) / kPageSide;
    picture.v1 = static_cast<float>(ay + height) / kPageSide;
  } else if (SDL_Texture* texture = NewTexture(width, height)) {
    SDL_UpdateTexture(texture, nullptr, pixels, stride);
    // Drawn texel for pixel, the nearest texel is the right one and the cheapest to fetch.
    if (exact) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    // From here on ownTextures_ is the owner; whoever destroys the texture earlier must take it
    // off this list.
    ownTextures_.push_back(texture);
    picture.texture = texture;
  }
  cairo_surface_destroy(surface);
  return picture;
}

// Gives the one-colour block, filling it when there is none yet or ClearTextures dropped it. Needs
// uniformPixel, so Rasterise must have found the picture uniform. When no atlas room can be had,
// nothing is stored and the next call tries again.
ArtLibrary::Picture ArtLibrary::UniformPicture(Document& doc) {
  if (doc.uniformPicture) return doc.uniformPicture;
  if (!blendChecked_) SDL_DestroyTexture(NewTexture(1, 1));
  uint32_t p = doc.uniformPixel, a = p >> 24;
  if (!premultiplied_ && a != 0 && a != 255) {
    // Cairo keeps colours multiplied by alpha; this renderer wants them straight.
    p = (a << 24) | (std::min(255u, ((p >> 16) & 255) * 255 / a) << 16) |
        (std::min(255u, ((p >> 8) & 255) * 255 / a) << 8) | std::min(255u, (p & 255) * 255 / a);
  }
  int page = 0, x = 0, y = 0;
  if (!PlaceInAtlas(kUniformSide, kUniformSide, page, x, y)) return {};
  // The block and its padding, all of the one colour.
  const int side = kUniformSide + 2 * kPadding;
  // The block is 12 x 12 with its padding, so filtering at its edges meets the same colour.
  std::vector<uint32_t> block(static_cast<size_t>(side) * side, p);
  SDL_Rect rect{x - kPadding, y - kPadding, side, side};
  SDL_Texture* texture = pages_[static_cast<size_t>(page)].texture;
  SDL_UpdateTexture(texture, &rect, block.data(), side * 4);
  Picture& picture = doc.uniformPicture;
  picture.texture = texture;
  picture.u0 = static_cast<float>(x) / kPageSide;
  picture.v0 = static_cast<float>(y) / kPageSide;
  picture.u1 = static_cast<float>(x + kUniformSide) / kPageSide;
  picture.v1 = static_cast<float>(y + kUniformSide) / kPageSide;
  picture.opaque = a == 255;
  picture.opaqueMiddle = a == 255;
  return picture;
}

// Answers with a texture for the picture at about the given size, or an empty Picture when the
// name cannot be loaded. Exact sizes are kept under keys such as "net=300x200" and stepped ones
// under "net#108x32", so the two kinds never mix.
ArtLibrary::Picture ArtLibrary::Get(const std::string& name, float pixelWidth, float pixelHeight,
                                    bool exactSize) {
  Document* doc = Load(name);
  if (!doc) return {};
  if (doc->uniform == 1) return UniformPicture(*doc);
  // The sign of a size plays no part: a mirrored picture shares the texture of the plain one.
  pixelWidth = std::fabs(pixelWidth);
  pixelHeight = std::fabs(pixelHeight);
  // Measures and counts only real work, including pictures fetched from disk; answers from
  // textures_ are not counted.
  auto rasterise = [&](int w, int h, bool exact) {
    auto start = std::chrono::steady_clock::now();
    Picture picture = Rasterise(*doc, w, h, exact);
    rasteriseSeconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++rasterisedCount_;
    if (picture) doc->opaque = picture.opaque ? 1 : 0;
    return picture;
  };
  // Only opaque pictures are had at their exact size: fine see-through detail (the net's mesh)
  // looks better rasterised a little larger and filtered down.
  if (exactSize && std::max(pixelWidth, pixelHeight) > kAtlasLimit && doc->opaque != 0) {
    int w = std::max(1, static_cast<int>(std::lround(pixelWidth)));
    int h = std::max(1, static_cast<int>(std::lround(pixelHeight)));
    std::string key = name + '=' + std::to_string(w) + 'x' + std::to_string(h);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    // The budget keeps a picture that is being resized from leaving a large texture behind for
    // every size it passes through. Exact sizes made earlier are still served by the lookup above.
    if (doc->exactSizes < kExactSizes && std::max(w, h) <= LargestExactSide()) {
      Picture picture = rasterise(w, h, true);
      ++doc->exactSizes;
      // This must come before the discarding below: a uniform picture lies on a shared atlas page,
      // and destroying that texture would take its neighbours along.
      if (doc->uniform == 1) return picture;
      if (picture && picture.opaque) {
        textures_[key] = picture;
        return picture;
      }
      // Not opaque after all (or no texture that large): the size steps serve instead.
      if (picture) {
        // Taken off the owner's list first, or ClearTextures would destroy the same texture a
        // second time.
        std::erase(ownTextures_, picture.texture);
        SDL_DestroyTexture(picture.texture);
      }
    }
  }
  // Each side is stepped on its own, so the proportions can shift a little: 100 x 30 is rasterised
  // as 108 x 32.
  int w = SizeStep(pixelWidth);
  int h = SizeStep(pixelHeight);
  std::string key = name + '#' + std::to_string(w) + 'x' + std::to_string(h);
  auto it = textures_.find(key);
  if (it != textures_.end()) return it->second;
  Picture picture = rasterise(w, h, false);
  // An empty Picture is stored as well, so a size that failed is not tried again until
  // ClearTextures.
  textures_[key] = picture;
  return picture;
}
