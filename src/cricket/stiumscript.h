#pragma once
#include "platform/core/Component.h"

namespace cricket {

/// The stadium screen: its button walks out to the anthems.
class stiumscript : public engine::Component {
 public:
  void OnStart() override;
  void LoadScene();
};

}  // namespace cricket
