#pragma once
// The base of everything drawn in the world: mesh renderers and sprite renderers. Live
// renderers (enabled, on active objects) are the ones the frame draws.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class Renderer : public Component {
 public:
  /// Among see-through things, lower orders are drawn first (further back).
  int sortingOrder = 0;
  /// Part of the scene's still backdrop (a table's cloth and markings): it never moves in front
  /// of anything else drawn, so the renderer may draw it first, once, and keep it between frames
  /// until it or the view changes.
  bool backdrop = false;

  /// Axis-aligned world bounds of what is drawn (known without GL).
  virtual Bounds bounds() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Renderers that would be drawn this frame, in the order they were enabled.
  static const std::vector<Renderer*>& Live();

 protected:
  /// The box of a local rectangle or box after the object's transform.
  Bounds WorldBounds(const Bounds& local) const;
};

}  // namespace engine
