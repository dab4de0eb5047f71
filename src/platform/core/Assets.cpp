#include "platform/core/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;

namespace {

// An assets folder holds the authored data or the pictures; an empty or unrelated folder of
// the same name is not one.
bool IsAssetFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p / "data", ec) || fs::is_directory(p / "art", ec);
}

// Where the places below are counted from: the running program, wherever it was installed.
fs::path ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

// A build folder: the source tree's assets/ is beside the program or in a folder above it.
fs::path AssetsAbove(const fs::path& exe) {
  for (fs::path p = exe; !p.empty() && p != p.root_path(); p = p.parent_path())
    if (IsAssetFolder(p / "assets")) return p / "assets";
  return {};
}

std::optional<fs::path>& ChosenRoot() {
  static std::optional<fs::path> root;
  return root;
}

}  // namespace

AssetSearch FindAssets(const std::string& chosen) {
  AssetSearch search;
  auto tryFolder = [&search](const fs::path& p, const std::string& from) {
    search.looked.push_back(p.string() + " (" + from + ")");
    if (!IsAssetFolder(p)) return false;
    search.folder = p.lexically_normal().string();
    return true;
  };
  if (!chosen.empty()) {
    tryFolder(chosen, "--assets");
    return search;
  }
  if (const char* env = std::getenv("BAIZE_ASSETS"); env && *env) {
    tryFolder(env, "BAIZE_ASSETS");
    return search;
  }
  const fs::path exe = ExecutableFolder();
  if (!exe.empty()) {
    // Installed: the program in PREFIX/games (or PREFIX/bin), its assets in PREFIX/share.
    if (tryFolder(exe.parent_path() / "share" / "games" / "baize", "installed")) return search;
    if (tryFolder(exe.parent_path() / "share" / "baize", "installed")) return search;
    fs::path above = AssetsAbove(exe);
    if (!above.empty()) {
      tryFolder(above, "beside the program");
      return search;
    }
    search.looked.push_back((exe / "assets").string() + " and the same in each folder above it");
  }
#ifdef BAIZE_SOURCE_DIR
  tryFolder(fs::path(BAIZE_SOURCE_DIR) / "assets", "the source tree of the build");
#endif
  return search;
}

std::string DescribeMissingAssets(const AssetSearch& search) {
  std::string text = "no assets folder (one holding data/ or art/) in";
  for (size_t i = 0; i < search.looked.size(); ++i)
    text += (i == 0 ? " " : ", ") + search.looked[i];
  return text;
}

void UseAssetFolder(const std::string& folder) { ChosenRoot() = fs::path(folder); }

static const fs::path& AssetRoot() {
  if (ChosenRoot()) return *ChosenRoot();
  // Tests and tools that never call UseAssetFolder; a search that finds nothing leaves the
  // source tree's path, so each read fails with the file it wanted.
  static const fs::path found = [] {
    AssetSearch search = FindAssets("");
    if (!search.folder.empty()) return fs::path(search.folder);
#ifdef BAIZE_SOURCE_DIR
    return fs::path(BAIZE_SOURCE_DIR) / "assets";
#else
    return fs::path("assets");
#endif
  }();
  return found;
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
