/*
 * Keeps the list of live renderers and turns local boxes into world boxes. Enabling adds a
 * renderer once; disabling and destroying both remove it, and removing one already gone does
 * nothing.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/RunState.h"
#include "platform/core/Transform.h"

namespace engine {

namespace {
std::vector<Renderer*>& LiveList() {
  static std::vector<Renderer*> live;
  return live;
}
const RunState::Entry reset{[] { LiveList().clear(); }};
void Remove(Renderer* r) {
  auto& live = LiveList();
  live.erase(std::remove(live.begin(), live.end(), r), live.end());
}
}  // namespace

void Renderer::OnEnable() {
  if (std::find(LiveList().begin(), LiveList().end(), this) == LiveList().end())
    LiveList().push_back(this);
}

void Renderer::OnDisable() { Remove(this); }

void Renderer::OnDestroy() { Remove(this); }

const std::vector<Renderer*>& Renderer::Live() { return LiveList(); }

Bounds Renderer::WorldBounds(const Bounds& local) const {
  Mat4 m = transform().localToWorld();
  Vec3 lo(1e30f), hi(-1e30f);
  // The bits of i choose the corner's signs: 5 is +x, -y, +z. All eight are transformed because
  // under rotation any corner may become an extreme.
  for (int i = 0; i < 8; ++i) {
    Vec3 corner = local.center + Vec3(i & 1 ? local.extents.x : -local.extents.x,
                                      i & 2 ? local.extents.y : -local.extents.y,
                                      i & 4 ? local.extents.z : -local.extents.z);
    Vec3 w = Vec3(m * Vec4(corner, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Bounds{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
