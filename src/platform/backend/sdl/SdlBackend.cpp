#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/audio/AudioOutput.h"
#include "platform/backend/sdl/SdlAudioOutput.h"
#include "platform/backend/sdl/X11Picture.h"
#include "platform/render/Graphics.h"
#include "platform/render/Texture.h"

namespace engine {

namespace {

constexpr double kFramePeriod = 1.0 / 60.0;
constexpr double kBackgroundFramePeriod = 1.0 / 10.0;
constexpr int kMouseFinger = 0;

SDL_Window* Win(void* w) { return static_cast<SDL_Window*>(w); }

// Returns false for a key the game does not use and leaves `out` unset, so callers must check the
// result before reading it.
bool MapKey(SDL_Keycode k, Key& out) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      out = Key::Escape;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      out = Key::Enter;
      return true;
    case SDLK_BACKSPACE:
      out = Key::Backspace;
      return true;
    case SDLK_DELETE:
      out = Key::Delete;
      return true;
    case SDLK_LEFT:
      out = Key::Left;
      return true;
    case SDLK_RIGHT:
      out = Key::Right;
      return true;
    case SDLK_HOME:
      out = Key::Home;
      return true;
    case SDLK_END:
      out = Key::End;
      return true;
    case SDLK_TAB:
      out = Key::Tab;
      return true;
    case SDLK_F11:
      out = Key::F11;
      return true;
    case SDLK_SPACE:
      out = Key::Space;
      return true;
    default:
      return false;
  }
}

/// Wall-clock seconds, printed with the first frame so a script can tell the start-up time.
double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const LaunchOptions& options) {
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  if (!b->Open(options)) return nullptr;
  return b;
}

bool SdlBackend::Open(const LaunchOptions& options) {
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error(Str("Cannot open a window: ", SDL_GetError(), " (no display? try --headless)"));
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  int w = options.windowWidth > 0 ? options.windowWidth : 1280;
  int h = options.windowHeight > 0 ? options.windowHeight : 720;
  window_ = SDL_CreateWindow("Baize", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::Error(Str("Cannot open a window: ", SDL_GetError()));
    SDL_Quit();
    return false;
  }
  context_ = SDL_GL_CreateContext(Win(window_));
  if (!context_) {
    Log::Error(Str("No OpenGL 3.3 core context: ", SDL_GetError()));
    SDL_DestroyWindow(Win(window_));
    window_ = nullptr;
    SDL_Quit();
    return false;
  }
  SDL_GL_MakeCurrent(Win(window_), static_cast<SDL_GLContext>(context_));
  vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  if (!options.launchPicture.empty()) {
    launchPicture_ = std::make_unique<LaunchPicture>(options.launchPicture);
    if (ShowLaunchPicture()) ReportFirstFrame();
  }
  graphics_ = std::make_unique<Graphics>();
  if (!graphics_->ok()) {
    Log::Error("The GL context cannot run the game's shaders");
    return false;
  }
  // Typing goes to the game only while an input field asks for it.
  SDL_StopTextInput();
  SDL_DisableScreenSaver();
  UpdateDrawableSize();
  screenshotPath_ = options.screenshot;
  screenshotAfter_ = options.screenshotAfter;
  lastFrame_ = nextSlot_ = Clock::now();
  return true;
}

