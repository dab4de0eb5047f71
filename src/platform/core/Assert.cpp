/*
 * Logs a failed check with its place and reason, then aborts, so control never returns to the
 * caller.
 */
#include "platform/core/Assert.h"

#include <cstdlib>

#include "platform/core/Log.h"

namespace engine {

void AssertFailed(const char* condition, const char* why, const char* file, int line) {
  Log::Error(Str("Broken invariant at ", file, ":", line, ": ", why, " (", condition, ")"));
  std::abort();
}

}  // namespace engine
