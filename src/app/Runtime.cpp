#include "app/Runtime.h"

#include <filesystem>
#include <random>

#include "scenes/LaunchScene.h"
#include "scenes/SceneList.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Art.h"
#include "platform/store/SandboxStore.h"

namespace app {

// The platform services that live as long as the run (each registers its hooks with the engine).
struct Runtime::ServiceSet {
  engine::PhysicsWorld physics;                 // the engine's fixed-step service
  std::unique_ptr<engine::SandboxStore> store;  // the desktop's purchase service
};

static std::unique_ptr<engine::Backend> MakeBackend(const engine::LaunchOptions& o) {
  if (o.headless)
    return std::make_unique<engine::HeadlessBackend>(1.0f / 60.0f, o.windowWidth, o.windowHeight);
  const std::string data =
      o.dataDir.empty() ? engine::PreferenceStore::DefaultDirectory() : o.dataDir;
  const std::string pictures = data.empty() ? std::string() : data + "/pictures";
  // Pictures made once are read back on later launches, as a warm shader cache is.
  engine::Art::KeepOnDisk(pictures.empty() ? std::string() : pictures + "/art");
  if (!o.scene.empty() && o.scene != "Launch") return engine::SdlBackend::Create(o);
  // The launch screen as it last came out is the window's first frame; its pictures are read
  // (or made) once that is shown, so that nothing competes with the window opening. Without a
  // kept picture they are made while the window opens.
  engine::LaunchOptions window = o;
  if (!pictures.empty()) window.launchPicture = pictures + "/launch.pixels";
  std::error_code none;
  const bool kept = !pictures.empty() && std::filesystem::exists(window.launchPicture, none);
  if (!kept)
    PrefetchLaunchArt(o.windowWidth > 0 ? o.windowWidth : 1280,
                      o.windowHeight > 0 ? o.windowHeight : 720);
  auto backend = engine::SdlBackend::Create(window);
  if (kept && backend) PrefetchLaunchArt(engine::Screen::width, engine::Screen::height);
  return backend;
}

namespace {

std::uint64_t LaunchEntropy() {
  std::random_device device;
  return static_cast<std::uint64_t>(device()) << 32 ^ device();
}

}  // namespace

Runtime::Runtime(const engine::LaunchOptions& options, std::unique_ptr<engine::Backend> backend)
    : options_(options), backend_(backend ? std::move(backend) : MakeBackend(options)) {
  engine::LaunchOptions::Current() = options_;
  engine::EventLog::SetEnabled(options_.logEvents);
  // The engine starts the process-wide state afresh (time, input, random source, layers, ...);
  // the run's seed is given after that.
  engine_ = std::make_unique<engine::Engine>(backend_.get());
  // Without --seed, each launch its own: a clock in seconds gave two devices started together the
  // same default name, so a networked match's messages could not tell them apart.
  engine::Random::Seed(options_.seedGiven ? options_.seed : LaunchEntropy());
  engine_->SetSceneList(scenes::SceneList());
  InstallServices();
}

Runtime::~Runtime() {
  // The reverse of the start: the scene goes while the engine and the services its components
  // talk to still exist, then the services in the reverse order of their start, then the engine.
  engine_->UnloadAll();
  RemoveServices();
  engine_.reset();
}

void Runtime::InstallServices() {
  engine::PreferenceStore::Open(options_.dataDir);
  services_ = std::make_unique<ServiceSet>();
  engine::SandboxStore::Answer answer = engine::SandboxStore::Answer::Ask;
  engine::SandboxStore::ParseAnswer(options_.storeAnswer, answer);
  const std::string& dir =
      options_.dataDir.empty() ? engine::PreferenceStore::DefaultDirectory() : options_.dataDir;
  services_->store = std::make_unique<engine::SandboxStore>(dir, answer);
  engine::PurchaseService::Install(services_->store.get());
}

void Runtime::RemoveServices() {
  services_.reset();
  engine::PreferenceStore::Close();
}

bool Runtime::LoadStartScene() {
  const auto& scenes = engine_->sceneList();
  if (!options_.scene.empty()) return engine_->LoadSceneNow(options_.scene);
  if (scenes.empty()) {
    engine::Log::Error("The build has no scenes");
    return false;
  }
  return engine_->LoadSceneNow(scenes.front().name);
}

int Runtime::Run() { return engine_->Run(options_.maxSeconds); }

}  // namespace app
