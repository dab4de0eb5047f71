#pragma once
#include <memory>

#include "platform/core/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/LaunchOptions.h"

namespace app {

/// One run of the game: the backend, the engine, the services behind it and the scene list.
/// main() and the test fixture make it the same way.
class Runtime {
 public:
  /// `backend` may be given (tests); otherwise it follows options.headless.
  explicit Runtime(const engine::LaunchOptions& options,
                   std::unique_ptr<engine::Backend> backend = nullptr);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// False when no backend could be made (for example no display for the window).
  bool ok() const { return backend_ != nullptr; }
  engine::Engine& engine() { return *engine_; }
  engine::Backend& backend() { return *backend_; }
  /// Loads options.scene, or the first scene of the list. False (logged) when it is unknown.
  bool LoadStartScene();
  /// Runs until the game quits; answers the exit status.
  int Run();

 private:
  void InstallServices();
  void RemoveServices();

  engine::LaunchOptions options_;
  std::unique_ptr<engine::Backend> backend_;
  std::unique_ptr<engine::Engine> engine_;
  struct ServiceSet;
  std::unique_ptr<ServiceSet> services_;
};

}  // namespace app
