#include "support/World.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/audio/AudioOutput.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TestPorts.h"

namespace testsupport {

namespace {
constexpr const char* kStoreListingVisited = "IsStoreListingVisited";
}  // namespace

World::World() : World(Options{}) {}

World::World(Options o) {
  engine::Log::SetQuiet(true);
  engine::EventLog::Clear();
  engine::AudioOutput::ClearLog();  // each world hears only its own sounds
  if (o.dataDir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "baize-test-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) {
      dataDir_ = made;
      ownsDataDir_ = true;
    }
  } else {
    dataDir_ = o.dataDir;
  }
  engine::LaunchOptions launch;
  launch.headless = true;
  // Tests announce LAN games only on loopback, and a world that hosts or listens does so on ports
  // of its own, not on the game's fixed ones that a test run beside it would share.
  launch.broadcastAddress = "127.255.255.255";
  launch.broadcastPort = TestPort();
  launch.port = TestPort();
  launch.seedGiven = o.seeded;
  launch.seed = o.seed;
  launch.autoplay = o.autoplay;
  launch.logEvents = o.logEvents;
  launch.dataDir = dataDir_;
  launch.windowWidth = o.width;
  launch.windowHeight = o.height;
  auto backend = std::make_unique<engine::HeadlessBackend>(o.frameStep, o.width, o.height);
  engine::HeadlessBackend* headless = backend.get();
  runtime_ = std::make_unique<app::Runtime>(launch, std::move(backend));
  Drive(&runtime_->engine(), headless);
  if (!o.askForRating) engine::PreferenceStore::Get().SetInt(kStoreListingVisited, 1);
  if (!o.scene.empty()) LoadScene(o.scene);
}

World::~World() {
  // The runtime goes before its folder does; left to member destruction, it would outlive the
  // folder.
  runtime_.reset();
  if (ownsDataDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

bool World::LoadScene(const std::string& name) { return engine().LoadSceneNow(name); }

void World::TouchDown(int finger, engine::Vec2 p) { backend_->QueueFingerDown(finger, p); }
void World::TouchMove(int finger, engine::Vec2 p) { backend_->QueueFingerMove(finger, p); }
void World::TouchUp(int finger, engine::Vec2 p) { backend_->QueueFingerUp(finger, p); }
void World::TouchCancel(int finger) { backend_->QueueFingerCancel(finger); }

void World::Drag(int finger, engine::Vec2 from, engine::Vec2 to, int moves) {
  TouchDown(finger, from);
  Step();
  for (int i = 1; i <= moves; ++i) {
    // With 10 moves from x = 0 to x = 100 the finger passes 10, 20 and so on to 100, so the last
    // move already reaches `to`. With no moves the loop, and its division, is skipped.
    TouchMove(finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
    Step();
  }
  TouchUp(finger, to);
  Step();
}

void World::Tap(engine::Vec2 p, int finger) {
  TouchDown(finger, p);
  Step();
  TouchUp(finger, p);
  Step();
}

void World::Type(const std::string& text) {
  backend_->QueueText(text);
  Step();
}

void World::PressKey(engine::Key key) {
  backend_->QueueKey(key);
  Step();
}

}  // namespace testsupport
