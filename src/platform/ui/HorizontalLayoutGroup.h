#pragma once
#include "platform/ui/LayoutGroup.h"

namespace engine {

/// Children in a row, left to right.
class HorizontalLayoutGroup : public LayoutGroup {
 public:
  void Apply() override;
};

}  // namespace engine
