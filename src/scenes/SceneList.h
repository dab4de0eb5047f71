#pragma once
#include <vector>

#include "platform/core/Engine.h"

namespace scenes {

/// The build's scene list, in its lasting order: some screens load scenes by position.
std::vector<engine::SceneEntry> SceneList();

}  // namespace scenes
