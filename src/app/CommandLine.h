#pragma once
#include <string>
#include <vector>

#include "platform/core/LaunchOptions.h"

namespace app {

/// Help: print the message (the help or the version) and exit 0.
enum class ParseOutcome { Run, Help, Error };

struct ParseResult {
  ParseOutcome outcome = ParseOutcome::Run;
  std::string message;  ///< the help or version text, or what was wrong
};

/// Reads the command line into `options`. Accepts "--flag value" and "--flag=value".
ParseResult ParseCommandLine(const std::vector<std::string>& args, engine::LaunchOptions& options);
std::string HelpText();

}  // namespace app
