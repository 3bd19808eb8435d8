#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/engine/TextMeasure.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

// Turns strings into textures with SDL_ttf, and splits rich text into runs of plain text and
// inline symbols ("<sprite=0>" coin, 1 cash, 2 infinity, 3 trophy). Rendered strings are kept
// while they are drawn and forgotten a little after they stop being used. Three faces: the
// court's own (DejaVu), the display face for titles, numbers and buttons (League Spartan) and the
// body face (Lato), each found through fontconfig with DejaVu as the fall-back; a size is the
// line's height in pixels in every face. It also measures lines for texts that fit their box.
class TextPainter : public TextMeasure {
 public:
  // One piece of a line: text or an inline symbol picture.
  struct Run {
    std::string text;
    std::string symbol;  // picture name when this run is a symbol
  };
  // A rendered string: white glyphs, tinted when drawn.
  struct Rendered {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  explicit TextPainter(SDL_Renderer* renderer);
  ~TextPainter() override;
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // True when a font was found and opened.
  bool ready() const { return !regularFile_.empty(); }
  // The text rendered at a pixel line height, or an empty result when it cannot be. Wrapped
  // lines (at wrapWidth pixels, or with lines at the text's own line breaks) line up left (-1),
  // centred (0) or right (1). The face is a Text::Font.
  Rendered Render(const std::string& text, int pixelHeight, bool bold, int outlinePixels = 0,
                  int wrapWidth = 0, int wrapAlign = 0, int face = 0, bool lines = false);
  // The width of one line drawn `size` units high, in those units.
  float LineWidth(std::string_view line, float size, Text::Font font, bool bold) const override;
  // Forgets strings not drawn for a while; called once per frame.
  void EndFrame();

  // Splits rich text into runs; with rich off the text is a single run. Unknown tags vanish.
  static std::vector<Run> SplitRuns(std::string_view text, bool rich);
  // The picture of an inline symbol number, empty when there is none.
  static std::string SymbolPicture(int index);

 private:
  TTF_Font* Font(int pixelHeight, bool bold, int outline, int face) const;
  const std::string& FileOf(int face, bool bold) const;
  float PointsPerPixel(const std::string& file) const;

  SDL_Renderer* renderer_;
  std::string regularFile_;
  std::string boldFile_;
  std::string files_[3][2];  // by face, then bold
  mutable std::map<std::tuple<int, bool, int, int>, TTF_Font*> fonts_;
  mutable std::map<std::string, float> pointsPerPixel_;                 // by font file
  mutable std::map<std::tuple<std::string, int, bool>, float> widths_;  // at kMeasureHeight
  struct Entry {
    Rendered rendered;
    unsigned long long lastUsed = 0;
  };
  std::map<std::tuple<std::string, int, bool, int, int, int, int>, Entry> cache_;
  unsigned long long frame_ = 0;
};
