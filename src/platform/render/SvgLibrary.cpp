/*
 * Opens librsvg, cairo, GObject and GLib at run time and fills a table of function pointers from
 * them. Get() does this on its first call and gives every caller the same table. Callers must
 * check ok before using a pointer, since a failed open leaves some or all of them null.
 */
#include "platform/render/SvgLibrary.h"

#include <dlfcn.h>

#include <type_traits>

#include "platform/core/Log.h"

namespace engine {

namespace {

// The cast takes its type from the pointer passed in, so nothing checks that name matches it.
template <typename Fn>
bool Find(void* lib, Fn& fn, const char* name) {
  fn = reinterpret_cast<std::remove_reference_t<Fn>>(dlsym(lib, name));
  return fn != nullptr;
}

SvgLibrary Open() {
  SvgLibrary s;
  // librsvg brings cairo and GLib's object library with it; each is asked for by its own name
  // so that a symbol comes from the library that defines it.
  void* rsvg = dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_LOCAL);
  // Each library is tried only if the one before opened, so dlerror() below describes the one that
  // failed.
  void* cairo = rsvg ? dlopen("libcairo.so.2", RTLD_NOW | RTLD_LOCAL) : nullptr;
  void* gobject = cairo ? dlopen("libgobject-2.0.so.0", RTLD_NOW | RTLD_LOCAL) : nullptr;
  void* glib = gobject ? dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_LOCAL) : nullptr;
  if (!glib) {
    Log::Error(Str("pictures cannot be made without librsvg and cairo: ", dlerror()));
    return s;
  }
  // The chain stops at the first missing name, leaving the later pointers null.
  s.ok = Find(rsvg, s.handle_new_from_data, "rsvg_handle_new_from_data") &&
         Find(rsvg, s.handle_get_intrinsic_size_in_pixels,
              "rsvg_handle_get_intrinsic_size_in_pixels") &&
         Find(rsvg, s.handle_get_intrinsic_dimensions, "rsvg_handle_get_intrinsic_dimensions") &&
         Find(rsvg, s.handle_render_document, "rsvg_handle_render_document") &&
         Find(gobject, s.object_unref, "g_object_unref") &&
         Find(glib, s.error_free, "g_error_free") &&
         Find(cairo, s.image_surface_create, "cairo_image_surface_create") &&
         Find(cairo, s.image_surface_create_for_data, "cairo_image_surface_create_for_data") &&
         Find(cairo, s.image_surface_get_data, "cairo_image_surface_get_data") &&
         Find(cairo, s.image_surface_get_stride, "cairo_image_surface_get_stride") &&
         Find(cairo, s.surface_mark_dirty, "cairo_surface_mark_dirty") &&
         Find(cairo, s.surface_flush, "cairo_surface_flush") &&
         Find(cairo, s.surface_write_to_png_stream, "cairo_surface_write_to_png_stream") &&
         Find(cairo, s.surface_destroy, "cairo_surface_destroy") &&
         Find(cairo, s.create, "cairo_create") && Find(cairo, s.destroy, "cairo_destroy");
  if (!s.ok) Log::Error("pictures cannot be made: this librsvg or cairo lacks a function they need");
  return s;
}

}  // namespace

const SvgLibrary& SvgLibrary::Get() {
  // Initialised once even if threads race here; a failure is kept too, and not tried again.
  static const SvgLibrary library = Open();
  return library;
}

}  // namespace engine
