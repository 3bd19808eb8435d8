/*
 * Finds the largest tried text size at which a text's lines fit a box. Fit steps down from the
 * maximum size, lays the text out by Wrap or by its own line breaks, and checks the height and
 * each line's width. LineWidth does the measuring for both wrapping and checking, so the two agree
 * on how wide tags and symbols are. When no size fits, the minimum is used and a single line may
 * be shortened with an ellipsis.
 */
#include "platform/engine/ui/TextFit.h"

#include <algorithm>

#include "platform/engine/TextMeasure.h"

namespace {
constexpr float kSymbolWidth = 1.05f;  // an inline symbol's width in text heights
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// The byte length of the UTF-8 letter that starts at a lead byte.
size_t LetterLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  // A stray continuation byte counts as one letter, so a walk over malformed text still advances.
  return 1;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (true) {
    size_t cut = text.find('\n', start);
    // The views point into the caller's text, which has to outlive them. Empty text gives one
    // empty line, and a trailing line break gives an empty last line.
    lines.push_back(text.substr(start, cut == std::string_view::npos ? cut : cut - start));
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  return lines;
}
}  // namespace

std::string TextFit::Result::Joined() const {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    out += lines[i];
  }
  return out;
}

bool TextFit::HasSymbols(std::string_view text) {
  return text.find("<sprite=") != std::string_view::npos;
}

float TextFit::LineWidth(std::string_view line, float size, const Request& style,
                         const TextMeasure& measure) {
  // Without rich text a '<' is an ordinary character and is measured as such.
  if (!style.richText || line.find('<') == std::string_view::npos)
    return measure.LineWidth(line, size, style.font, style.bold);
  // Plain runs are measured; a symbol is a square; other tags vanish.
  float width = 0.0f;
  std::string run;
  size_t i = 0;
  while (i < line.size()) {
    // A '<' with no '>' after it is kept as plain text.
    size_t close = line[i] == '<' ? line.find('>', i) : std::string_view::npos;
    if (close == std::string_view::npos) {
      run.push_back(line[i++]);
      continue;
    }
    if (line.substr(i + 1, 7) == "sprite=") width += kSymbolWidth * size;
    i = close + 1;
  }
  // Runs between tags are measured as one: kerning across a symbol does not matter here.
  return width + measure.LineWidth(run, size, style.font, style.bold);
}

std::vector<std::string> TextFit::Wrap(std::string_view text, float width, float size,
                                       const Request& style, const TextMeasure& measure) {
  std::vector<std::string> out;
  for (std::string_view paragraph : SplitLines(text)) {
    std::string line;
    size_t i = 0;
    // The bound includes the end, so an empty paragraph still runs once and keeps its blank line.
    while (i <= paragraph.size()) {
      size_t space = paragraph.find(' ', i);
      if (space == std::string_view::npos) space = paragraph.size();
      std::string_view word = paragraph.substr(i, space - i);
      std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
      // An empty line takes the word whatever its width; the loop below then cuts it if needed.
      if (line.empty() || LineWidth(candidate, size, style, measure) <= width) {
        line = std::move(candidate);
      } else {
        out.push_back(line);
        line = std::string(word);
      }
      // A word wider than the box on its own is cut between letters.
      while (LineWidth(line, size, style, measure) > width && line.size() > 1) {
        size_t keep = 0;
        for (size_t k = 0; k < line.size();) {
          size_t next = k + LetterLength(static_cast<unsigned char>(line[k]));
          // The first letter is accepted even when it is too wide, so each cut removes something
          // and the loop ends in a very narrow box.
          if (keep > 0 &&
              LineWidth(std::string_view(line).substr(0, next), size, style, measure) > width)
            break;
          keep = next;
          k = next;
        }
        if (keep == 0 || keep >= line.size()) break;
        out.push_back(line.substr(0, keep));
        // The rest stays as the current line, so the next word can still join it.
        line = line.substr(keep);
      }
      i = space + 1;
    }
    out.push_back(line);
  }
  return out;
}

TextFit::Result TextFit::Fit(const Request& request, const TextMeasure& measure) {
  Result result;
  float maxSize = std::max(request.maxSize, 1.0f);
  float minSize = std::clamp(request.minSize, 1.0f, maxSize);
  // Rich text with symbols is not wrapped, which keeps Wrap from cutting inside a tag; its own
  // line breaks still apply.
  bool wrap = request.wrap && !(request.richText && HasSymbols(request.text));
  // A maximum of 100 goes down by 4 at a time; 25 or less goes down by 1.
  float step = std::max(1.0f, maxSize * 0.04f);
  auto layout = [&](float size) {
    if (wrap) return Wrap(request.text, request.box.x, size, request, measure);
    std::vector<std::string> lines;
    for (std::string_view l : SplitLines(request.text)) lines.emplace_back(l);
    return lines;
  };
  auto fits = [&](const std::vector<std::string>& lines, float size) {
    // A line is counted as high as the text size: three lines at 40 need 120. The 0.01 absorbs
    // rounding.
    if (static_cast<float>(lines.size()) * size > request.box.y + 0.01f) return false;
    for (const std::string& l : lines)
      if (LineWidth(l, size, request, measure) > request.box.x + 0.01f) return false;
    return true;
  };
  for (float size = maxSize;; size -= step) {
    // The last step is raised to the minimum so that size is tried too: from 50 to 33 by 2, the
    // sizes end 34, 33.
    size = std::max(size, minSize);
    std::vector<std::string> lines = layout(size);
    if (fits(lines, size)) {
      result.lines = std::move(lines);
      result.size = size;
      result.fits = true;
      return result;
    }
    if (size <= minSize) break;
  }
  result.size = minSize;
  result.lines = layout(minSize);
  // Lines with symbols are left whole, since cutting letters off the end could break a tag.
  if (request.ellipsis && result.lines.size() == 1 && !HasSymbols(result.lines[0]) &&
      LineWidth(result.lines[0], minSize, request, measure) > request.box.x) {
    std::string& line = result.lines[0];
    while (!line.empty() &&
           LineWidth(line + std::string(kEllipsis), minSize, request, measure) > request.box.x) {
      // Steps back over UTF-8 continuation bytes to the lead byte, so a whole letter goes at once.
      // If no letter fits beside it, the ellipsis stands alone.
      size_t cut = line.size() - 1;
      while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
      line.erase(cut);
    }
    line += kEllipsis;
  }
  return result;
}
