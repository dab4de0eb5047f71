/*
 * Gives the mesh's box in world space, or a zero-size box without a mesh.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"

namespace engine {

Bounds MeshRenderer::bounds() const {
  if (!mesh) return Bounds{transform().position(), Vec3(0.0f)};
  return WorldBounds(mesh->bounds());
}

}  // namespace engine
