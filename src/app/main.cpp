/*
 * Parses the command line, settles the asset folder, then builds and runs one Runtime, giving up
 * at the first step that fails.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Runtime.h"
#include "platform/core/Assets.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  engine::LaunchOptions options;
  app::ParseResult parsed = app::ParseCommandLine(args, options);
  if (parsed.outcome == app::ParseOutcome::Help) {
    std::fputs(parsed.message.c_str(), stdout);
    return 0;
  }
  if (parsed.outcome == app::ParseOutcome::Error) {
    std::fprintf(stderr, "%s\n", parsed.message.c_str());
    return 2;
  }
  engine::AssetSearch assets = engine::FindAssets(options.assetsDir);
  if (assets.folder.empty()) {
    std::fprintf(stderr, "baize: %s\n", engine::DescribeMissingAssets(assets).c_str());
    return 2;
  }
  engine::UseAssetFolder(assets.folder);
  app::Runtime runtime(options);
  // Status 1 means that no backend could be made; bad arguments, missing assets and an unknown
  // start scene give 2.
  if (!runtime.ok()) return 1;
  if (!runtime.LoadStartScene()) return 2;
  return runtime.Run();
}
