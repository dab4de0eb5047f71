/*
 * Lays the children out in a column by passing 1 to the inherited Arrange.
 */
#include "platform/ui/VerticalLayoutGroup.h"

namespace engine {

void VerticalLayoutGroup::Apply() { Arrange(1); }

}  // namespace engine
