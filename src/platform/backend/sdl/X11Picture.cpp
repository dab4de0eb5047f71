/*
 * Copies ready-made pixels into the window with plain Xlib calls. Each check on the window or its
 * pixel format returns false before anything is put there, so the caller can show the picture
 * another way.
 */
#include "platform/backend/sdl/X11Picture.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace engine {

bool PutOnX11Window(void* sdlWindow, const std::uint8_t* rows, int width, int height) {
  auto* window = static_cast<SDL_Window*>(sdlWindow);
  SDL_SysWMinfo info;
  // SDL reads this version to know the struct's layout, so it must be set before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  const ::Window target = info.info.x11.window;
  XWindowAttributes attributes;
  // XPutImage does not scale, so the size must match exactly.
  if (!XGetWindowAttributes(display, target, &attributes) || attributes.width != width ||
      attributes.height != height)
    return false;
  const Visual* v = attributes.visual;
  if (v->red_mask != 0xFF0000 || v->green_mask != 0xFF00 || v->blue_mask != 0xFF) return false;
  XImage* image = XCreateImage(display, attributes.visual, unsigned(attributes.depth), ZPixmap, 0,
                               reinterpret_cast<char*>(const_cast<std::uint8_t*>(rows)),
                               unsigned(width), unsigned(height), 32, width * 4);
  if (!image) return false;
  // The image takes these two from the display, so they can only be checked once it exists.
  const bool fits = image->bits_per_pixel == 32 && image->byte_order == LSBFirst;
  if (fits) {
    GC gc = XCreateGC(display, target, 0, nullptr);
    XPutImage(display, target, gc, image, 0, 0, 0, 0, unsigned(width), unsigned(height));
    XFreeGC(display, gc);
    // Sends the queued requests and waits until the server has handled them.
    XSync(display, False);
  }
  image->data = nullptr;  // the rows are not the image's to free
  XDestroyImage(image);
  return fits;
}

}  // namespace engine
