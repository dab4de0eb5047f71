#pragma once
#include "platform/ui/LayoutGroup.h"

namespace engine {

/// Children in a column, top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
 public:
  void Apply() override;
};

}  // namespace engine
