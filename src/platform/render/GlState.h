#pragma once
// Whether a GL context is current, and which one. Textures, meshes and programs remember the
// context they were uploaded to, so a new context (or none, at exit) never sees stale names.
#include <cstdint>

namespace engine {

struct GlState {
  /// 0 while there is no context; a new number each time the backend makes one current.
  static inline std::uint64_t generation = 0;
  static bool Available() { return generation != 0; }
};

}  // namespace engine
