// Starts the game's window, lets it draw, and reads back the screenshot it saved: the court must
// be drawn (not blank), the table's colour where the table is, and a figure at each end.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "ScreenshotPicture.h"

namespace {

bool Near(Rgb c, Rgb want, int tolerance) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
         std::abs(c.b - want.b) <= tolerance;
}

std::string Shoot(const std::string& name, const std::string& extra) {
  std::filesystem::path folder = TT_SHOT_FOLDER;
  std::filesystem::create_directories(folder);
  std::filesystem::path shot = folder / (name + ".png");
  std::filesystem::remove(shot);
  std::string env = "SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null XDG_DATA_HOME='" +
                    (folder / "data").string() + "' ";
  std::string xvfb = TT_XVFB_RUN;
  std::string runner = xvfb.empty() ? "SDL_VIDEODRIVER=offscreen "
                                    : "'" + xvfb + "' -a -s '-screen 0 1280x1024x24' ";
  std::string command = env + runner + "'" + std::string(TT_GAME_BINARY) + "' --screenshot '" +
                        shot.string() + "' --frames 45 " + extra;
  int code = std::system(command.c_str());
  EXPECT_EQ(code, 0) << command;
  return shot.string();
}

void CheckCourt(const std::string& path, int wantWidth, int wantHeight) {
  ScreenshotPicture picture(path);
  ASSERT_TRUE(picture.ok()) << "no screenshot at " << path;
  EXPECT_EQ(picture.width(), wantWidth);
  EXPECT_EQ(picture.height(), wantHeight);

  // Not blank: many different colours over the whole frame.
  std::set<int> colours;
  for (int y = 0; y < picture.height(); y += 7)
    for (int x = 0; x < picture.width(); x += 7) {
      Rgb c = picture.At(x, y);
      colours.insert((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
    }
  EXPECT_GT(colours.size(), 60u);

  // The table's green on both halves, away from the centre line and the net.
  // The table's green (its halves flash lighter on bounces), against the blue court around it.
  const Rgb ownHalf{23, 168, 111};
  EXPECT_TRUE(Near(picture.At(picture.width() / 2 + picture.height() / 28 * 3 / 2,
                              picture.height() / 2 + picture.height() / 28 * 2),
                   ownHalf, 12));
  auto green = [](Rgb c) { return c.g > c.r + 50 && c.g > c.b + 25; };
  int tableArea = picture.Count(-2.4f, -3.4f, 2.4f, 3.4f, green);
  int ax, ay, bx, by;
  picture.CourtToPixel(-2.4f, 3.4f, ax, ay);
  picture.CourtToPixel(2.4f, -3.4f, bx, by);
  EXPECT_GT(tableArea, (bx - ax) * (by - ay) * 6 / 10) << "the table is not where it belongs";
  // ... and nowhere near the court's far corners.
  EXPECT_LT(picture.Count(-6.0f, 11.0f, -4.5f, 12.0f, green), 10);

  // A figure at each end: behind each end of the table, plenty of pixels that are neither the
  // blue court floor nor its white lines (skin, hair, rackets, outlines, shirts).
  auto courtFloor = [](Rgb c) {
    bool blue = c.b > c.r + 60 && c.b > c.g + 20;
    bool line = c.r > 200 && c.g > 200 && c.b > 200;
    return blue || line;
  };
  auto figure = [&](Rgb c) { return !courtFloor(c); };
  int near = picture.Count(-4.5f, -11.0f, 4.5f, -6.5f, figure);
  int far = picture.Count(-4.5f, 6.5f, 4.5f, 11.0f, figure);
  float ppu = picture.height() / 28.0f;
  int figureArea = static_cast<int>(1.2f * ppu * 1.2f * ppu);  // about a third of a figure
  EXPECT_GT(near, figureArea) << "no figure below the table";
  EXPECT_GT(far, figureArea) << "no figure above the table";
  // The court between the figures and the table is floor, not clutter.
  EXPECT_LT(picture.Count(-4.5f, -6.0f, 4.5f, -5.0f, figure), figureArea);
}
}  // namespace

TEST(WindowE2E, DrawsTheCourtWithAFigureAtEachEnd) {
  CheckCourt(Shoot("court", ""), 540, 960);
}

TEST(WindowE2E, SoftwareRendererAndOtherSizesDrawTheSameCourt) {
  CheckCourt(Shoot("court-software", "--software --size 450x800"), 450, 800);
}
