#pragma once
#include <vector>

#include "cricket/Hit.h"
#include "cricket/HitType.h"
#include "platform/core/Component.h"

namespace cricket {

/// The hit flights, indexed by hit type; the component's position is the batting point every
/// hit flight starts from.
class HitData : public engine::Component {
 public:
  using HitType = cricket::HitType;

  static inline HitData* single = nullptr;
  std::vector<Hit> hits;  ///< one per HitType value 0..13

  /// The flight of `type`; none for NONE, or when there is no instance or no such entry.
  static const Hit* HitForType(HitType type);

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace cricket
