#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

// Turns strings into textures with SDL_ttf, and splits rich text into runs of plain text and
// inline symbols ("<sprite=0>" coin, 1 cash, 2 infinity, 3 trophy). Rendered strings are kept
// while they are drawn and forgotten a little after they stop being used.
class TextPainter {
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
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // True when a font was found and opened.
  bool ready() const { return !regularFile_.empty(); }
  // The text rendered at a pixel line height, or an empty result when it cannot be.
  // Wrapped lines line up left (-1), centred (0) or right (1).
  Rendered Render(const std::string& text, int pixelHeight, bool bold, int outlinePixels = 0,
                  int wrapWidth = 0, int wrapAlign = 0);
  // Forgets strings not drawn for a while; called once per frame.
  void EndFrame();

  // Splits rich text into runs; with rich off the text is a single run. Unknown tags vanish.
  static std::vector<Run> SplitRuns(std::string_view text, bool rich);
  // The picture of an inline symbol number, empty when there is none.
  static std::string SymbolPicture(int index);

 private:
  TTF_Font* Font(int pixelHeight, bool bold, int outline);

  SDL_Renderer* renderer_;
  std::string regularFile_;
  std::string boldFile_;
  std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
  struct Entry {
    Rendered rendered;
    unsigned long long lastUsed = 0;
  };
  std::map<std::tuple<std::string, int, bool, int, int, int>, Entry> cache_;
  unsigned long long frame_ = 0;
};
