#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

// One pixel's colour, 0..255 a channel.
struct Rgb {
  int r, g, b;
};

// A screenshot the game saved, read back with cairo, with helpers that look at court places
// (the court view is 28 units high, centred on the picture).
class ScreenshotPicture {
 public:
  explicit ScreenshotPicture(const std::string& path) {
    surface_ = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface_);
      surface_ = nullptr;
    }
  }
  ~ScreenshotPicture() {
    if (surface_) cairo_surface_destroy(surface_);
  }
  ScreenshotPicture(const ScreenshotPicture&) = delete;
  ScreenshotPicture& operator=(const ScreenshotPicture&) = delete;

  // True when the file was a readable PNG.
  bool ok() const { return surface_ != nullptr; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  // The colour of a pixel (y down).
  Rgb At(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
            static_cast<int>(p & 255)};
  }
  // A court point as a pixel of the picture (y down).
  void CourtToPixel(float cx, float cy, int& x, int& y) const {
    float ppu = static_cast<float>(height()) / 28.0f;
    x = static_cast<int>(std::lround(width() * 0.5f + cx * ppu));
    y = static_cast<int>(std::lround(height() * 0.5f - cy * ppu));
  }
  // Pixels inside a court rectangle that pass a test.
  template <typename F>
  int Count(float x0, float y0, float x1, float y1, F test) const {
    int ax, ay, bx, by;
    CourtToPixel(x0, y1, ax, ay);
    CourtToPixel(x1, y0, bx, by);
    int n = 0;
    for (int y = std::max(ay, 0); y < std::min(by, height()); ++y)
      for (int x = std::max(ax, 0); x < std::min(bx, width()); ++x)
        if (test(At(x, y))) ++n;
    return n;
  }
  // Pixels within a court radius of a court point whose colour is within a tolerance of
  // r, g, b (0..255).
  int CountNear(float cx, float cy, float radius, int r, int g, int b, int tolerance) const {
    auto near = [&](Rgb c) {
      return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
             std::abs(c.b - b) <= tolerance;
    };
    return Count(cx - radius, cy - radius, cx + radius, cy + radius, near);
  }

 private:
  cairo_surface_t* surface_ = nullptr;
};
