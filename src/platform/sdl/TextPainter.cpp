/*
 * Turns strings into white textures, measures line widths and splits marked-up text into runs of
 * words and symbol pictures. Fonts, textures, widths and size ratios are each cached under the
 * values that shape them, so repeated texts cost a lookup. Sizes are line heights in pixels and
 * are converted to points just before a font is opened. EndFrame advances the frame count by which
 * unused textures age, so it has to be called once per frame. The textures stay owned by the
 * cache; callers get only a borrowed pointer.
 */
#include "platform/sdl/TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>

#include "common/Log.h"
#include "platform/sdl/FontLocator.h"

namespace {
// A rendering unused for more than this many frames is destroyed.
constexpr unsigned long long kKeepFrames = 90;
constexpr size_t kMaxFonts = 32;
// DejaVu's line height is about 1.16 of its point size.
constexpr float kLineHeightPerPoint = 1.164f;
// Lines are measured at this pixel height and scaled.
constexpr int kMeasureHeight = 100;
// On reaching this many widths the whole table is emptied, which costs only measuring again.
constexpr size_t kMaxMeasured = 4096;
}  // namespace

// Fills files_ with one file per face and weight. Face 0 comes first because the other faces fall
// back to it, and bold falls back to regular.
TextPainter::TextPainter(SDL_Renderer* renderer) : renderer_(renderer) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(std::string("text could not start: ") + TTF_GetError());
    return;
  }
  regularFile_ = FontLocator::Find("DejaVu Sans");
  boldFile_ = FontLocator::Find("DejaVu Sans:bold");
  if (boldFile_.empty()) boldFile_ = regularFile_;
  if (regularFile_.empty()) Log::Error("no font found through fontconfig: texts are not drawn");
  files_[0][0] = regularFile_;
  files_[0][1] = boldFile_;
  // Fontconfig answers with its best match, DejaVu when a face is not installed.
  const char* patterns[3][2] = {
      {"", ""}, {"League Spartan:medium", "League Spartan:bold"}, {"Lato", "Lato:bold"}};
  for (int face = 1; face < 3; ++face)
    for (int bold = 0; bold < 2; ++bold) {
      std::string file = FontLocator::Find(patterns[face][bold]);
      files_[face][bold] = file.empty() ? files_[0][bold] : file;
    }
}

// Needs the SDL renderer still alive, as the cached textures belong to it. Failed renderings and
// fonts are cached as null, hence the checks.
TextPainter::~TextPainter() {
  for (auto& [key, entry] : cache_)
    if (entry.rendered.texture) SDL_DestroyTexture(entry.rendered.texture);
  for (auto& [key, font] : fonts_)
    if (font) TTF_CloseFont(font);
}

// An unknown face number is drawn with face 0 rather than reaching outside the table.
const std::string& TextPainter::FileOf(int face, bool bold) const {
  if (face < 0 || face > 2) face = 0;
  return files_[face][bold ? 1 : 0];
}

// Gives the factor from line height to point size. A line spacing of 125 at 100 points gives 0.8,
// so a 40 pixel line opens the font at 32 points. The probe is opened once per file; if it fails,
// the DejaVu ratio is used and remembered.
float TextPainter::PointsPerPixel(const std::string& file) const {
  if (file == regularFile_ || file == boldFile_) return 1.0f / kLineHeightPerPoint;
  auto it = pointsPerPixel_.find(file);
  if (it != pointsPerPixel_.end()) return it->second;
  // A size is a line's height: the point size whose line spacing is one pixel.
  float ratio = 1.0f / kLineHeightPerPoint;
  if (TTF_Font* probe = TTF_OpenFont(file.c_str(), 100)) {
    int skip = TTF_FontLineSkip(probe);
    if (skip > 0) ratio = 100.0f / static_cast<float>(skip);
    TTF_CloseFont(probe);
  }
  pointsPerPixel_[file] = ratio;
  return ratio;
}

// The returned font belongs to the cache and may be closed by the next call that adds one, so it
// is to be used at once and not kept.
TTF_Font* TextPainter::Font(int pixelHeight, bool bold, int outline, int face) const {
  auto key = std::make_tuple(pixelHeight, bold, outline, face);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  // A text whose size animates asks for many sizes; the fonts are reopened rather than kept.
  if (fonts_.size() >= kMaxFonts) {
    for (auto& [k, font] : fonts_)
      if (font) TTF_CloseFont(font);
    fonts_.clear();
  }
  const std::string& file = FileOf(face, bold);
  int points = file.empty()
                   ? 1
                   : std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelHeight) *
                                                              PointsPerPixel(file))));
  TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), points);
  if (font) {
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // The outline is set on the font itself, which is why it is part of the key: plain and
    // outlined text never share a font.
    if (outline > 0) TTF_SetFontOutline(font, outline);
  } else if (!file.empty()) {
    Log::Warning(std::string("font could not be opened: ") + TTF_GetError());
  }
  // A failure is stored too, so the same font is not tried, nor its warning logged, on every call
  // until the cache is next emptied.
  fonts_[key] = font;
  return font;
}