SdlBackend::~SdlBackend() {
  // How many frames were drawn of those presented: a still screen should draw next to none.
  if (SDL_getenv("BAIZE_REPORT_FRAMES")) {
    std::fprintf(stderr, "frames drawn %ld of %ld\n", framesDrawn_, framesPresented_);
    std::fprintf(stderr,
                 "frames drawn on the cached layer %ld, the layer drawn %ld times (%ld of them "
                 "only where it changed)\n",
                 framesOnLayer_, layerDraws_, layerMends_);
    std::string play = meter_.Report(Clock::now(), std::clock());
    if (!play.empty()) std::fprintf(stderr, "%s\n", play.c_str());
  }
  AudioOutput::Install(nullptr);
  if (context_) {
    graphics_.reset();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (window_) SDL_DestroyWindow(Win(window_));
  SDL_Quit();
}

// Screen is measured in drawable pixels, which can outnumber window units on a high-density
// display. The minimum of 1 keeps the size from reaching zero, and a failed DPI query leaves the
// previous value in place.
void SdlBackend::UpdateDrawableSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(Win(window_), &w, &h);
  Screen::width = std::max(w, 1);
  Screen::height = std::max(h, 1);
  float dpi = 0.0f;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(Win(window_)), &dpi, nullptr, nullptr) == 0 &&
      dpi > 0)
    Screen::dpi = dpi;
}

float SdlBackend::FrameSeconds() {
  Clock::time_point now = Clock::now();
  double dt = std::chrono::duration<double>(now - lastFrame_).count();
  lastFrame_ = now;
  // Until the first Present the elapsed time is start-up work, so one nominal frame is reported
  // instead.
  if (!presented_) dt = kFramePeriod;
  // A stall (dragging the window, a debugger) must not arrive as one giant step.
  return float(std::clamp(dt, 0.0, 0.25));
}

// Gives an SDL finger its small number. With 1 and 3 in use a new finger gets 2, since the break
// leaves the loop before id is raised again. An unknown finger yields -1 unless `create` is set.
int SdlBackend::FingerFor(long long sdlFinger, bool create) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  // Touch fingers are numbered from 1 (the mouse is finger 0), reusing freed numbers.
  int id = 1;
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (auto& [k, v] : fingers_)
      if (v == id) taken = true;
    if (!taken) break;
  }
  fingers_[sdlFinger] = id;
  return id;
}

