#pragma once
// Draws a mesh with a material at its object's transform.
#include <memory>

#include "platform/render/Renderer.h"

namespace engine {

class Mesh;
class Material;

class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;

  /// World bounds of the mesh (empty at the object's position without a mesh).
  Bounds bounds() const override;
};

}  // namespace engine
