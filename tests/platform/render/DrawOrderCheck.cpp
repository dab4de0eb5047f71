// The real window under Xvfb and Mesa's software renderer: the world (table, balls, cue) is
// drawn beneath every screen-space panel, pop-up and overlay, with the cached layer on and off.
//
// Each case runs a scene to a moment where a screen lies over the table and saves the frame as
// the window shows it. Then the same screens are drawn with the world hidden, once over black
// and once over white. Drawn over whatever world, each pixel of the frame must lie between
// those two: UI blended over the world can only show the world as much as the UI lets through
// (an opaque panel not at all, a dimming overlay a little). A ball drawn over a panel or over
// the dimming shows far brighter or darker than that.
// Usage: render_draw_order_check OUTPUT_DIR

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "network/MatchMakerPlayerUI.h"
#include "network/PreGameUI.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/LaunchOptions.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "screens/GameUI.h"
#include "support/TestPorts.h"
#include "ReadPng.h"

namespace {

struct Case {
  const char* what;
  const char* scene;
  int width, height;
  bool lanHost;
  double setUpAt;  // game time at which `setUp` runs
  std::function<void()> setUp;
  double seconds;  // game time of the frame checked
};

void ShowResult() {
  if (auto* screen = engine::FindObjectOfType<PreGameUI>(true))
    if (screen->thisPlayerUI) screen->thisPlayerUI->MarkWinner("+ 50");
}

void ShowPopup() {
  if (auto* ui = engine::FindObjectOfType<GameUI>())
    ui->ShowPopup(
        "Disconnected", "The other player left the match.", "OK", "", [] {}, nullptr, nullptr);
}

// The networked match's pre-game screen and, as its result screen, with a winner marked; a
// pop-up over a match on one device, its balls racked and still.
const Case kCases[] = {
    {"pre-game", "Game_Net", 1280, 720, true, 0.0, nullptr, 3.0},
    {"pre-game", "Game_Net", 800, 800, true, 0.0, nullptr, 3.0},
    {"result", "Game_Net", 1280, 720, true, 1.0, ShowResult, 3.0},
    {"pop-up", "Game_Local", 1280, 720, false, 1.0, ShowPopup, 3.0},
};

/// The screens alone, over a clear of `background` (the world hidden): RGBA rows from the top.
std::vector<std::uint8_t> ScreensOver(engine::Graphics& graphics, engine::Color background) {
  engine::Camera::main()->backgroundColor = background;
  graphics.RequestRedraw();
  graphics.RenderFrame();
  return graphics.ReadPixels(engine::Screen::width, engine::Screen::height);
}

bool Check(const Case& c, bool cached, const std::filesystem::path& out) {
  engine::LaunchOptions o;
  o.windowWidth = c.width;
  o.windowHeight = c.height;
  o.scene = c.scene;
  o.seedGiven = true;
  o.seed = 5;
  o.dataDir = (out / "data").string();
  if (c.lanHost) {
    o.lan = "host";
    o.port = testsupport::TestPort(testsupport::PortUse::Udp, 2);
    o.broadcastPort = o.port + 1;
    o.broadcastAddress = "127.255.255.255";
  }
  const std::string name = std::string(c.what) + "-" + std::to_string(c.width) + "x" +
                           std::to_string(c.height) + (cached ? "-cached" : "-whole");
  const std::string shownPng = (out / (name + ".png")).string();
  o.screenshot = shownPng;
  o.screenshotAfter = c.seconds;
  auto window = engine::SdlBackend::Create(o);
  if (!window) {
    std::printf("%s: no window (run under a display, e.g. xvfb-run)\n", name.c_str());
    return false;
  }
  engine::SdlBackend& backend = *window;
  backend.SetFrameCap(false);
  engine::Graphics& graphics = backend.graphics();
  graphics.SetCachedLayer(cached);
  app::Runtime runtime(o, std::move(window));
  if (!runtime.LoadStartScene()) return false;
  // Fixed steps: the frame saved is the same whatever the machine's speed.
  constexpr float kStep = 1.0f / 60.0f;
  double time = 0.0;
  bool setUp = c.setUp == nullptr;
  while (!backend.QuitRequested()) {
    if (!setUp && time >= c.setUpAt) {
      c.setUp();
      setUp = true;
    }
    runtime.engine().Tick(kStep);
    time += kStep;
  }
  const int w = engine::Screen::width, h = engine::Screen::height;
  const std::vector<std::uint8_t> shown = rendercheck::ReadPng(shownPng, w, h);
  if (shown.size() != std::size_t(w) * h * 3 || !engine::Camera::main()) {
    std::printf("%s: cannot read %s\n", name.c_str(), shownPng.c_str());
    return false;
  }
  const std::vector<engine::Renderer*> world = engine::Renderer::Live();
  for (engine::Renderer* r : world) r->SetEnabled(false);
  graphics.SetCachedLayer(false);
  const std::vector<std::uint8_t> overBlack = ScreensOver(graphics, engine::Color::Black());
  const std::vector<std::uint8_t> overWhite = ScreensOver(graphics, engine::Color::White());
  // Rounding: the layer's 8-bit copy and the blend's own.
  constexpr int kSlack = 3;
  long outside = 0;
  for (std::size_t i = 0; i < std::size_t(w) * h; ++i) {
    for (int k = 0; k < 3; ++k) {
      const int v = shown[i * 3 + k];
      if (v < int(overBlack[i * 4 + k]) - kSlack || v > int(overWhite[i * 4 + k]) + kSlack) {
        ++outside;
        break;
      }
    }
  }
  std::printf(
      "%s: %ld of %d pixels show the world where the screens over it do not let it "
      "through (%s)\n",
      name.c_str(), outside, w * h, shownPng.c_str());
  return outside == 0;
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
  for (const Case& c : kCases)
    for (bool cached : {true, false}) ok = Check(c, cached, out) && ok;
  return ok ? 0 : 1;
}
