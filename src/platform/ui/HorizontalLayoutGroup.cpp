/*
 * Lays the children out along axis 0 through the shared Arrange.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

namespace engine {

void HorizontalLayoutGroup::Apply() { Arrange(0); }

}  // namespace engine
