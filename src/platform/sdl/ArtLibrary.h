#pragma once

#include <cstdint>

#include <filesystem>
#include <string>
#include <unordered_map>

#include <vector>

#include "common/Vec2.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

// The game's pictures: SVG files of the art folder and of its "ui" folder (the interface's panels,
// buttons and icons, found by the same plain names), rasterised with librsvg and cairo at the size
// they are drawn on this screen, kept as textures. Sizes are rounded up to steps of about
// a quarter, so a picture that grows and shrinks (the ball's height) is rasterised only a few
// times. Small pictures share atlas pages, so many of them draw in one batch. Large opaque
// upright pictures (the hall, the court) can be had at their exact size instead, which is
// cheaper to sample and just as sharp. A picture of one colour (a plain backdrop) is kept as a
// small block of the atlas, however large it is drawn.
class ArtLibrary {
 public:
  // A rasterised picture: its texture and where on it the picture lies.
  struct Picture {
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    bool opaque = false;        // every pixel fully covered: drawn without blending when untinted
    bool opaqueMiddle = false;  // the middle half each way fully covered (a panel's centre)
    explicit operator bool() const { return texture != nullptr; }
  };

  ArtLibrary(SDL_Renderer* renderer, std::filesystem::path artFolder);
  ~ArtLibrary();
  ArtLibrary(const ArtLibrary&) = delete;
  ArtLibrary& operator=(const ArtLibrary&) = delete;

  // The picture rasterised at least at the pixel size; empty when it has no SVG file. With
  // exactSize, a large opaque picture drawn upright is rasterised at its very pixel size and
  // sampled without filtering, texel for pixel (one seen at many such sizes falls back to steps).
  Picture Get(const std::string& name, float pixelWidth, float pixelHeight, bool exactSize = false);
  // The picture as a new surface of a square size (the window's icon); nullptr when missing.
  SDL_Surface* RasteriseSurface(const std::string& name, int size);
  // True when the art folder holds the picture.
  bool Has(const std::string& name);
  // The picture's own size (its SVG's), or zero when it has no file; nine-slice borders are
  // given in these units.
  Vec2 IntrinsicSize(const std::string& name);
  // True when textures hold premultiplied alpha (false on renderers without custom blending).
  bool premultiplied() const { return premultiplied_; }
  // Seconds spent rasterising so far, and how many pictures were rasterised.
  double rasteriseSeconds() const { return rasteriseSeconds_; }
  int rasterisedCount() const { return rasterisedCount_; }
  // Number of rasterised textures held.
  size_t textureCount() const { return textures_.size(); }
  // Bytes of texture memory the rasterised pictures hold: atlas pages and pictures of their own.
  size_t heldBytes() const;
  // Forgets every texture (the window's scale changed); pictures are rasterised again on use.
  void ClearTextures();

  // The size step a pixel length is rounded up to.
  static int SizeStep(float pixels);
  // The most the disk cache of rasterised pictures may hold between runs.
  static constexpr uintmax_t kCacheLimitBytes = 96u * 1024u * 1024u;
  // Keeps a cache folder within a size: the pictures written longest ago go first.
  static void PruneCache(const std::filesystem::path& folder, uintmax_t limitBytes);

 private:
  struct Document;
  struct Page {
    SDL_Texture* texture = nullptr;
    int cursorX = 0, shelfY = 0, shelfHeight = 0;
  };
  Document* Load(const std::string& name);
  int LargestExactSide();
  Picture Rasterise(Document& doc, int width, int height, bool exact);
  // The block a picture of one colour is drawn from, placed in the atlas on first use.
  Picture UniformPicture(Document& doc);
  SDL_Texture* NewTexture(int width, int height);
  bool PlaceInAtlas(int width, int height, int& page, int& x, int& y);

  SDL_Renderer* renderer_;
  std::filesystem::path folder_;
  std::filesystem::path cache_;  // rasterised pictures kept between runs, or empty
  std::unordered_map<std::string, Document*> documents_;
  std::unordered_map<std::string, Picture> textures_;
  std::vector<SDL_Texture*> ownTextures_;
  std::vector<Page> pages_;
  bool premultiplied_ = true;
  double rasteriseSeconds_ = 0.0;
  int rasterisedCount_ = 0;
  bool blendChecked_ = false;
  int largestExactSide_ = 0;
};
