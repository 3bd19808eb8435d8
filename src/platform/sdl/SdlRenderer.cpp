/*
 * Turns the world's two node trees into batches of SDL triangles, once a frame. Draw sets up both
 * views, gathers items with Collect, sorts them, places the sprites from the top down and then
 * paints from the bottom up. The placing pass fills quads_ and occluders_, which the painting pass
 * reads to leave out the parts of a sprite that later ones cover. Vertices and indices gather in
 * one batch for one texture, blend mode and clip; a change of any of these must send the batch out
 * through Flush first.
 */
#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/DrawGroup.h"
#include "platform/engine/Line.h"
#include "platform/engine/Node.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/World.h"
#include "platform/sdl/ArtLibrary.h"
#include "platform/sdl/TextPainter.h"

namespace {
// Channels are clamped to 0..1 and rounded to bytes. White at alpha 0.5 becomes 128, 128, 128, 128
// when premultiplied and 255, 255, 255, 128 when not, so the caller's choice has to match the
// blend mode it draws with.
SDL_Color ToSdl(Color c, bool premultiply) {
  auto byte = [](float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  float a = std::clamp(c.a, 0.0f, 1.0f);
  if (premultiply) return {byte(c.r * a), byte(c.g * a), byte(c.b * a), byte(a)};
  return {byte(c.r), byte(c.g), byte(c.b), byte(a)};
}

// How an effect's dots move, chosen by words in the effect's name.
struct ParticleStyle {
  float rate;  // dots a second while emitting
  // Speeds and sizes are in units that DrawParticles scales, so one style serves both the court
  // and the interface.
  float speedMin, speedMax;
  float lifeMin, lifeMax;
  float sizeMin, sizeMax;
  // Applied frame by frame: a drag of 4 at 60 frames a second takes about 7% of the speed each
  // frame.
  float drag;    // share of speed lost a second
  // Negative values shrink the dot: -0.6 leaves it at 0.4 of its size when its life ends.
  float growth;  // size gained over a dot's life (1 = doubles)
};

ParticleStyle StyleFor(const std::string& effect) {
  // The search is case-sensitive and finds the word anywhere in the name. The tests below run in
  // order and the first hit wins, so a name with both "Smoke" and "Fire" moves like smoke.
  auto has = [&](const char* word) { return effect.find(word) != std::string::npos; };
  if (has("Smoke")) return {30, 0.4f, 1.2f, 0.8f, 1.4f, 0.35f, 0.6f, 1.5f, 1.5f};
  if (has("Spark")) return {50, 3.0f, 6.0f, 0.15f, 0.35f, 0.08f, 0.15f, 4.0f, -0.5f};
  if (has("Break") || has("Unfreeze") || has("SkinChange"))
    return {60, 3.0f, 7.0f, 0.35f, 0.7f, 0.15f, 0.3f, 3.0f, 0.0f};
  if (has("Fire") || has("Rage")) return {60, 0.8f, 2.0f, 0.25f, 0.5f, 0.2f, 0.35f, 2.0f, -0.6f};
  // Names without a known word still get a style, so a new effect shows dots without a change
  // here.
  return {40, 1.5f, 4.5f, 0.35f, 0.7f, 0.12f, 0.27f, 3.0f, -0.5f};
}

SDL_FPoint Apply(const Transform2D& m, Vec2 p) {
  Vec2 q = m.Apply(p);
  return {q.x, q.y};
}

// A transform that carries a point through a, then b.
Transform2D Then(const Transform2D& first, const Transform2D& second) {
  // In a product the right-hand transform acts on the point first, which is why the two are
  // swapped. Collect's parent * local follows the same rule.
  return second * first;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, ArtLibrary& art, TextPainter& text)
    : renderer_(renderer), art_(art), text_(text) {
  // Blending for premultiplied pictures: result = source + destination * (1 - source alpha), for
  // colour and alpha alike. The source is not multiplied by its alpha again, as that would darken
  // soft edges.
  artBlend_ = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  SDL_RendererInfo info;
  // If SDL can't describe the renderer, it counts as not software and Quad leaves its quads whole.
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Walks the tree depth first and appends one item for each visible component. The group is passed
// by value, so what a node's DrawGroup changes reaches its children but not its siblings. The
// sequence is shared by the whole walk and records tree order for the sort.
void SdlRenderer::Collect(const Node& node, const Transform2D& parent, Group group, int& sequence) {
  // An inactive node takes everything below it out of the frame as well.
  if (!node.activeSelf()) return;
  Transform2D m =
      parent * Transform2D::FromTRS(node.localPosition, node.localRotation, node.localScale);
  // Marks where this node's own items begin. Its DrawGroup may come after its pictures in the
  // component list, so the group is applied to them afterwards, from this index on.
  size_t first = items_.size();
  const DrawGroup* drawGroup = nullptr;
  for (const auto& component : node.components()) {
    const Component* c = component.get();
    if (!c->enabled()) continue;
    if (auto* s = dynamic_cast<const Sprite*>(c)) {
      if (!s->picture.empty() && s->color.a > 0.001f)
        items_.push_back({group.layer, s->order, sequence++, Kind::Sprite, c, m});
    } else if (auto* l = dynamic_cast<const Line*>(c)) {
      // Strip needs a segment to draw, and DrawTrail divides by the number of points less one, so
      // lines and trails with fewer than two points stop here.
      if (l->points.size() >= 2)
        items_.push_back({group.layer, l->order, sequence++, Kind::Line, c, m});
    } else if (auto* t = dynamic_cast<const Trail*>(c)) {
      if (t->points.size() >= 2)
        items_.push_back({group.layer, t->order, sequence++, Kind::Trail, c, m});
    } else if (auto* tx = dynamic_cast<const Text*>(c)) {
      if (!tx->text.empty() && tx->color.a > 0.001f)
        items_.push_back({group.layer, tx->order, sequence++, Kind::Text, c, m});
    } else if (auto* p = dynamic_cast<const Particles*>(c)) {
      // Effects are taken even when they have stopped emitting, because dots already in flight
      // still have to move and fade.
      items_.push_back({group.layer, p->order, sequence++, Kind::Particles, c, m});
    } else if (auto* g = dynamic_cast<const DrawGroup*>(c)) {
      drawGroup = g;
    }
  }
  if (drawGroup) {
    // The group covers the node's own pictures and everything below it.
    group.alpha *= drawGroup->alpha;
    // A fully faded group removes the items its own node just added and returns before the
    // children are visited, so the whole branch costs nothing further.
    if (group.alpha <= 0.001f) {
      items_.resize(first);
      return;
    }
    // Layers of nested groups add up: a group of layer 2 inside one of layer 3 draws at 5.
    // Negative layers count as 0, so a group can't sink below the one around it.
    group.layer += std::max(drawGroup->layer, 0);
    if (drawGroup->clip)
      group.clip = AddClip(m, group.layer < kInterfaceLayer, drawGroup->clipSize,
                           drawGroup->clipPivot, group.clip);
    // Gives the node's own items the raised layer too. They were stored with the layer that held
    // before the group was found.
    for (size_t i = first; i < items_.size(); ++i) items_[i].layer = group.layer;
  }
  // Covers groups inherited from further up as well as this node's own, so it stands outside the
  // block above.
  if (group.alpha < 1.0f || group.clip >= 0)
    for (size_t i = first; i < items_.size(); ++i) {
      items_[i].alpha = group.alpha;
      items_[i].clip = group.clip;
    }
  for (const auto& child : node.children()) Collect(*child, m, group, sequence);
}

// Stores a clip rectangle in pixels and returns its index in clips_. The court_ and ui_ views must
// already be set for this frame, which is why Draw fills them before it calls Collect.
int SdlRenderer::AddClip(const Transform2D& toLayer, bool court, Vec2 size, Vec2 pivot,
                         int parent) {
  const View& view = court ? court_ : ui_;
  Transform2D m = view.toPixels * toLayer;
  Vec2 lo{-pivot.x * size.x, -pivot.y * size.y};
  // All four corners are carried over because the view flips y and a node may be turned. SDL clips
  // to upright rectangles, so a turned group is clipped to the box around it.
  Vec2 corners[4] = {m.Apply(lo), m.Apply({lo.x + size.x, lo.y}), m.Apply(lo + size),
                     m.Apply({lo.x, lo.y + size.y})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  SDL_Rect r{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
  // The edges are rounded, not the length, so that neighbouring clips meet without a gap. From
  // 10.4 to 20.6 gives 10 to 21, a width of 11, where rounding the length of 10.2 would give 10.
  r.w = std::max(0, static_cast<int>(std::lround(x1)) - r.x);
  r.h = std::max(0, static_cast<int>(std::lround(y1)) - r.y);
  if (parent >= 0) {
    SDL_Rect cut;
    // A group wholly outside its parent's clip keeps a rectangle of zero size. Draw then finds no
    // overlap with it and leaves out the upright sprites inside.
    if (!SDL_IntersectRect(&r, &clips_[static_cast<size_t>(parent)], &cut)) cut = {r.x, r.y, 0, 0};
    r = cut;
  }
  clips_.push_back(r);
  return static_cast<int>(clips_.size()) - 1;
}

// Switches the clip by index, with -1 for none. The waiting batch was queued under the old clip,
// so it goes out before the rectangle changes; items that share a clip can still share a batch.
void SdlRenderer::UseClip(int clip) {
  if (clip == currentClip_) return;
  Flush();
  currentClip_ = clip;
  if (clip < 0) {
    SDL_RenderSetClipRect(renderer_, nullptr);
  } else {
    SDL_RenderSetClipRect(renderer_, &clips_[static_cast<size_t>(clip)]);
  }
}

// Draws one frame. The order of its steps matters: views before Collect, the sort before sprites
// are placed, and all sprites placed before the first is drawn, since occluders_ holds positions
// in the sorted list.
void SdlRenderer::Draw(const World& world) {
  stats_ = {};
  items_.clear();
  clips_.clear();

  const Screen& screen = world.screen();
  const Camera& camera = world.camera();
  float h = static_cast<float>(screen.height);
  float w = static_cast<float>(screen.width);

  // Court: world -> camera space -> pixels (origin bottom-left) -> SDL pixels (y down).
  View& court = court_;
  court.court = true;
  // The orthographic size is half the height seen: with 1920 pixels and a size of 10, one unit is
  // 96 pixels.
  court.pixelsPerUnit = h / (2.0f * camera.orthographicSize);
  // Undoes the camera: the right-hand factor first moves the camera to the origin, then the
  // left-hand one turns the world back. Swapped, a turned camera would swing the court around the
  // wrong point.
  Transform2D cameraInverse = Transform2D::FromTRS({}, -camera.rotation, {1, 1}) *
                              Transform2D::FromTRS(-camera.position, 0, {1, 1});
  // The negative y scale turns the world's upward y into SDL's downward y, and the offset puts the
  // origin at the middle of the screen.
  Transform2D courtToScreen =
      Transform2D::FromTRS({w * 0.5f, h * 0.5f}, 0, {court.pixelsPerUnit, -court.pixelsPerUnit});
  court.toPixels = courtToScreen * cameraInverse;

  // Interface: layout units around the centre, 1920 high.
  View& ui = ui_;
  ui.court = false;
  ui.pixelsPerUnit = screen.LayoutScale();
  ui.toPixels =
      Transform2D::FromTRS({w * 0.5f, h * 0.5f}, 0, {ui.pixelsPerUnit, -ui.pixelsPerUnit});

  int sequence = 0;
  Collect(world.root(), Transform2D{}, Group{0}, sequence);
  // The sequence runs on from the world's tree, so numbers stay unique across both trees.
  Collect(world.uiRoot(), Transform2D{}, Group{kInterfaceLayer}, sequence);
  // The unique sequence settles every tie, so equal layers and orders keep their tree order
  // although std::sort is not stable. Without it, overlapping pictures could swap places between
  // frames.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });

  // Sprites are placed first, so that each knows which later opaque sprites hide parts of it.
  // They are placed from the top down: one wholly hidden by those above it is left out before
  // its picture is rasterised (the court under a menu's opaque backdrop).
  quads_.clear();
  occluders_.clear();
  // The index is tested before it is lowered, which lets an unsigned counter run down to 0. At
  // each step occluders_ holds only sprites above this one, as Hidden needs.
  for (size_t i = items_.size(); i-- > 0;) {
    Item& item = items_[i];
    if (item.kind != Kind::Sprite) continue;
    SpriteQuad quad;
    // A sprite turned away here gets no quad, and DrawSprite skips it later by its negative index.
    if (!PrepareSprite(item, ViewOf(item), quad)) continue;
    if (item.clip >= 0 && quad.aligned) {
      // A clipped sprite hides only what it draws inside its clip, and one wholly outside it is
      // left out.
      const SDL_Rect& c = clips_[static_cast<size_t>(item.clip)];
      SDL_FRect clip{static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
                     static_cast<float>(c.h)};
      SDL_FRect cut;
      if (!SDL_IntersectFRect(&quad.box, &clip, &cut)) continue;
      if (quad.picture.opaque && quad.tint.a >= 1.0f && !quad.sliced) {
        // Only the part inside the clip is recorded. A sprite from 0 to 100 clipped to 20..60
        // hides 20..60, and what lies under the rest must still be drawn.
        occluders_.push_back({i, cut});
        item.quad = static_cast<int>(quads_.size());
        quads_.push_back(quad);
        continue;
      }
    }
    item.quad = static_cast<int>(quads_.size());
    // Only a sprite that overwrites each pixel of its box may hide others. A faded tint, a turned
    // sprite or a sliced panel with clear corners would leave holes showing the background.
    if (quad.aligned && quad.picture.opaque && quad.tint.a >= 1.0f && !quad.sliced)
      occluders_.push_back({i, quad.box});
    quads_.push_back(quad);
  }
  // The backward walk stored them from the top down. They are turned into drawing order here, so
  // DrawSprite cuts with the nearest later sprites first.
  std::reverse(occluders_.begin(), occluders_.end());

  // The clear is left out when an opaque sprite fills the whole back buffer anyway.
  int outputW = 0, outputH = 0;
  // A failed query leaves 0, which makes the test below false, so the screen is cleared.
  if (SDL_GetRendererOutputSize(renderer_, &outputW, &outputH) != 0) outputW = outputH = 0;
  // One sprite must cover the screen alone; several that cover it together still get the clear.
  bool covered = std::any_of(occluders_.begin(), occluders_.end(), [&](const Occluder& o) {
    return outputW > 0 && o.box.x <= 0.0f && o.box.y <= 0.0f &&
           o.box.x + o.box.w >= static_cast<float>(outputW) &&
           o.box.y + o.box.h >= static_cast<float>(outputH);
  });
  if (!covered) {
    SDL_Color clear = ToSdl(clearColor, false);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
  }
  // Geometry without a texture takes the renderer's own blend mode, so plain lines and trails need
  // this to fade.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  float dt = world.clock().unscaledDeltaTime;
  unsigned long long frame = world.clock().frameCount;
  // Matches the state the last frame left behind, where the clip was taken off at the end. UseClip
  // compares against this value to skip needless switches.
  currentClip_ = -1;
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    const View& view = ViewOf(item);
    UseClip(item.clip);
    switch (item.kind) {
      case Kind::Sprite:
        DrawSprite(i);
        break;
      case Kind::Line:
        DrawLine(item, view);
        break;
      case Kind::Trail:
        DrawTrail(item, view);
        break;
      case Kind::Text:
        DrawText(item, view);
        break;
      case Kind::Particles:
        DrawParticles(item, view, dt, frame);
        break;
    }
  }
  // The last shapes are still waiting at this point. They must reach SDL before the clip is
  // removed and before the text painter closes the frame, as the batch may be using one of its
  // textures.
  Flush();
  UseClip(-1);
  text_.EndFrame();
  // Effects that were not drawn this frame are gone from the tree.
  for (auto it = particles_.begin(); it != particles_.end();)
    it = it->second.lastFrame + 2 < frame ? particles_.erase(it) : std::next(it);
}

// Sends the waiting batch to SDL and empties it. The batch's texture and blend mode are kept, so
// the next shape of the same kind goes on without a switch. Calling it with nothing queued does
// nothing.
void SdlRenderer::Flush() {
  if (!indices_.empty()) {
    // The blend mode is taken when the batch is queued, so each batch may have its own.
    if (batchTexture_) SDL_SetTextureBlendMode(batchTexture_, batchBlend_);
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(),
                       static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    stats_.triangles += static_cast<int>(indices_.size() / 3);
    ++stats_.batches;
  }
  // Both lists are emptied together because the indices count from the start of the batch's
  // vertices.
  vertices_.clear();
  indices_.clear();
}

// Takes a rectangle of the texture and pairs its edges with the corners. v0 is the picture's top
// and v1 its bottom, so the bottom corners come first with v1.
void SdlRenderer::Quad(SDL_Texture* texture, const SDL_FPoint corners[4], float u0, float u1,
                       float v0, float v1, Color tint, SDL_BlendMode blend, bool premultiplied) {
  // corners: bottom-left, bottom-right, top-right, top-left of the picture.
  SDL_FPoint uv[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
  Quad(texture, corners, uv, tint, blend, premultiplied);
}

void SdlRenderer::Quad(SDL_Texture* texture, const SDL_FPoint corners[4], const SDL_FPoint uv[4],
                       Color tint, SDL_BlendMode blend, bool premultiplied) {
  if (texture != batchTexture_ || blend != batchBlend_) {
    // The flush comes before the new texture and blend mode are stored, because Flush draws the
    // waiting triangles with the stored ones.
    Flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
  }
  SDL_Color c = ToSdl(tint, premultiplied);
  // SDL's software triangles lose their texture coordinates' precision when a few texels are
  // stretched over a large area (a big panel's middle then shows other pictures of the atlas):
  // there a textured quad is cut into tiles no larger than kSoftwareTile pixels a side. Quads
  // drawn near their pictures' own size stay whole (the tiles' shared edges can show).
  constexpr float kSoftwareTile = 160.0f;
  constexpr float kStretched = 3.0f;  // drawn pixels per texel
  int across = 1, down = 1;
  int textureW = 0, textureH = 0;
  if (software_ && texture &&
      SDL_QueryTexture(texture, nullptr, nullptr, &textureW, &textureH) == 0) {
    auto length = [](SDL_FPoint a, SDL_FPoint b) { return std::hypot(b.x - a.x, b.y - a.y); };
    // The longer of two opposite edges is taken, so a quad of uneven shape is still cut finely
    // enough.
    float width = std::max(length(corners[0], corners[1]), length(corners[3], corners[2]));
    float height = std::max(length(corners[0], corners[3]), length(corners[1], corners[2]));
    float texelsW = std::fabs(uv[1].x - uv[0].x) * static_cast<float>(textureW);
    float texelsH = std::fabs(uv[3].y - uv[0].y) * static_cast<float>(textureH);
    // Both limits must be passed. A panel 480 pixels wide drawn from 40 texels is over 160 and
    // over 3 * 40 = 120, so it gets ceil(480 / 160) = 3 tiles; drawn from 200 texels it stays
    // whole. The cap of 64 bounds the number of vertices.
    if (width > kSoftwareTile && width > kStretched * texelsW)
      across = std::min(static_cast<int>(std::ceil(width / kSoftwareTile)), 64);
    if (height > kSoftwareTile && height > kStretched * texelsH)
      down = std::min(static_cast<int>(std::ceil(height / kSoftwareTile)), 64);
  }
  auto mix = [](SDL_FPoint a, SDL_FPoint b, float f) {
    return SDL_FPoint{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
  };
  // A point of the quad (and its texture coordinate) at fractions along its bottom and side.
  auto at = [&](const SDL_FPoint q[4], float s, float t) {
    return mix(mix(q[0], q[1], s), mix(q[3], q[2], s), t);
  };
  // The batch may already hold other shapes, so this quad's indices start after their vertices.
  int base = static_cast<int>(vertices_.size());
  // Neighbouring tiles share their vertices: 3 tiles across and 1 down give 4 * 2 = 8 vertices and
  // 6 triangles. An uncut quad gives the usual 4 and 2.
  for (int j = 0; j <= down; ++j) {
    float t = static_cast<float>(j) / static_cast<float>(down);
    for (int i = 0; i <= across; ++i) {
      float s = static_cast<float>(i) / static_cast<float>(across);
      vertices_.push_back({at(corners, s, t), c, at(uv, s, t)});
    }
  }
  const int row = across + 1;
  for (int j = 0; j < down; ++j) {
    for (int i = 0; i < across; ++i) {
      // The cell's bottom-left vertex; a + row is the one above it on the side. The two triangles
      // share the diagonal from a to a + row + 1.
      int a = base + j * row + i;
      for (int k : {a, a + 1, a + row + 1, a, a + row + 1, a + row}) indices_.push_back(k);
    }
  }
}

SDL_BlendMode SdlRenderer::ArtBlend(const ArtLibrary::Picture& picture, Color tint) const {
  // With full alpha each pixel simply replaces what is below, so reading and mixing the background
  // can be saved. A tint's colour doesn't matter here, only its alpha.
  if (picture.opaque && tint.a >= 1.0f) return SDL_BLENDMODE_NONE;
  return art_.premultiplied() ? artBlend_ : SDL_BLENDMODE_BLEND;
}

// Coordinates run from 0 to 1 over the picture and are mapped to its place in the texture: half
// way across a picture lying at 0.25..0.5 is 0.375. The pointer must be to an ArtLibrary::Picture,
// as the cast is unchecked.
void SdlRenderer::ArtQuad(const SDL_FPoint corners[4], float u0, float u1, float v0, float v1,
                          const void* picture, Color tint) {
  const auto& p = *static_cast<const ArtLibrary::Picture*>(picture);
  bool premultiplied = art_.premultiplied();
  SDL_BlendMode blend = ArtBlend(p, tint);
  auto u = [&](float t) { return p.u0 + (p.u1 - p.u0) * t; };
  auto v = [&](float t) { return p.v0 + (p.v1 - p.v0) * t; };
  Quad(p.texture, corners, u(u0), u(u1), v(v0), v(v1), tint, blend, premultiplied);
}

// True only when a single occluder holds the whole box. A sprite hidden by two of them together
// passes here, and DrawSprite later cuts it away to nothing.
bool SdlRenderer::Hidden(const SDL_FRect& box) const {
  return std::any_of(occluders_.begin(), occluders_.end(), [&](const Occluder& o) {
    return box.x >= o.box.x && box.y >= o.box.y && box.x + box.w <= o.box.x + o.box.w &&
           box.y + box.h <= o.box.y + o.box.h;
  });
}

// Fills in a nine-slice sprite's tint, box and picture, and returns false when there is nothing to
// draw. The corners are left unset, as DrawSliced works out its own from the item.
bool SdlRenderer::PrepareSliced(const Item& item, const View& view, SpriteQuad& quad) {
  const auto& s = *static_cast<const Sprite*>(item.component);
  Vec2 scale = item.matrix.Scale();
  float pw = std::fabs(s.size.x * scale.x) * view.pixelsPerUnit;
  float ph = std::fabs(s.size.y * scale.y) * view.pixelsPerUnit;
  Vec2 intrinsic = art_.IntrinsicSize(s.picture);
  // Panels under half a pixel are dropped. The picture's own size must be above zero because
  // DrawSliced divides by it.
  if (pw < 0.5f || ph < 0.5f || intrinsic.x <= 0 || intrinsic.y <= 0) return false;
  // Rasterised so that its borders have the size they are drawn at.
  float k = s.sliceScale * std::max(std::fabs(scale.x), std::fabs(scale.y)) * view.pixelsPerUnit;
  quad.tint = s.color.WithAlpha(s.color.a * item.alpha);
  quad.sliced = true;
  Transform2D m = Then(item.matrix, view.toPixels);
  float x0 = -s.pivot.x * s.size.x, y0 = -s.pivot.y * s.size.y;
  SDL_FPoint c[4] = {Apply(m, {x0, y0}), Apply(m, {x0 + s.size.x, y0}),
                     Apply(m, {x0 + s.size.x, y0 + s.size.y}), Apply(m, {x0, y0 + s.size.y})};
  // The box around all four corners, even for a turned panel. It can only be too large, which
  // means some hidden panels are still drawn but no visible one is lost.
  float left = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
  float right = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  float top = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
  float bottom = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  quad.aligned = true;  // its box serves the clip's culling; sliced pictures hide nothing
  quad.box = {left, top, right - left, bottom - top};
  // Tested before the picture is fetched, so a covered panel is not rasterised.
  if (Hidden(quad.box)) return false;
  quad.picture = art_.Get(s.picture, intrinsic.x * k, intrinsic.y * k);
  return static_cast<bool>(quad.picture);
}

// Draws the panel as a grid of 3 by 3 cells: corners keep their proportions, edges stretch one way
// and the centre both ways.
void SdlRenderer::DrawSliced(const Item& item, const SpriteQuad& q) {
  const auto& s = *static_cast<const Sprite*>(item.component);
  Vec2 intrinsic = art_.IntrinsicSize(s.picture);
  Transform2D m = Then(item.matrix, ViewOf(item).toPixels);
  float x0 = -s.pivot.x * s.size.x, x3 = x0 + s.size.x;
  float y0 = -s.pivot.y * s.size.y, y3 = y0 + s.size.y;
  // Borders in node units, shrunk together when the panel is smaller than its corners.
  float l = s.slice.left * s.sliceScale, r = s.slice.right * s.sliceScale;
  float b = s.slice.bottom * s.sliceScale, t = s.slice.top * s.sliceScale;
  float w = std::fabs(s.size.x), h = std::fabs(s.size.y);
  // Borders of 30 and 30 on a panel 40 wide are scaled by 40 / 60 to 20 each. The centre column is
  // then empty and is skipped in the loop. Without this the corners would overlap.
  if (l + r > w && l + r > 0) {
    float f = w / (l + r);
    l *= f;
    r *= f;
  }
  if (b + t > h && b + t > 0) {
    float f = h / (b + t);
    b *= f;
    t *= f;
  }
  float xs[4] = {x0, x0 + l, x3 - r, x3};
  float ys[4] = {y0, y0 + b, y3 - t, y3};
  // Taken from the picture's full borders, not the shrunk ones, so a small panel shows its corners
  // squeezed and not cut off.
  float us[4] = {0.0f, s.slice.left / intrinsic.x, 1.0f - s.slice.right / intrinsic.x, 1.0f};
  // Picture rows run down from its top: v is 1 at the bottom edge.
  float vs[4] = {1.0f, 1.0f - s.slice.bottom / intrinsic.y, s.slice.top / intrinsic.y, 0.0f};
  // The centre cell lies inside the picture's middle half when every border is a quarter or more.
  bool solidMiddle = q.picture.opaqueMiddle && q.tint.a >= 1.0f && us[1] >= 0.25f &&
                     us[2] <= 0.75f && vs[2] >= 0.25f && vs[1] <= 0.75f;
  for (int j = 0; j < 3; ++j) {
    // Rows and columns without a size, such as a border of 0, add no triangles.
    if (ys[j + 1] - ys[j] <= 1e-4f) continue;
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] - xs[i] <= 1e-4f) continue;
      SDL_FPoint corners[4] = {Apply(m, {xs[i], ys[j]}), Apply(m, {xs[i + 1], ys[j]}),
                               Apply(m, {xs[i + 1], ys[j + 1]}), Apply(m, {xs[i], ys[j + 1]})};
      if (i == 1 && j == 1 && solidMiddle) {
        // The stretched centre covers all it draws: no blending, the cheapest fill.
        const ArtLibrary::Picture& p = q.picture;
        auto u = [&](float f) { return p.u0 + (p.u1 - p.u0) * f; };
        auto v = [&](float f) { return p.v0 + (p.v1 - p.v0) * f; };
        // Calls Quad directly because ArtQuad would choose blending: the picture as a whole isn't
        // opaque, only its middle. The edges are those of row 1 and column 1, with the top v
        // first.
        Quad(p.texture, corners, u(us[1]), u(us[2]), v(vs[2]), v(vs[1]), q.tint, SDL_BLENDMODE_NONE,
             art_.premultiplied());
        continue;
      }
      // Row j runs upward in the panel while v runs downward in the picture, so the upper edge j +
      // 1 is passed as the top.
      ArtQuad(corners, us[i], us[i + 1], vs[j + 1], vs[j], &q.picture, q.tint);
    }
  }
}

// Works out where a sprite lands on the screen and fetches its picture. It returns false for one
// too small, hidden or without a picture. Sprites above it must have been handled already, since
// Hidden looks at the occluders they left.
bool SdlRenderer::PrepareSprite(const Item& item, const View& view, SpriteQuad& quad) {
  const auto& s = *static_cast<const Sprite*>(item.component);
  if (s.slice.any()) return PrepareSliced(item, view, quad);
  Transform2D m = Then(item.matrix, view.toPixels);
  Vec2 scale = item.matrix.Scale();
  float pw = std::fabs(s.size.x * scale.x) * view.pixelsPerUnit;
  float ph = std::fabs(s.size.y * scale.y) * view.pixelsPerUnit;
  if (pw < 0.5f || ph < 0.5f) return false;
  // The pivot is a fraction of the size and lies at the node's position: 0.5 on a width of 4 gives
  // -2 to 2.
  float x0 = -s.pivot.x * s.size.x, x1 = (1.0f - s.pivot.x) * s.size.x;
  float y0 = -s.pivot.y * s.size.y, y1 = (1.0f - s.pivot.y) * s.size.y;
  SDL_FPoint* c = quad.corners;
  c[0] = Apply(m, {x0, y0});
  c[1] = Apply(m, {x1, y0});
  c[2] = Apply(m, {x1, y1});
  c[3] = Apply(m, {x0, y1});
  // A flip swaps the texture coordinates and leaves the corners alone, so the box and the hiding
  // tests are the same for both.
  quad.u0 = s.flipX ? 1.0f : 0.0f;
  quad.u1 = s.flipX ? 0.0f : 1.0f;
  quad.v0 = s.flipY ? 1.0f : 0.0f;
  quad.v1 = s.flipY ? 0.0f : 1.0f;
  quad.tint = s.color.WithAlpha(s.color.a * item.alpha);

  // An upright sprite (turned by a multiple of a quarter at most) gets its corners snapped onto
  // its rectangle, so that what it hides is exactly what it draws.
  constexpr float kEps = 1e-3f;
  // Corners come out of float arithmetic, so edges count as straight within a thousandth of a
  // pixel.
  auto same = [](float a, float b) { return std::fabs(a - b) < kEps; };
  bool upright =
      same(c[0].x, c[3].x) && same(c[1].x, c[2].x) && same(c[0].y, c[1].y) && same(c[2].y, c[3].y);
  bool sideways =
      same(c[0].y, c[3].y) && same(c[1].y, c[2].y) && same(c[0].x, c[1].x) && same(c[2].x, c[3].x);
  if (upright || sideways) {
    float left = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    float right = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float top = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    float bottom = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    if (right - left > kEps && bottom - top > kEps) {
      for (int i = 0; i < 4; ++i) {
        // Each coordinate moves to the nearer edge, so opposite corners share exact values.
        // DrawSprite can then cut the box without slivers left by rounding.
        c[i].x = c[i].x - left < right - c[i].x ? left : right;
        c[i].y = c[i].y - top < bottom - c[i].y ? top : bottom;
      }
      quad.aligned = true;
      quad.box = {left, top, right - left, bottom - top};
    }
  }
  // A turned sprite is judged by the box around it: if that is wholly covered, so is the sprite.
  SDL_FRect bounds = quad.box;
  if (!quad.aligned) {
    float left = std::min({c[0].x, c[1].x, c[2].x, c[3].x});
    float top = std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    bounds = {left, top, std::max({c[0].x, c[1].x, c[2].x, c[3].x}) - left,
              std::max({c[0].y, c[1].y, c[2].y, c[3].y}) - top};
  }
  if (Hidden(bounds)) return false;
  // Upright, a large picture is had at its exact size and drawn texel for pixel.
  quad.picture = art_.Get(s.picture, pw, ph, quad.aligned);
  return static_cast<bool>(quad.picture);
}

// Draws one placed sprite without the parts that later opaque sprites will paint over. Leaving
// them out saves filling those pixels twice and doesn't change the image.
void SdlRenderer::DrawSprite(size_t index) {
  const Item& item = items_[index];
  if (item.quad < 0) return;
  const SpriteQuad& q = quads_[static_cast<size_t>(item.quad)];
  const ArtLibrary::Picture& p = q.picture;
  ++stats_.sprites;
  if (q.sliced) {
    DrawSliced(item, q);
    return;
  }
  // A turned sprite isn't a rectangle on the screen, so it can't be cut into strips and is drawn
  // whole.
  if (!q.aligned) {
    ArtQuad(q.corners, q.u0, q.u1, q.v0, q.v1, &p, q.tint);
    return;
  }

  // What is left of the sprite's rectangle once the later opaque sprites are taken out of it:
  // each one cuts a piece into up to four strips around it.
  struct Box {
    float x0, y0, x1, y1;
  };
  Box whole{q.box.x, q.box.y, q.box.x + q.box.w, q.box.y + q.box.h};
  std::vector<Box> pieces{whole}, next;
  bool cut = false;
  // Stops the cutting when many small sprites lie on top. What is left uncut is drawn in full and
  // covered afterwards, so stopping early costs only time.
  constexpr size_t kMostPieces = 32;
  for (const Occluder& o : occluders_) {
    // Sprites at or before this position are drawn earlier, or are this sprite itself, and can't
    // cover it.
    if (o.item <= index) continue;
    if (pieces.empty() || pieces.size() > kMostPieces) break;
    Box h{o.box.x, o.box.y, o.box.x + o.box.w, o.box.y + o.box.h};
    next.clear();
    for (const Box& b : pieces) {
      float ix0 = std::max(b.x0, h.x0), ix1 = std::min(b.x1, h.x1);
      float iy0 = std::max(b.y0, h.y0), iy1 = std::min(b.y1, h.y1);
      // Boxes that only touch don't overlap, so the piece is kept as it is.
      if (!(ix0 < ix1 && iy0 < iy1)) {
        next.push_back(b);
        continue;
      }
      cut = true;
      // The upper and lower strips take the full width and the side strips only the height
      // between, so no pixel is drawn twice. Cutting 20..60 both ways from a square of 0..100
      // leaves rows 0..20 and 60..100, and columns 0..20 and 60..100 beside the gap.
      if (iy0 > b.y0) next.push_back({b.x0, b.y0, b.x1, iy0});
      if (iy1 < b.y1) next.push_back({b.x0, iy1, b.x1, b.y1});
      if (ix0 > b.x0) next.push_back({b.x0, iy0, ix0, iy1});
      if (ix1 < b.x1) next.push_back({ix1, iy0, b.x1, iy1});
    }
    pieces.swap(next);
  }
  // An untouched sprite keeps its own corners and needs no coordinates worked out again.
  if (!cut) {
    ArtQuad(q.corners, q.u0, q.u1, q.v0, q.v1, &p, q.tint);
    return;
  }

  // Texture coordinates of a screen point, from the sprite's corners (an affine map).
  const SDL_FPoint* c = q.corners;
  SDL_FPoint e1{c[1].x - c[0].x, c[1].y - c[0].y}, e2{c[3].x - c[0].x, c[3].y - c[0].y};
  // The area spanned by the sprite's bottom and side edges, with a sign for mirrored ones. It
  // divides below, so a value near zero ends the drawing.
  float det = e1.x * e2.y - e1.y * e2.x;
  if (std::fabs(det) < 1e-6f) return;
  auto uvAt = [&](float x, float y) {
    float dx = x - c[0].x, dy = y - c[0].y;
    // Solves point = corner 0 + s * bottom edge + t * side edge. Using the edges, not the box,
    // makes this hold for sprites turned by a quarter and for mirrored ones too.
    float s = (dx * e2.y - dy * e2.x) / det;
    float t = (e1.x * dy - e1.y * dx) / det;
    float u = q.u0 + (q.u1 - q.u0) * s;
    // The picture's bottom lies at t = 0, so v starts from v1 and runs to v0, as in Quad.
    float v = q.v1 + (q.v0 - q.v1) * t;
    return SDL_FPoint{p.u0 + (p.u1 - p.u0) * u, p.v0 + (p.v1 - p.v0) * v};
  };
  SDL_BlendMode blend = ArtBlend(p, q.tint);
  for (const Box& b : pieces) {
    // These corners begin at the top of the screen, unlike a sprite's own. That does no harm, as
    // each gets its texture coordinate from its position.
    SDL_FPoint corners[4] = {{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}};
    SDL_FPoint uv[4];
    for (int i = 0; i < 4; ++i) uv[i] = uvAt(corners[i].x, corners[i].y);
    Quad(p.texture, corners, uv, q.tint, blend, art_.premultiplied());
  }
}

// Turns a row of pixel points into a ribbon with a width at each point; widths must have as many
// entries as points. Colours, and the picture if there is one, run along its length.
void SdlRenderer::Strip(const std::vector<SDL_FPoint>& points, const std::vector<float>& widths,
                        Color start, Color end, const void* picture) {
  size_t n = points.size();
  if (n < 2) return;
  // A textured line stretches its picture along its length, across its width.
  const auto* art = static_cast<const ArtLibrary::Picture*>(picture);
  SDL_Texture* texture = art ? art->texture : nullptr;
  // Without a picture the colours stay straight, to match the plain blend mode chosen next.
  bool premultiplied = art && art_.premultiplied();
  SDL_BlendMode blend = premultiplied ? artBlend_ : SDL_BLENDMODE_BLEND;
  // The vertices are added here without Quad, so the same change of batch has to be made by hand.
  if (batchTexture_ != texture || batchBlend_ != blend) {
    Flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
  }
  std::vector<float> along(n, 0.0f);
  for (size_t i = 1; i < n; ++i)
    along[i] =
        along[i - 1] + std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
  // Points that all coincide have no length; 1 avoids a division by zero.
  float total = along[n - 1] > 0 ? along[n - 1] : 1.0f;
  int base = static_cast<int>(vertices_.size());
  for (size_t i = 0; i < n; ++i) {
    // The direction at a point is taken from its neighbours on both sides, so neighbouring
    // segments share one edge at a bend and leave no gap. The two ends use their only segment.
    const SDL_FPoint& a = points[i > 0 ? i - 1 : 0];
    const SDL_FPoint& b = points[i + 1 < n ? i + 1 : n - 1];
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::hypot(dx, dy);
    // The direction turned by a quarter, at length 1. Where the neighbours coincide it is zero,
    // and the ribbon narrows to nothing at that point.
    float nx = len > 1e-4f ? -dy / len : 0.0f, ny = len > 1e-4f ? dx / len : 0.0f;
    float half = widths[i] * 0.5f;
    float f = along[i] / total;
    // The colour follows the distance covered, while the callers set the widths by point number,
    // so the two can run apart when points are unevenly spaced.
    SDL_Color c = ToSdl(Color::Lerp(start, end, f), premultiplied);
    float u = art ? art->u0 + (art->u1 - art->u0) * f : 0.0f;
    float v0 = art ? art->v0 : 0.0f, v1 = art ? art->v1 : 0.0f;
    vertices_.push_back({{points[i].x + nx * half, points[i].y + ny * half}, c, {u, v0}});
    vertices_.push_back({{points[i].x - nx * half, points[i].y - ny * half}, c, {u, v1}});
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    int k = base + static_cast<int>(i) * 2;
    // Each point added two vertices, one on either side. Entries 0 and 1 are this point's and 2
    // and 3 the next one's, which makes two triangles for each segment.
    for (int j : {0, 1, 3, 0, 3, 2}) indices_.push_back(k + j);
  }
}

void SdlRenderer::DrawLine(const Item& item, const View& view) {
  const auto& l = *static_cast<const Line*>(item.component);
  // Points in world space go straight to the view, and the node's position, turn and scale are
  // left out for them, including the scale of the width below.
  Transform2D toLayer = l.worldSpace ? Transform2D{} : item.matrix;
  Transform2D m = Then(toLayer, view.toPixels);
  float widthScale = l.worldSpace ? 1.0f : std::fabs(item.matrix.Scale().x);
  std::vector<SDL_FPoint> pts;
  std::vector<float> widths;
  size_t n = l.points.size();
  for (size_t i = 0; i < n; ++i) {
    pts.push_back(Apply(m, l.points[i]));
    float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
    widths.push_back((l.startWidth + (l.endWidth - l.startWidth) * t) * widthScale *
                     view.pixelsPerUnit);
  }
  ArtLibrary::Picture picture;
  if (!l.texture.empty()) {
    float length = 0, widest = 0;
    for (size_t i = 1; i < pts.size(); ++i)
      length += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    for (float w : widths) widest = std::max(widest, w);
    // The length asked for is capped at 256 pixels and the picture stretched over the rest, so a
    // long line doesn't need a huge raster. The minimum of 8 across keeps some detail for thin
    // lines.
    picture = art_.Get(l.texture, std::min(length, 256.0f), std::max(widest, 8.0f));
  }
  Strip(pts, widths, l.startColor.WithAlpha(l.startColor.a * item.alpha),
        l.endColor.WithAlpha(l.endColor.a * item.alpha), picture ? &picture : nullptr);
  ++stats_.lines;
}

// Draws the recorded positions as one ribbon without a picture. Its points are already in the
// layer's units, so only the view is applied; the node adds just its scale to the width.
void SdlRenderer::DrawTrail(const Item& item, const View& view) {
  const auto& t = *static_cast<const Trail*>(item.component);
  float widthScale = std::fabs(item.matrix.Scale().x);
  std::vector<SDL_FPoint> pts;
  std::vector<float> widths;
  size_t n = t.points.size();
  // Newest point last: the trail starts at the ball and thins toward its tail.
  for (size_t i = 0; i < n; ++i) {
    const auto& p = t.points[n - 1 - i];
    pts.push_back(Apply(view.toPixels, p.position));
    // Runs from 0 at the newest point to 1 at the oldest. Collect lets through only trails of two
    // points or more, so the divisor is at least 1.
    float f = static_cast<float>(i) / static_cast<float>(n - 1);
    widths.push_back((t.startWidth + (t.endWidth - t.startWidth) * f) * widthScale *
                     view.pixelsPerUnit);
  }
  Strip(pts, widths, t.startColor.WithAlpha(t.startColor.a * item.alpha),
        t.endColor.WithAlpha(t.endColor.a * item.alpha));
  ++stats_.lines;
}

// Renders each run of the text at its pixel size, adds up the widths, and then lays the runs side
// by side from the aligned start. Two passes are needed because centring depends on the total
// width.
void SdlRenderer::DrawText(const Item& item, const View& view) {
  const auto& t = *static_cast<const Text*>(item.component);
  float scaleY = std::fabs(item.matrix.Scale().y);
  int pixelHeight = static_cast<int>(std::lround(t.size * scaleY * view.pixelsPerUnit));
  if (pixelHeight < 3) return;
  float alpha = t.color.a * item.alpha;
  if (alpha <= 0.001f) return;
  // Local units per text pixel.
  float k = t.size / static_cast<float>(pixelHeight);
  // A fourteenth of the height in whole pixels and at least 1: text of 56 pixels gets 4, and
  // anything below 28 gets 1.
  int outline = t.outline.a > 0.001f ? std::max(1, pixelHeight / 14) : 0;
  auto runs = TextPainter::SplitRuns(t.text, t.richText);
  struct Placed {
    TextPainter::Rendered body;
    TextPainter::Rendered outline;
    std::string symbol;
    float width;
  };
  std::vector<Placed> placed;
  float total = 0.0f;
  // Line breaks and wrapping are used only when the text is a single run. Several runs are placed
  // in one row, where a run of many lines would not fit.
  bool lines = runs.size() == 1 && t.text.find('\n') != std::string::npos;
  // The width limit is in local units and the painter is given pixels: 300 units at 0.5 units a
  // pixel is 600.
  int wrap = (t.maxWidth > 0 && runs.size() == 1) ? static_cast<int>(t.maxWidth / k) : 0;
  float height = static_cast<float>(pixelHeight);
  int wrapAlign = t.align == Text::Align::Left ? -1 : t.align == Text::Align::Right ? 1 : 0;
  int font = static_cast<int>(t.font);
  for (const auto& run : runs) {
    Placed p;
    if (!run.symbol.empty()) {
      p.symbol = run.symbol;
      // The slot is a little wider than the symbol, which is drawn at 0.9 of the height, so it has
      // room on both sides. A symbol without a picture still leaves its gap.
      p.width = pixelHeight * 1.05f;
    } else {
      p.body = text_.Render(run.text, pixelHeight, t.bold, 0, wrap, wrapAlign, font, lines);
      // A run that renders to nothing is dropped and adds no width.
      if (!p.body.texture) continue;
      if (outline > 0)
        p.outline =
            text_.Render(run.text, pixelHeight, t.bold, outline, wrap, wrapAlign, font, lines);
      p.width = static_cast<float>(p.body.width);
      // The tallest run sets the height of the row, and the others are centred in it.
      height = std::max(height, static_cast<float>(p.body.height));
    }
    total += p.width;
    placed.push_back(std::move(p));
  }
  if (placed.empty()) return;
  // The start in text pixels from the anchor: with a total of 200, left begins at 0, right at -200
  // and centred at -100.
  float x = t.align == Text::Align::Left    ? 0.0f
            : t.align == Text::Align::Right ? -total
                                            : -total * 0.5f;
  Transform2D m = Then(item.matrix, view.toPixels);
  // Text pixels run down from the top; the text's anchor sits at its vertical middle.
  auto corners = [&](float px0, float py0, float px1, float py1, SDL_FPoint out[4]) {
    float top = height * 0.5f;
    out[0] = Apply(m, {t.offset.x + px0 * k, t.offset.y + (top - py1) * k});
    out[1] = Apply(m, {t.offset.x + px1 * k, t.offset.y + (top - py1) * k});
    out[2] = Apply(m, {t.offset.x + px1 * k, t.offset.y + (top - py0) * k});
    out[3] = Apply(m, {t.offset.x + px0 * k, t.offset.y + (top - py0) * k});
  };
  // The shadow's offset in text pixels (y down).
  float sx = t.shadowOffset.x * pixelHeight, sy = -t.shadowOffset.y * pixelHeight;
  bool shadow = t.shadow.a > 0.001f;
  // Shadow, outline and body are queued in that order for each run, as later triangles paint over
  // earlier ones.
  for (const Placed& p : placed) {
    SDL_FPoint q[4];
    if (!p.symbol.empty()) {
      float side = pixelHeight * 0.9f;
      float y0 = (height - side) * 0.5f;
      corners(x + p.width * 0.5f - side * 0.5f, y0, x + p.width * 0.5f + side * 0.5f, y0 + side, q);
      // Symbols are tinted white, so they keep their own colours and take only the text's fading.
      if (ArtLibrary::Picture symbol = art_.Get(p.symbol, side, side))
        ArtQuad(q, 0, 1, 0, 1, &symbol, Color::White().WithAlpha(alpha));
    } else {
      float y0 = (height - static_cast<float>(p.body.height)) * 0.5f;
      // The shadow follows the outlined shape when there is one. That image is larger by the
      // outline on each side, so it starts that much further up and left to stay centred on the
      // body.
      const TextPainter::Rendered& silhouette = p.outline.texture ? p.outline : p.body;
      float grow = p.outline.texture ? static_cast<float>(outline) : 0.0f;
      if (shadow) {
        corners(x - grow + sx, y0 - grow + sy, x - grow + sx + silhouette.width,
                y0 - grow + sy + silhouette.height, q);
        // Text is queued with plain alpha blending and a straight tint, unlike pictures from the
        // art library, so a symbol between words can split the batch.
        Quad(silhouette.texture, q, 0, 1, 0, 1, t.shadow.WithAlpha(t.shadow.a * alpha),
             SDL_BLENDMODE_BLEND, false);
      }
      if (p.outline.texture) {
        corners(x - outline, y0 - outline, x - outline + p.outline.width,
                y0 - outline + p.outline.height, q);
        Quad(p.outline.texture, q, 0, 1, 0, 1, t.outline.WithAlpha(t.outline.a * alpha),
             SDL_BLENDMODE_BLEND, false);
      }
      corners(x, y0, x + p.body.width, y0 + p.body.height, q);
      Quad(p.body.texture, q, 0, 1, 0, 1, t.color.WithAlpha(alpha), SDL_BLENDMODE_BLEND, false);
    }
    x += p.width;
  }
  ++stats_.texts;
}

// Moves an effect's dots forward by the frame's time and draws them. The dots live here and not in
// the component, which only supplies a running count, a flag, a name and a colour.
void SdlRenderer::DrawParticles(const Item& item, const View& view, float dt,
                                unsigned long long frame) {
  const auto& p = *static_cast<const Particles*>(item.component);
  // Keyed by the component's address and created on first sight. Draw drops it once the effect has
  // been missing for more than two frames: last drawn in frame 10, it goes in frame 13.
  ParticleState& state = particles_[&p];
  // A new effect starts from the count it already has, so dots emitted before it was first drawn
  // aren't released in one burst.
  if (state.lastFrame == 0) state.seenEmitted = p.totalEmitted;
  state.lastFrame = frame;
  Vec2 origin = item.matrix.Position();
  // A style's unit is one court unit, but 60 layout units in the interface, where a size of 0.2
  // becomes 12.
  float unit = std::fabs(item.matrix.Scale().x) * (view.court ? 1.0f : 60.0f);
  auto random01 = [this] {
    // A small linear congruential generator, cheap enough to call several times a dot. The low 8
    // bits are dropped because they repeat soonest, and 16777216 is 2 to the 24th.
    particleSeed_ = particleSeed_ * 1664525u + 1013904223u;
    return static_cast<float>(particleSeed_ >> 8) / 16777216.0f;
  };
  ParticleStyle style = StyleFor(p.effect);
  auto between = [&](float a, float b) { return a + (b - a) * random01(); };
  auto spawn = [&](int count) {
    // An effect holds at most 400 dots; further ones are skipped until old ones die.
    for (int i = 0; i < count && state.dots.size() < 400; ++i) {
      float angle = random01() * 6.2831853f;
      float speed = between(style.speedMin, style.speedMax) * unit;
      state.dots.push_back({origin.x, origin.y, std::cos(angle) * speed, std::sin(angle) * speed,
                            between(style.lifeMin, style.lifeMax), 0.0f,
                            between(style.sizeMin, style.sizeMax) * unit});
    }
  };
  // The rise in the count since the last frame is the number of dots to release: from 12 to 42
  // gives 30. A count that went back releases none.
  int burst = p.totalEmitted - state.seenEmitted;
  state.seenEmitted = p.totalEmitted;
  // Beyond 200 the rest is given up and not saved for later, as the seen count has already caught
  // up.
  if (burst > 0) spawn(std::min(burst, 200));
  if (p.emitting) {
    // Keeps the fraction of a dot between frames. At 40 a second and 60 frames a second about 0.67
    // is added each time, which rounds down to nothing on its own but gives roughly two dots in
    // three frames with the carry.
    state.spawnCarry += dt * style.rate;
    int n = static_cast<int>(state.spawnCarry);
    state.spawnCarry -= static_cast<float>(n);
    spawn(n);
  }
  for (Dot& d : state.dots) {
    d.age += dt;
    d.x += d.vx * dt;
    d.y += d.vy * dt;
    // The limit of 1 stops a dot in a very long frame. With a drag of 4 and half a second, the
    // factor would otherwise be -1 and send it backwards.
    d.vx *= 1.0f - std::min(dt * style.drag, 1.0f);
    d.vy *= 1.0f - std::min(dt * style.drag, 1.0f);
  }
  // Removing the dead before drawing keeps age below life, so the fade stays above zero.
  std::erase_if(state.dots, [](const Dot& d) { return d.age >= d.life; });
  if (state.dots.empty()) return;
  // All dots share one picture of a middling size and are stretched from it, so they can go out in
  // one batch.
  float px = 0.3f * unit * view.pixelsPerUnit;
  ArtLibrary::Picture dot = art_.Get("particle", px, px);
  if (!dot) return;
  for (const Dot& d : state.dots) {
    float fade = 1.0f - d.age / d.life;
    // Size follows age: with a growth of 1.5 a dot ends at 2.5 times its size. The floor of 0.05
    // keeps strongly shrinking ones from turning inside out.
    float half = d.size * 0.5f * std::max(0.05f, 1.0f + style.growth * (1.0f - fade));
    // Dots keep their own positions in the layer and don't follow the node after release, so only
    // the view is applied to them.
    SDL_FPoint q[4] = {Apply(view.toPixels, {d.x - half, d.y - half}),
                       Apply(view.toPixels, {d.x + half, d.y - half}),
                       Apply(view.toPixels, {d.x + half, d.y + half}),
                       Apply(view.toPixels, {d.x - half, d.y + half})};
    ArtQuad(q, 0, 1, 0, 1, &dot, p.color.WithAlpha(p.color.a * fade * item.alpha));
  }
  stats_.particles += static_cast<int>(state.dots.size());
}
