#pragma once
// For the tests of networked scenes whose other device is another game process or a client on a
// real connection: the other game process, frames of this device with a moment of real time
// before each, so that the other side and the network move on meanwhile, and what this device's
// event log shows.
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/PeerProcess.h"
#include "support/World.h"

namespace nettest {

/// Another device: the game itself (BAIZE_BIN) with `flags` and a data folder of its own.
inline PeerProcess GameProcess(const std::string& dataDir, const std::vector<std::string>& flags) {
  std::vector<std::string> args = {BAIZE_BIN, "--data-dir", dataDir};
  args.insert(args.end(), flags.begin(), flags.end());
  return PeerProcess(args);
}

/// Frames of `world` until `done` holds, at most `maxFrames`, each after `pause` of real time.
inline bool StepUntil(testsupport::World& world, const std::function<bool()>& done,
                      int maxFrames = 20000,
                      std::chrono::microseconds pause = std::chrono::microseconds(500)) {
  return world.StepUntil(
      [&] {
        std::this_thread::sleep_for(pause);
        return done();
      },
      maxFrames);
}

/// Whether this device's event log has the line `line`.
inline bool Saw(const testsupport::World& world, const std::string& line) {
  for (const std::string& l : world.events())
    if (l == line) return true;
  return false;
}

/// Whether a line of this device's event log starts with `prefix`.
inline bool SawLineStartingWith(const testsupport::World& world, const std::string& prefix) {
  for (const std::string& l : world.events())
    if (l.starts_with(prefix)) return true;
  return false;
}

}  // namespace nettest
