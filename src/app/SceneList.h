#pragma once
#include <vector>

#include "platform/core/Engine.h"

namespace app {

/// The build's scene list, in its lasting order: some screens load scenes by position.
std::vector<engine::SceneEntry> SceneList();

}  // namespace app
