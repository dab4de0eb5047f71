#pragma once
#include <string>
#include <vector>

namespace engine {

/// Where the game's assets folder was found, or every place that was looked in.
struct AssetSearch {
  std::string folder;               ///< empty when none was found
  std::vector<std::string> looked;  ///< each place tried, in order, with where it came from
};

/// Looks for the assets folder: `chosen` (from --assets) when given, else $BAIZE_ASSETS, else
/// the installed layout beside the executable (../share/games/baize, then ../share/baize), else
/// an assets/ folder beside or above the executable, else the source tree the build came from.
/// A folder named by --assets or $BAIZE_ASSETS is the only place looked in.
AssetSearch FindAssets(const std::string& chosen);
/// The one-line error of a search that found nothing, naming every place it looked.
std::string DescribeMissingAssets(const AssetSearch& search);
/// Fixes the folder AssetPath reads from for the rest of the run (before any thread starts).
/// Without a call, the first AssetPath searches as FindAssets("") does.
void UseAssetFolder(const std::string& folder);

/// Full path of a file under the assets folder (for example "data/cues.json").
std::string AssetPath(const std::string& relative);
/// Reads a whole asset file; false when it cannot be read.
bool ReadAssetText(const std::string& relative, std::string& out);

}  // namespace engine
