#pragma once
#include "platform/ui/LayoutGroup.h"

namespace engine {

/// Children in a row, left to right; or in rows of `wrapAfter` from the top, each row aligned as
/// the group says (a short last row centred under a centred group).
class HorizontalLayoutGroup : public LayoutGroup {
 public:
  /// Children per row; 0: one row whatever their number.
  int wrapAfter = 0;
  void Apply() override;
};

}  // namespace engine
