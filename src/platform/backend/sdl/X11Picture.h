#pragma once
// A picture put straight into the game's window through X11, before the GL pipeline draws
// anything: no texture to fill, no copy into the back buffer, no swap, only the X server's own
// copy. (Xlib's headers define words our headers use, so they stay in this one source.)
#include <cstdint>

namespace engine {

/// Puts `rows` (width x height pixels, top first, four bytes each, blue first) into the SDL
/// window `sdlWindow` and waits for the X server to have them. False where the window is not
/// X11's, is not that size, or keeps its pixels in another layout.
bool PutOnX11Window(void* sdlWindow, const std::uint8_t* rows, int width, int height);

}  // namespace engine
