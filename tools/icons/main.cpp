// svg-to-png: draws an SVG at SIZE x SIZE pixels into a PNG file with librsvg and cairo, the
// libraries the game draws its own pictures with. The build makes the icon's hicolor sizes with it.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: svg-to-png IN.svg SIZE OUT.png\n");
    return 2;
  }
  const int size = std::atoi(argv[2]);
  if (size < 1 || size > 4096) {
    std::fprintf(stderr, "svg-to-png: SIZE must be 1 to 4096, not %s\n", argv[2]);
    return 2;
  }
  GError* error = nullptr;
  RsvgHandle* svg = rsvg_handle_new_from_file(argv[1], &error);
  if (!svg) {
    std::fprintf(stderr, "svg-to-png: %s: %s\n", argv[1], error ? error->message : "unreadable");
    return 1;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, double(size), double(size)};
  bool drawn = rsvg_handle_render_document(svg, cr, &viewport, &error);
  cairo_destroy(cr);
  cairo_status_t written =
      drawn ? cairo_surface_write_to_png(surface, argv[3]) : CAIRO_STATUS_WRITE_ERROR;
  cairo_surface_destroy(surface);
  g_object_unref(svg);
  if (!drawn || written != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "svg-to-png: %s: %s\n", drawn ? argv[3] : argv[1],
                 drawn ? cairo_status_to_string(written) : error->message);
    return 1;
  }
  return 0;
}
