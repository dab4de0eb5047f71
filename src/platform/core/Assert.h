#pragma once
// Checks of the engine's invariants (handles, lifecycles, sequence ownership, destruction rounds).
// They cost nothing in the player's build; the sanitizer build defines BAIZE_VALIDATE and turns
// each broken invariant into a log line and a stop at the place it broke, instead of a wrong
// frame or a crash far away.

namespace engine {

/// Writes the failed check to the log and stops the program.
[[noreturn]] void AssertFailed(const char* condition, const char* why, const char* file, int line);

}  // namespace engine

#if defined(BAIZE_VALIDATE) && BAIZE_VALIDATE
#define BAIZE_ASSERT(condition, why) \
  ((condition) ? void(0) : ::engine::AssertFailed(#condition, why, __FILE__, __LINE__))
#else
#define BAIZE_ASSERT(condition, why) ((void)0)
#endif
