// Texts fit their boxes: wrapped at word boundaries and shrunk from their wanted size down to
// their smallest, cut with an ellipsis when a single line cannot fit even then.
#include <gtest/gtest.h>

#include "platform/engine/TextMeasure.h"
#include "platform/engine/ui/TextFit.h"

namespace {
// Request fields not set here, the font among them, keep their defaults.
TextFit::Result Fit(std::string_view text, Vec2 box, float maxSize, float minSize, bool wrap) {
  TextFit::Request r;
  r.text = text;
  r.box = box;
  r.maxSize = maxSize;
  r.minSize = minSize;
  r.wrap = wrap;
  return TextFit::Fit(r, TextMeasure{});
}

TEST(TextFit, TextsWrapAndShrinkToFitTheirBoxAndNeverBelowTheirSmallest) {
  TextMeasure measure;
  // Never fitted itself: it only lends its default font, the one Fit's requests use too, so the
  // widths below are measured in the same font.
  TextFit::Request style;
  struct Case {
    const char* text;
    Vec2 box;
    float maxSize, minSize;
    bool wrap;
    float size;  // expected size, 0: somewhere between the two
    // 0 leaves the line count unchecked.
    int lines;
    bool fits;
  };
  // The third and fourth cases share one sentence: 800 units hold it in two lines at full size,
  // while at 420 only the limits are checked. In the last, one line of 34 is within the height of
  // 40, so it is the width that cannot be met.
  const Case cases[] = {
      {"PLAY", {500, 120}, 56, 34, false, 56, 1, true},
      {"Opponent found", {900, 100}, 64, 34, false, 64, 1, true},
      {"Win three matches in a row to open the next hall", {800, 200}, 44, 34, true, 44, 2, true},
      {"Win three matches in a row to open the next hall", {420, 200}, 44, 34, true, 0, 0, true},
      {"A very long message that has no chance of fitting", {300, 40}, 44, 34, false, 34, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextFit::Result r = Fit(c.text, c.box, c.maxSize, c.minSize, c.wrap);
    EXPECT_EQ(r.fits, c.fits);
    if (c.size > 0) {
      EXPECT_FLOAT_EQ(r.size, c.size);
    }
    // The size limits hold for a text that does not fit too, which is why they come before the
    // skip below.
    EXPECT_GE(r.size, c.minSize);
    EXPECT_LE(r.size, c.maxSize);
    if (c.lines > 0) {
      EXPECT_EQ(static_cast<int>(r.lines.size()), c.lines);
    }
    if (!r.fits) continue;
    // Counts the bare text size per line, without any spacing between lines: two lines at 44 take
    // 88 of the 200 units.
    EXPECT_LE(r.lines.size() * r.size, c.box.y);
    for (const std::string& line : r.lines)
      EXPECT_LE(measure.LineWidth(line, r.size, style.font, false), c.box.x);
  }
}

TEST(TextFit, WordsStayWholeUnlessOneIsWiderThanTheBox) {
  // Equal largest and smallest sizes rule out shrinking, so wrapping alone has to make the text
  // fit.
  TextFit::Result r = Fit("tabletide zeder", {200, 400}, 44, 44, true);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"tabletide", "zeder"}));
  r = Fit("Supercalifragilistic", {200, 400}, 44, 44, true);
  // Stops the test here on fewer than two lines, because the next check indexes the first two.
  ASSERT_GE(r.lines.size(), 2u);
  // Joined again, the pieces must give the word back with no letter lost and no hyphen added.
  // Three pieces at most are joined, so a split into four would fail.
  EXPECT_EQ(r.lines[0] + r.lines[1] + (r.lines.size() > 2 ? r.lines[2] : ""),
            "Supercalifragilistic");
  // Its own line breaks are kept.
  r = Fit("Round 1\nBest of three", {900, 400}, 44, 34, true);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"Round 1", "Best of three"}));
}

TEST(TextFit, ALineTooLongAtItsSmallestIsCutWithAnEllipsis) {
  TextFit::Result r = Fit("Thunderstorm Arena of Champions", {300, 60}, 44, 34, false);
  ASSERT_EQ(r.lines.size(), 1u);
  // The ellipsis is a single character but three bytes in UTF-8, hence the last three bytes of the
  // line.
  EXPECT_EQ(r.lines[0].substr(r.lines[0].size() - 3), "\xE2\x80\xA6");
  // Measured with the ellipsis included, at the smallest size, since the cut comes only after
  // shrinking.
  EXPECT_LE(TextMeasure{}.LineWidth(r.lines[0], 34, Text::Font::Body, false), 300);
}

TEST(TextFit, InlineSymbolsCountAsSquaresAndKeepTheTextOnOneLine) {
  TextFit::Request r;
  r.text = "<sprite=0> 1500";
  r.box = {200, 200};
  r.maxSize = 56;
  r.minSize = 34;
  TextFit::Result fit = TextFit::Fit(r, TextMeasure{});
  EXPECT_EQ(fit.lines.size(), 1u);
  TextMeasure m;
  // The symbol is 1.05 times the text size wide, 52.5 units at 50; the rest, with its leading
  // space, is measured as plain text.
  EXPECT_NEAR(TextFit::LineWidth(r.text, 50, r, m),
              50 * 1.05f + m.LineWidth(" 1500", 50, r.font, false), 1e-3f);
}
}  // namespace
