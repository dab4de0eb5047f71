#pragma once
#include <string>

namespace engine {

/// Full path of a file under assets/ (for example "data/cues.json"). The folder is found beside
/// the executable, then in the source tree the build came from; BAIZE_ASSETS overrides both.
std::string AssetPath(const std::string& relative);
/// Reads a whole asset file; false when it cannot be read.
bool ReadAssetText(const std::string& relative, std::string& out);

}  // namespace engine