// One measurement serves all sizes, since the width is taken as growing in step with the size: 500
// pixels at height 100 is 100 at size 20. Without a usable font the base class's estimate is
// returned and not cached, so a later call tries again.
float TextPainter::LineWidth(std::string_view line, float size, Text::Font font, bool bold) const {
  if (line.empty() || size <= 0) return 0.0f;
  if (!ready()) return TextMeasure::LineWidth(line, size, font, bold);
  auto key = std::make_tuple(std::string(line), static_cast<int>(font), bold);
  auto it = widths_.find(key);
  if (it == widths_.end()) {
    int w = 0, h = 0;
    TTF_Font* f = Font(kMeasureHeight, bold, 0, static_cast<int>(font));
    if (!f || TTF_SizeUTF8(f, std::get<0>(key).c_str(), &w, &h) != 0)
      return TextMeasure::LineWidth(line, size, font, bold);
    if (widths_.size() >= kMaxMeasured) widths_.clear();
    it = widths_.emplace(std::move(key), static_cast<float>(w)).first;
  }
  return it->second * size / static_cast<float>(kMeasureHeight);
}

// Draws in white, leaving the colour to whoever draws the texture. The texture stays owned by the
// cache and may be gone once it has been unused long enough, so it is to be asked for again each
// frame. An empty result has no texture.
TextPainter::Rendered TextPainter::Render(const std::string& text, int pixelHeight, bool bold,
                                          int outlinePixels, int wrapWidth, int wrapAlign, int face,
                                          bool lines) {
  if (text.empty() || pixelHeight < 2 || !ready()) return {};
  // Capped before the key is built, so requests for 600 and 900 share the 512 pixel rendering; the
  // returned width and height are those of the capped one.
  pixelHeight = std::min(pixelHeight, 512);
  // The -1 keeps this case apart from 0, which means a single unwrapped line, both in the key and
  // in the choice below. It is raised back to 0 when passed to SDL_ttf.
  if (lines && wrapWidth <= 0) wrapWidth = -1;  // lines at the text's own breaks only
  auto key = std::make_tuple(text, pixelHeight, bold, outlinePixels, wrapWidth, wrapAlign, face);
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    it->second.lastUsed = frame_;
    return it->second.rendered;
  }
  Entry entry;
  entry.lastUsed = frame_;
  if (TTF_Font* font = Font(pixelHeight, bold, outlinePixels, face)) {
    SDL_Color white{255, 255, 255, 255};
    TTF_SetFontWrappedAlign(font, wrapAlign < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : wrapAlign > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                  : TTF_WRAPPED_ALIGN_CENTER);
    // A wrap width of 0 breaks at the text's own line breaks only.
    SDL_Surface* surface =
        wrapWidth != 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                        static_cast<Uint32>(std::max(wrapWidth, 0)))
                       : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (surface) {
      entry.rendered.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      entry.rendered.width = surface->w;
      entry.rendered.height = surface->h;
      if (entry.rendered.texture)
        SDL_SetTextureBlendMode(entry.rendered.texture, SDL_BLENDMODE_BLEND);
      SDL_FreeSurface(surface);
    }
  }
  // Stored even without a texture, so a text that cannot be drawn is not attempted again in each
  // frame.
  cache_[key] = entry;
  return entry.rendered;
}

void TextPainter::EndFrame() {
  ++frame_;
  for (auto it = cache_.begin(); it != cache_.end();) {
    // A text last used in frame 10 survives up to frame 100 and is dropped as the count reaches
    // 101. Use in between renews it.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.rendered.texture) SDL_DestroyTexture(it->second.rendered.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

// An empty name means the index has no picture, which SplitRuns relies on to drop such a tag.
std::string TextPainter::SymbolPicture(int index) {
  switch (index) {
    case 0:
      return "symbolCoin";
    case 1:
      return "symbolCash";
    case 2:
      return "symbolInfinity";
    case 3:
      return "symbolTrophy";
    default:
      return {};
  }
}

// Each run holds either text or a picture name, in reading order: Win <sprite="0">50 becomes "Win
// ", symbolCoin and "50". Without rich, the text stays one run with its tags untouched.
std::vector<TextPainter::Run> TextPainter::SplitRuns(std::string_view text, bool rich) {
  std::vector<Run> runs;
  if (!rich) {
    if (!text.empty()) runs.push_back({std::string(text), {}});
    return runs;
  }
  std::string current;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t close = text.find('>', i);
      // A < with no > after it is not a tag and falls through to be kept as ordinary text.
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        constexpr std::string_view kSprite = "sprite=";
        if (tag.substr(0, kSprite.size()) == kSprite) {
          std::string_view number = tag.substr(kSprite.size());
          if (!number.empty() && number.front() == '"') number.remove_prefix(1);
          if (!number.empty() && number.back() == '"') number.remove_suffix(1);
          int index = -1;
          // Only one to three digits are accepted, so stoi can neither throw nor overflow.
          // Anything else leaves -1, which has no picture.
          if (!number.empty() && number.size() < 4 &&
              number.find_first_not_of("0123456789") == std::string_view::npos)
            index = std::stoi(std::string(number));
          std::string picture = SymbolPicture(index);
          if (!picture.empty()) {
            // The text gathered so far goes out before the picture to keep the order, and no empty
            // run is made when a picture comes first. Clearing is needed because a moved-from
            // string has no dependable content.
            if (!current.empty()) runs.push_back({std::move(current), {}});
            current.clear();
            runs.push_back({{}, picture});
          }
        }
        // Any other tag (colour, size, bold) is dropped; its content stays.
        i = close + 1;
        continue;
      }
    }
    current.push_back(text[i]);
    ++i;
  }
  if (!current.empty()) runs.push_back({std::move(current), {}});
  return runs;
}
