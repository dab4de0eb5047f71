#pragma once
// The Bullet shape a collider was last built as. Physics sources only: it includes Bullet, which
// the rest of the game never sees.
#include <memory>

#include "platform/physics/BulletMath.h"

namespace engine {

struct BuiltShape {
  std::unique_ptr<btCollisionShape> bullet;
};

}  // namespace engine
