/*
 * Registers the hit table at creation and serves bounds-checked lookups from it.
 */
#include "cricket/HitData.h"

namespace cricket {

void HitData::OnCreate() { single = this; }
void HitData::OnDestroy() {
  // Leaves a newer instance registered when an older one goes.
  if (single == this) single = nullptr;
}

const Hit* HitData::HitForType(HitType type) {
  const auto i = static_cast<size_t>(type);
  if (!single || i >= single->hits.size()) return nullptr;
  return &single->hits[i];
}

}  // namespace cricket
