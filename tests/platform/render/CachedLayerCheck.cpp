// The real window under Xvfb and Mesa's software renderer: each scene is run to a moment where
// the cached layer carries part of the frame, that frame is saved as the window shows it, then
// the same frame is drawn whole and the two pictures must match.
//
// Match, not equal: what is drawn over the layer's 8-bit copy rather than over the frame being
// drawn can round one step apart where an edge or a gradient falls between two levels. Every
// channel must be within one step, and at most one pixel in 200 may differ at all; a missing,
// misplaced or stale piece (a placeholder kept after its picture arrived) changes thousands of
// pixels by far more than a step.
// Usage: render_cached_layer_check OUTPUT_DIR

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Graphics.h"
#include "platform/render/Texture.h"
#include "ReadPng.h"

namespace {

struct Case {
  const char* scene;
  double seconds;  // game time of the frame compared
  bool autoplay;
  bool worldOnLayer;  // the frame's still world came from the layer, drawn in an earlier frame
  int piecesOnLayer;  // at least this many of the frame's pieces came from the layer
};

// The match a moment after the computer's break (balls, cue and guide move over the cloth),
// and the main menu standing still (its whole picture comes from the layer). In the match the
// panels and controls beside the table stay on the layer while the balls run. The cricket
// innings keeps its stadium's solid meshes and their depth on the layer while the ball is
// bowled over them.
const Case kCases[] = {
    {"Game_Local", 3.0, true, true, 12},
    {"MainMenu", 2.0, false, false, 2},
    {"CricketMatch", 3.0, true, false, 1},
};

bool Check(const Case& c, const std::filesystem::path& out) {
  engine::LaunchOptions o;
  o.windowWidth = 1280;
  o.windowHeight = 720;
  o.scene = c.scene;
  o.autoplay = c.autoplay;
  o.seedGiven = true;
  o.seed = 5;
  o.dataDir = (out / "data").string();
  const std::string cachedPng = (out / (std::string(c.scene) + "-cached.png")).string();
  o.screenshot = cachedPng;
  o.screenshotAfter = c.seconds;
  auto window = engine::SdlBackend::Create(o);
  if (!window) {
    std::printf("%s: no window (run under a display, e.g. xvfb-run)\n", c.scene);
    return false;
  }
  engine::SdlBackend& backend = *window;
  backend.SetFrameCap(false);
  app::Runtime runtime(o, std::move(window));
  if (!runtime.LoadStartScene()) return false;
  // Fixed steps, each after the pictures being made have arrived: the frame saved is the same
  // whatever the machine's speed (on a busy machine a picture arriving in the frame saved would
  // have the layer drawn again there, rightly, and the check would fail for nothing).
  while (!backend.QuitRequested()) {
    engine::Texture::WaitForPending(10.0);
    runtime.engine().Tick(1.0f / 60.0f);
  }
  engine::Graphics& graphics = backend.graphics();
  const engine::Graphics::Stats shown = graphics.lastFrame();
  bool ok = true;
  if (!shown.layerUsed || (c.worldOnLayer && shown.layerDrawn) ||
      shown.piecesOnLayer < c.piecesOnLayer) {
    std::printf(
        "%s: the frame saved did not come from a kept layer (used %d, drawn again %d, %d pieces "
        "on it)\n",
        c.scene, shown.layerUsed, shown.layerDrawn, shown.piecesOnLayer);
    ok = false;
  }
  const int w = engine::Screen::width, h = engine::Screen::height;
  std::vector<std::uint8_t> cached = rendercheck::ReadPng(cachedPng, w, h);
  graphics.SetCachedLayer(false);
  graphics.RequestRedraw();
  graphics.RenderFrame();
  std::vector<std::uint8_t> rgba = graphics.ReadPixels(w, h);
  const std::string wholePng = (out / (std::string(c.scene) + "-whole.png")).string();
  engine::Graphics::WritePng(wholePng, w, h, rgba);
  if (cached.size() != std::size_t(w) * h * 3) {
    std::printf("%s: cannot read %s\n", c.scene, cachedPng.c_str());
    return false;
  }
  long differing = 0;
  int worst = 0;
  for (std::size_t i = 0; i < std::size_t(w) * h; ++i) {
    int d = 0;
    for (int k = 0; k < 3; ++k)
      d = std::max(d, std::abs(int(cached[i * 3 + k]) - int(rgba[i * 4 + k])));
    if (d > 0) ++differing;
    worst = std::max(worst, d);
  }
  std::printf("%s: %d pieces on the layer; %ld of %d pixels differ (largest difference %d) between "
              "%s and %s\n",
              c.scene, shown.piecesOnLayer, differing, w * h, worst, cachedPng.c_str(),
              wholePng.c_str());
  return ok && worst <= 1 && differing <= long(w) * h / 200;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  engine::Log::SetQuiet(true);
  std::filesystem::path out = argv[1];
  std::filesystem::remove_all(out);
  std::filesystem::create_directories(out);
  bool ok = true;
  for (const Case& c : kCases) ok = Check(c, out) && ok;
  return ok ? 0 : 1;
}
