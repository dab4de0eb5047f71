#pragma once
// Aiming works on the cloth's plane: a vector with its height dropped.
#include "platform/core/Math.h"

inline engine::Vec3 Flat(engine::Vec3 v) {
  v.y = 0.0f;
  return v;
}
