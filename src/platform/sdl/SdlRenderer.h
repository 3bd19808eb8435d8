#pragma once

#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "platform/engine/Color.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform2D.h"
#include "platform/sdl/ArtLibrary.h"

class Component;
class Line;
class Node;
class Particles;
class Sprite;
class Text;
class TextPainter;
class Trail;

// Draws the world's two trees with SDL's renderer: the court in world units through the camera,
// then the interface in layout units on top. Sprites, lines, trails, particles and texts are
// sorted by their draw order (tree order breaks ties). A draw group on a node fades, clips or
// raises everything below it; a sprite with slice borders is drawn as a nine-slice panel. The
// nodes are only read; the particles' moving dots live here, in the renderer. Drawing is bound by
// filled pixels, so an opaque upright sprite hides what it covers: earlier sprites are drawn only
// around it, and the clear is left out when one fills the whole screen.
class SdlRenderer : public Renderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, ArtLibrary& art, TextPainter& text);

  // Draws one frame into the back buffer (the window presents it).
  void Draw(const World& world) override;

  Color clearColor = Color::FromBytes(24, 30, 52);

  // What the last frame drew, for the benchmark.
  struct FrameStats {
    int sprites = 0;
    int lines = 0;
    int texts = 0;
    int particles = 0;
    int triangles = 0;
    int batches = 0;
  };
  const FrameStats& lastFrame() const { return stats_; }

 private:
  enum class Kind { Sprite, Line, Trail, Text, Particles };
  // Items of the interface tree draw in layers from here on; the court's below.
  static constexpr int kInterfaceLayer = 1000;
  struct Item {
    int layer;
    int order;
    int sequence;
    Kind kind;
    const Component* component;
    Transform2D matrix;
    int quad = -1;       // a sprite's prepared quad in quads_
    float alpha = 1.0f;  // the draw groups' alpha above it
    int clip = -1;       // its clip rectangle in clips_, or none
  };
  // What a node's draw groups hand down.
  struct Group {
    int layer;
    float alpha = 1.0f;
    int clip = -1;
  };
  // A sprite placed on the screen, ready to draw.
  struct SpriteQuad {
    ArtLibrary::Picture picture;
    SDL_FPoint corners[4];  // bottom-left, bottom-right, top-right, top-left of the picture
    float u0, u1, v0, v1;   // share of the picture at the left, right, top and bottom corners
    Color tint;
    bool aligned = false;  // an upright rectangle on the screen, its corners snapped to it
    SDL_FRect box{};       // that rectangle, when aligned
    bool sliced = false;   // a nine-slice panel, drawn in nine pieces
  };
  // An upright sprite that hides everything drawn under it.
  struct Occluder {
    size_t item;
    SDL_FRect box;
  };
  // How one tree maps onto the screen.
  struct View {
    bool court = true;
    float pixelsPerUnit = 1.0f;
    Transform2D toPixels;  // layer space to SDL pixels (y down)
  };
  struct Dot {
    float x, y, vx, vy, life, age, size;
  };
  struct ParticleState {
    std::vector<Dot> dots;
    int seenEmitted = 0;
    float spawnCarry = 0.0f;
    unsigned long long lastFrame = 0;
  };

  void Collect(const Node& node, const Transform2D& parent, Group group, int& sequence);
  // Places a sprite on the screen; false when it draws nothing.
  bool PrepareSprite(const Item& item, const View& view, SpriteQuad& quad);
  // True when the opaque sprites placed so far (those drawn later) cover the box.
  bool Hidden(const SDL_FRect& box) const;
  // Places a nine-slice sprite; false when it draws nothing.
  bool PrepareSliced(const Item& item, const View& view, SpriteQuad& quad);
  // Draws a nine-slice sprite.
  void DrawSliced(const Item& item, const SpriteQuad& quad);
  // The clip rectangle of a draw group, cut by the one above it; its index in clips_.
  int AddClip(const Transform2D& toLayer, bool court, Vec2 size, Vec2 pivot, int parent);
  // Makes a clip rectangle the one drawn with (flushing what was queued).
  void UseClip(int clip);
  const View& ViewOf(const Item& item) const { return item.layer < kInterfaceLayer ? court_ : ui_; }
  // Draws a sprite, leaving out the parts that later opaque sprites cover.
  void DrawSprite(size_t index);
  void DrawLine(const Item& item, const View& view);
  void DrawTrail(const Item& item, const View& view);
  void DrawText(const Item& item, const View& view);
  void DrawParticles(const Item& item, const View& view, float dt, unsigned long long frame);
  void Strip(const std::vector<SDL_FPoint>& points, const std::vector<float>& widths, Color start,
             Color end, const void* picture = nullptr);
  void Quad(SDL_Texture* texture, const SDL_FPoint corners[4], float u0, float u1, float v0,
            float v1, Color tint, SDL_BlendMode blend, bool premultiplied);
  // Queues four corners with their own texture coordinates.
  void Quad(SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4], Color tint,
            SDL_BlendMode blend, bool premultiplied);
  SDL_BlendMode ArtBlend(const ArtLibrary::Picture& picture, Color tint) const;
  // Queues a picture of the art library, drawn without blending when it is opaque and untinted.
  void ArtQuad(const SDL_FPoint corners[4], float u0, float u1, float v0, float v1,
               const void* picture, Color tint);
  void Flush();

  SDL_Renderer* renderer_;
  bool software_ = false;  // SDL's software renderer
  ArtLibrary& art_;
  TextPainter& text_;
  std::vector<Item> items_;
  std::vector<SpriteQuad> quads_;
  std::vector<Occluder> occluders_;  // in draw order
  std::vector<SDL_Rect> clips_;      // this frame's clip rectangles, screen pixels
  int currentClip_ = -1;
  View court_;
  View ui_;
  FrameStats stats_;

  // The batch being built: triangles sharing one texture.
  SDL_Texture* batchTexture_ = nullptr;
  SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
  SDL_BlendMode artBlend_ = SDL_BLENDMODE_BLEND;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;

  std::unordered_map<const Particles*, ParticleState> particles_;
  unsigned int particleSeed_ = 12345u;
};
