// The interface's nine-slice pictures against their insets in ui/slices.json: each picture is
// there at the size the file names, and rasterised (at its own size and twice it) its edges and
// centre are the same all along, so stretching them never smears a corner, a shadow or a band.
#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {
const std::filesystem::path kFolder = std::filesystem::path(TT_ART_FOLDER) / "ui";

struct Slices {
  std::string name;
  int width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Slices&) const = default;
};

std::vector<Slices> ReadSlices() {
  std::ifstream in(kFolder / "slices.json");
  nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  std::vector<Slices> all;
  if (!json.is_object()) return all;
  for (const auto& [name, v] : json.items())
    all.push_back({name, v.value("width", 0), v.value("height", 0), v.value("left", -1),
                   v.value("top", -1), v.value("right", -1), v.value("bottom", -1)});
  return all;
}

// A picture rasterised at scale times its own size, as premultiplied ARGB pixels.
struct Raster {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

Raster Rasterise(RsvgHandle* handle, const Slices& s, int scale) {
  Raster r;
  r.width = s.width * scale;
  r.height = s.height * scale;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.width, r.height);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, static_cast<double>(r.width), static_cast<double>(r.height)};
  rsvg_handle_render_document(handle, cr, &viewport, nullptr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x)
      r.pixels.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x]);
  cairo_surface_destroy(surface);
  return r;
}

// The largest difference of one channel between two pixels.
int Difference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8)
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 255) -
                                   static_cast<int>((b >> shift) & 255)));
  return most;
}

TEST(InterfaceArtTest, EverySlicedPictureIsThereAtItsSizeWithACentreLeft) {
  std::vector<Slices> all = ReadSlices();
  ASSERT_FALSE(all.empty()) << "slices.json is missing or not an object";
  for (const Slices& s : all) {
    SCOPED_TRACE(s.name);
    EXPECT_GE(std::min({s.left, s.top, s.right, s.bottom}), 0);
    EXPECT_LT(s.left + s.right, s.width);
    EXPECT_LT(s.top + s.bottom, s.height);
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file((kFolder / (s.name + ".svg")).c_str(), &error);
    if (error) g_error_free(error);
    ASSERT_NE(handle, nullptr);
    gdouble w = 0, h = 0;
    EXPECT_TRUE(rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h));
    EXPECT_EQ(w, s.width);
    EXPECT_EQ(h, s.height);
    g_object_unref(handle);
    // A pressed button takes the raised one's place: the same size and insets.
    const std::string pressed = "Pressed";
    if (s.name.ends_with(pressed)) {
      std::string raised = s.name.substr(0, s.name.size() - pressed.size());
      auto it =
          std::find_if(all.begin(), all.end(), [&](const Slices& o) { return o.name == raised; });
      ASSERT_NE(it, all.end()) << "no " << raised;
      Slices same = *it;
      same.name = s.name;
      EXPECT_EQ(same, s);
    }
  }
}

TEST(InterfaceArtTest, EdgesAndCentreAreTheSameAllAlongSoTheyStretchCleanly) {
  // Antialiasing may round a level either way; a corner or shadow cut by an inset is far more.
  constexpr int kTolerance = 2;
  for (const Slices& s : ReadSlices()) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file((kFolder / (s.name + ".svg")).c_str(), &error);
    if (error) g_error_free(error);
    ASSERT_NE(handle, nullptr) << s.name;
    for (int scale : {1, 2}) {
      Raster r = Rasterise(handle, s, scale);
      int x0 = s.left * scale, x1 = (s.width - s.right) * scale;
      int y0 = s.top * scale, y1 = (s.height - s.bottom) * scale;
      int worst = 0, atX = 0, atY = 0;
      auto see = [&](int x, int y, uint32_t reference) {
        int d = Difference(r.At(x, y), reference);
        if (d > worst) worst = d, atX = x, atY = y;
      };
      for (int y = 0; y < r.height; ++y)
        for (int x = x0; x < x1; ++x) see(x, y, r.At(x0, y));
      for (int x = 0; x < r.width; ++x)
        for (int y = y0; y < y1; ++y) see(x, y, r.At(x, y0));
      EXPECT_LE(worst, kTolerance) << s.name << " at " << scale << "x changes along its stretched "
                                   << "part near (" << atX / scale << ", " << atY / scale << ")";
    }
    g_object_unref(handle);
  }
}
}  // namespace
