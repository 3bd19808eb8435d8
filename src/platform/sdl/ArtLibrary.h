#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

// The game's pictures: SVG files of the art folder rasterised with librsvg and cairo at the
// size they are drawn on this screen, kept as textures. Sizes are rounded up to steps of about
// a quarter, so a picture that grows and shrinks (the ball's height) is rasterised only a few
// times.
class ArtLibrary {
 public:
  ArtLibrary(SDL_Renderer* renderer, std::filesystem::path artFolder);
  ~ArtLibrary();
  ArtLibrary(const ArtLibrary&) = delete;
  ArtLibrary& operator=(const ArtLibrary&) = delete;

  // The picture as a texture of at least the pixel size, or nullptr when it has no SVG file.
  SDL_Texture* Get(const std::string& name, float pixelWidth, float pixelHeight);
  // True when the art folder holds the picture.
  bool Has(const std::string& name);
  // True when textures hold premultiplied alpha (false on renderers without custom blending).
  bool premultiplied() const { return premultiplied_; }
  // Number of rasterised textures held.
  size_t textureCount() const { return textures_.size(); }
  // Forgets every texture (the window's scale changed); pictures are rasterised again on use.
  void ClearTextures();

  // The size step a pixel length is rounded up to.
  static int SizeStep(float pixels);

 private:
  struct Document;
  Document* Load(const std::string& name);
  SDL_Texture* Rasterise(Document& doc, int width, int height);

  SDL_Renderer* renderer_;
  std::filesystem::path folder_;
  std::unordered_map<std::string, Document*> documents_;
  std::unordered_map<std::string, SDL_Texture*> textures_;
  bool premultiplied_ = true;
  bool blendChecked_ = false;
};
