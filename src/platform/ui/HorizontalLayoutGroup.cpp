/*
 * A positive `wrapAfter` gives wrapped rows; zero or less, one row.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

namespace engine {

void HorizontalLayoutGroup::Apply() {
  if (wrapAfter > 0) {
    ArrangeRows(wrapAfter);
  } else {
    Arrange(0);
  }
}

}  // namespace engine