void SdlBackend::PumpEvents() {
  if (trace_.on()) traced_.start = Clock::now();
  Input::BeginFrame();
  // The screenshot reads the back buffer, which must hold this frame.
  if (!screenshotPath_.empty() && Time::time >= screenshotAfter_) {
    Texture::WaitForPending(5.0);
    graphics_->RequestRedraw();
  }
  float scaleX = 1.0f, scaleY = 1.0f;
  {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(Win(window_), &ww, &wh);
    if (ww > 0 && wh > 0) {
      scaleX = float(Screen::width) / float(ww);
      scaleY = float(Screen::height) / float(wh);
    }
  }
  auto mousePos = [&](int x, int y) {
    return Vec2(float(x) * scaleX, float(Screen::height) - float(y) * scaleY);
  };
  auto touchPos = [&](float x, float y) {
    return Vec2(x * float(Screen::width), (1.0f - y) * float(Screen::height));
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        quit_ = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        if (!paused_ && Engine::Current()) Engine::Current()->ApplicationPause(true);
        paused_ = true;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        if (paused_ && Engine::Current()) Engine::Current()->ApplicationPause(false);
        paused_ = false;
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(&e);
        break;
      case SDL_KEYDOWN: {
        Key k;
        if (!MapKey(e.key.keysym.sym, k)) break;
        if (k == Key::F11 && !e.key.repeat) ToggleFullscreen();
        Input::KeyDown(k);
        break;
      }
      case SDL_KEYUP: {
        Key k;
        if (MapKey(e.key.keysym.sym, k)) Input::KeyUp(k);
        break;
      }
      case SDL_TEXTINPUT:
        Input::AddText(e.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = true;
        SDL_CaptureMouse(SDL_TRUE);
        Input::FingerDown(kMouseFinger, mousePos(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        Input::FingerMove(kMouseFinger, mousePos(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
            !mouseDown_)
          break;
        mouseDown_ = false;
        SDL_CaptureMouse(SDL_FALSE);
        Input::FingerUp(kMouseFinger, mousePos(e.button.x, e.button.y));
        break;
      case SDL_FINGERDOWN:
        Input::FingerDown(FingerFor(e.tfinger.fingerId, true), touchPos(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERMOTION: {
        int id = FingerFor(e.tfinger.fingerId, false);
        if (id >= 0) Input::FingerMove(id, touchPos(e.tfinger.x, e.tfinger.y));
        break;
      }
      case SDL_FINGERUP: {
        int id = FingerFor(e.tfinger.fingerId, false);
        if (id >= 0) Input::FingerUp(id, touchPos(e.tfinger.x, e.tfinger.y));
        fingers_.erase(e.tfinger.fingerId);
        break;
      }
      default:
        break;
    }
  }
}

void SdlBackend::HandleWindowEvent(const void* event) {
  const auto& we = static_cast<const SDL_Event*>(event)->window;
  switch (we.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      UpdateDrawableSize();
      graphics_->RequestRedraw();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      if (!paused_ && Engine::Current()) Engine::Current()->ApplicationPause(true);
      paused_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
      // The window's old contents may be gone, so the frame is drawn again even if nothing in the
      // game changed.
      graphics_->RequestRedraw();
      if (paused_ && Engine::Current()) Engine::Current()->ApplicationPause(false);
      paused_ = false;
      break;
    default:
      break;
  }
}

void SdlBackend::ToggleFullscreen() {
  bool full = (SDL_GetWindowFlags(Win(window_)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(Win(window_), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  UpdateDrawableSize();
}

// Must run after RenderFrame and before the swap, since the back buffer's contents are undefined
// once swapped. Clearing the path makes it happen once, and the game then quits whether or not the
// file was written; a failure shows only in quitStatus_.
void SdlBackend::TakeScreenshotIfDue() {
  if (screenshotPath_.empty() || Time::time < screenshotAfter_) return;
  auto pixels = graphics_->ReadPixels(Screen::width, Screen::height);
  if (Graphics::WritePng(screenshotPath_, Screen::width, Screen::height, pixels))
    Log::Info(Str("Screenshot saved to ", screenshotPath_));
  else
    quitStatus_ = ScreenshotFailed;
  screenshotPath_.clear();
  quit_ = true;
}

void SdlBackend::Present() {
  if (trace_.on()) traced_.drawStart = Clock::now();
  graphics_->RenderFrame();
  TakeScreenshotIfDue();
  // An unchanged frame was not drawn: the window already shows it.
  bool swapped = graphics_->frameDrawn() || !presented_;
  // Pacing frames ourselves, the frame is shown when its slot comes, not when it is ready: a
  // frame that took longer to make than the one before is then not shown late by the
  // difference. The renderer finishes drawing first (a software renderer draws in the swap),
  // so what is left for the slot is the copy to the window.
  if (trace_.on()) traced_.rendered = Clock::now();
  if (presented_ && PacesItself()) {
    if (swapped) glFinish();
    if (trace_.on()) traced_.finished = Clock::now();
    WaitForFrameSlot();
  } else if (trace_.on()) {
    traced_.finished = traced_.rendered;
  }
  // The launch screen's first frame is kept for the next launch, unless a picture in it was
  // still its placeholder.
  if (!presented_ && launchPicture_) {
    if (swapped && !Texture::PlaceholderDrawn())
      launchPicture_->KeepFrame(Screen::width, Screen::height);
    launchPicture_.reset();
  }
  Clock::time_point before = Clock::now();
  if (swapped) SDL_GL_SwapWindow(Win(window_));
  ++framesPresented_;
  const Clock::time_point shown = Clock::now();
  const std::clock_t cpu = std::clock();
  meter_.Frame(shown, cpu, swapped);
  if (trace_.on()) Trace(before, shown, cpu, swapped);
  if (swapped) ++framesDrawn_;
  if (graphics_->lastFrame().layerUsed) ++framesOnLayer_;
  if (graphics_->lastFrame().layerDrawn) ++layerDraws_;
  if (graphics_->lastFrame().layerMended) ++layerMends_;
  if (!presented_) {
    presented_ = true;
    ReportFirstFrame();
    // The sound device and the rest of the shaders can take a while: not before the player
    // sees the window.
    if (!graphics_->CompileRest()) Log::Error("The GL context cannot run the game's lit shaders");
    if (auto audio = SdlAudioOutput::Open()) AudioOutput::Install(std::move(audio));
    nextSlot_ = Clock::now();
  }
  // Vsync that the display does not honour (Xvfb, some drivers) returns at once: if the first
  // swaps never wait, pace frames ourselves.
  if (swapped && vsync_ && measuredSwaps_ < 30) {
    double swap = std::chrono::duration<double>(Clock::now() - before).count();
    ++measuredSwaps_;
    if (swap > 0.004) ++slowSwaps_;
    if (measuredSwaps_ == 30 && slowSwaps_ < 10) vsync_ = false;
  }
  // A display that waits for its refresh in the swap has paced this frame already.
  if (!PacesItself()) nextSlot_ = Clock::now();
}

void SdlBackend::Trace(Clock::time_point swapStart, Clock::time_point shown, std::clock_t cpu,
                       bool swapped) {
  traced_.swapStart = swapStart;
  traced_.shown = shown;
  traced_.cpu = cpu;
  traced_.drawn = swapped;
  traced_.layerDrawn = graphics_->lastFrame().layerDrawn;
  traced_.picturesChanged = Texture::ChangeCount() != tracedChanges_;
  traced_.physicsSteps = long(Time::physicsStepCount - tracedSteps_);
  tracedChanges_ = Texture::ChangeCount();
  tracedSteps_ = Time::physicsStepCount;
  trace_.Add(traced_);
}

bool SdlBackend::ShowLaunchPicture() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(Win(window_), &w, &h);
  const std::uint8_t* rows = launchPicture_->Rows(w, h);
  if (!rows) return false;
  if (PutOnX11Window(window_, rows, w, h)) return true;
  if (!launchPicture_->Show(w, h)) return false;
  SDL_GL_SwapWindow(Win(window_));
  return true;
}

void SdlBackend::ReportFirstFrame() {
  if (firstReported_) return;
  firstReported_ = true;
  if (SDL_getenv("BAIZE_REPORT_FIRST_FRAME"))
    std::fprintf(stderr, "first frame presented at %.6f\n", WallSeconds());
}

// Turning the cap on starts the swap measurement afresh, so vsync is judged again. Resetting
// nextSlot_ keeps time spent uncapped from counting as lag.
void SdlBackend::SetFrameCap(bool on) {
  capped_ = on;
  if (on) {
    vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    measuredSwaps_ = slowSwaps_ = 0;
  } else {
    SDL_GL_SetSwapInterval(0);
    vsync_ = false;
  }
  nextSlot_ = Clock::now();
}

bool SdlBackend::PacesItself() const {
  // In the background the display shows nothing and the game paces a few frames a second.
  return capped_ && (paused_ || !vsync_ || measuredSwaps_ < 30);
}

void SdlBackend::WaitForFrameSlot() {
  // In the background nobody watches: a few frames a second keep the game ticking over.
  double seconds = paused_ ? kBackgroundFramePeriod : kFramePeriod;
  auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  Clock::time_point now = Clock::now();
  nextSlot_ += period;
  // Fell behind by more than a frame: start the rhythm again rather than rushing to catch up.
  if (nextSlot_ < now - period) nextSlot_ = now;
  if (nextSlot_ > now) std::this_thread::sleep_until(nextSlot_);
}

// Open turns the screen saver off, so it stays off until this is called with true.
void SdlBackend::SetScreenSaverEnabled(bool enabled) {
  if (enabled) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

void SdlBackend::StartTextInput() { SDL_StartTextInput(); }
void SdlBackend::StopTextInput() { SDL_StopTextInput(); }

}  // namespace engine
