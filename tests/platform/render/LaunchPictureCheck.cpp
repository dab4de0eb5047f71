// The real window under Xvfb and Mesa's software renderer: a frame kept as the launch picture
// comes back the right way up and unchanged when shown (drawn through GL, and put straight into
// an X11 window), a picture for another window size or a file cut short is not shown, and a
// frame the same as the picture shown leaves the file alone.
// Usage: render_launch_picture_check OUTPUT_DIR

#include <sys/stat.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/X11Picture.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Screen.h"
#include "platform/render/Graphics.h"
#include "platform/render/LaunchPicture.h"

namespace {

int failures = 0;

void Expect(bool ok, const std::string& what) {
  if (ok) return;
  std::fprintf(stderr, "FAILED: %s\n", what.c_str());
  ++failures;
}

/// The top left quarter red, the rest blue (the scissor counts from the bottom left).
void DrawQuarters(int w, int h) {
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, h / 2, w / 2, h - h / 2);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

/// RGB of pixel (x, y) counted from the top left.
unsigned Rgb(const std::vector<std::uint8_t>& rows, int w, int x, int y) {
  const std::uint8_t* p = &rows[(std::size_t(y) * w + x) * 4];
  return unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2];
}

/// RGB of pixel (x, y) of an X11 window, counted from the top left.
unsigned WindowRgb(SDL_Window* window, int x, int y) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0xFFFFFFFF;
  XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes,
                            ZPixmap);
  if (!image) return 0xFFFFFFFF;
  const unsigned rgb = unsigned(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return rgb;
}

/// The kept rows put straight into a window of the X server (a window of its own, without GL).
void CheckPutOnX11(const std::vector<std::uint8_t>& rows, int w, int h) {
  SDL_Window* plain = SDL_CreateWindow("launch picture", 0, 0, w, h, SDL_WINDOW_SHOWN);
  Expect(plain != nullptr, "a plain window opens");
  if (!plain) return;
  for (int i = 0; i < 20; ++i) {
    SDL_PumpEvents();
    SDL_Delay(5);
  }
  Expect(engine::PutOnX11Window(plain, rows.data(), w, h), "the picture is put into the window");
  Expect(WindowRgb(plain, 2, 2) == 0xFF0000, "X11: red at the top left");
  Expect(WindowRgb(plain, w - 3, 2) == 0x0000FF, "X11: blue at the top right");
  Expect(WindowRgb(plain, 2, h - 3) == 0x0000FF, "X11: blue at the bottom left");
  Expect(!engine::PutOnX11Window(plain, rows.data(), w + 1, h), "X11: not for another size");
  SDL_DestroyWindow(plain);
}

ino_t Inode(const std::string& file) {
  struct stat st {};
  return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::filesystem::path out = argv[1];
  std::filesystem::remove_all(out);
  std::filesystem::create_directories(out);
  engine::LaunchOptions o;
  o.windowWidth = 320;
  o.windowHeight = 200;
  auto window = engine::SdlBackend::Create(o);
  if (!window) return 1;
  const int w = engine::Screen::width, h = engine::Screen::height;
  const std::string file = (out / "launch.pixels").string();

  DrawQuarters(w, h);
  engine::LaunchPicture(file).KeepFrame(w, h);
  Expect(std::filesystem::exists(file), "the frame is kept");

  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  engine::LaunchPicture shown(file);
  Expect(shown.Show(w, h), "the kept picture is shown");
  std::vector<std::uint8_t> rows = window->graphics().ReadPixels(w, h);
  Expect(Rgb(rows, w, 2, 2) == 0xFF0000, "red at the top left");
  Expect(Rgb(rows, w, w - 3, 2) == 0x0000FF, "blue at the top right");
  Expect(Rgb(rows, w, 2, h - 3) == 0x0000FF, "blue at the bottom left");
  Expect(Rgb(rows, w, w / 2 - 1, h / 2 - 1) == 0xFF0000, "red up to the quarter's corner");
  Expect(Rgb(rows, w, w / 2, h / 2 - 1) == 0x0000FF, "blue right of it");
  Expect(Rgb(rows, w, w / 2 - 1, h / 2) == 0x0000FF, "blue below it");
  // The same rows as the file keeps them (top first, blue first) for the X11 path.
  std::vector<std::uint8_t> kept(rows.size());
  for (std::size_t i = 0; i < rows.size(); i += 4) {
    kept[i] = rows[i + 2];
    kept[i + 1] = rows[i + 1];
    kept[i + 2] = rows[i];
    kept[i + 3] = rows[i + 3];
  }
  CheckPutOnX11(kept, w, h);

  // The same frame again: nothing is written.
  const ino_t before = Inode(file);
  DrawQuarters(w, h);
  shown.KeepFrame(w, h);
  Expect(Inode(file) == before, "an unchanged frame leaves the file alone");

  Expect(!engine::LaunchPicture(file).Show(w + 1, h), "a picture for another size is not shown");
  std::filesystem::resize_file(file, std::filesystem::file_size(file) - 1);
  Expect(!engine::LaunchPicture(file).Show(w, h), "a file cut short is not shown");
  Expect(!engine::LaunchPicture((out / "none").string()).Show(w, h), "no file, nothing shown");

  // A different frame replaces the picture.
  engine::LaunchPicture again(file);
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  again.KeepFrame(w, h);
  engine::LaunchPicture green(file);
  Expect(green.Show(w, h), "the new frame is kept");
  rows = window->graphics().ReadPixels(w, h);
  Expect(Rgb(rows, w, 2, 2) == 0x00FF00, "the new frame is what is shown");

  window.reset();
  std::puts(failures ? "launch picture check failed" : "launch picture check passed");
  return failures ? 1 : 0;
}
