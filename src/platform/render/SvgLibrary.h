#pragma once
// librsvg and cairo, opened on the art worker the first time a picture is made from SVG or a
// PNG is written, not linked: linked in, they and what they bring (GLib, Pango, HarfBuzz, ICU,
// fontconfig, some forty shared objects) were loaded before `main` on every launch, and every
// symbol the GL driver looked up on opening the window was searched through them too.
#include <librsvg/rsvg.h>

namespace engine {

struct SvgLibrary {
  decltype(&rsvg_handle_new_from_data) handle_new_from_data = nullptr;
  decltype(&rsvg_handle_get_intrinsic_size_in_pixels) handle_get_intrinsic_size_in_pixels =
      nullptr;
  decltype(&rsvg_handle_get_intrinsic_dimensions) handle_get_intrinsic_dimensions = nullptr;
  decltype(&rsvg_handle_render_document) handle_render_document = nullptr;
  decltype(&g_object_unref) object_unref = nullptr;
  decltype(&g_error_free) error_free = nullptr;
  decltype(&cairo_image_surface_create) image_surface_create = nullptr;
  decltype(&cairo_image_surface_create_for_data) image_surface_create_for_data = nullptr;
  decltype(&cairo_image_surface_get_data) image_surface_get_data = nullptr;
  decltype(&cairo_image_surface_get_stride) image_surface_get_stride = nullptr;
  decltype(&cairo_surface_mark_dirty) surface_mark_dirty = nullptr;
  decltype(&cairo_surface_flush) surface_flush = nullptr;
  decltype(&cairo_surface_write_to_png_stream) surface_write_to_png_stream = nullptr;
  decltype(&cairo_surface_destroy) surface_destroy = nullptr;
  decltype(&cairo_create) create = nullptr;
  decltype(&cairo_destroy) destroy = nullptr;
  bool ok = false;

  /// Opened once (and logged once when it cannot be), never closed. Called on the art worker.
  static const SvgLibrary& Get();
};

}  // namespace engine
