#pragma once
#include "platform/core/Component.h"

namespace cricket {

/// The anthem screen: it plays out (69 seconds) or is skipped, then the match opens.
class anthem : public engine::Component {
 public:
  static constexpr float kAnthemSeconds = 69.0f;

  void OnStart() override;
  void CompleteAnthem();
  void Skip();
};

}  // namespace cricket
