#pragma once
// The window checks' way to read back a PNG the window wrote (cairo, as librsvg brings it).
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rendercheck {

/// RGB rows from the top of a PNG the window wrote; empty when it cannot be read or is not
/// `width` by `height`.
inline std::vector<std::uint8_t> ReadPng(const std::string& path, int width, int height) {
  std::vector<std::uint8_t> rgb;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
      cairo_image_surface_get_width(s) == width && cairo_image_surface_get_height(s) == height) {
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        auto argb =
            *reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride + x * 4);
        rgb.insert(rgb.end(),
                   {std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb)});
      }
  }
  cairo_surface_destroy(s);
  return rgb;
}

}  // namespace rendercheck
