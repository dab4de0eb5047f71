/*
 * Finds the assets folder once, on first use, and resolves relative paths against it; later
 * changes to BAIZE_ASSETS have no effect.
 */
#include "platform/core/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;

static fs::path AssetRoot() {
  static fs::path root = [] {
    if (const char* env = std::getenv("BAIZE_ASSETS"); env && *env) return fs::path(env);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
      // Walks up from the executable's folder: for /opt/game/bin/app it tries /opt/game/bin,
      // /opt/game and /opt, stopping before the root.
      for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
        if (fs::is_directory(p / "assets" / "data", ec) ||
            fs::is_directory(p / "assets" / "art", ec))
          return p / "assets";
      }
    }
    // Also reached when /proc/self/exe cannot be read.
    return fs::path(BAIZE_SOURCE_DIR) / "assets";
  }();
  return root;
}

std::string AssetPath(const std::string& relative) { return (AssetRoot() / relative).string(); }

bool ReadAssetText(const std::string& relative, std::string& out) {
  std::ifstream in(AssetPath(relative), std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace engine
