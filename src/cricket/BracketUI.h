#pragma once
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace cricket {

/// The display of one knock-out game: the two names and the marks of its result.
struct BracketUI {
  engine::Ref<engine::Text> teamName1, teamName2;
  engine::Ref<engine::SceneObject> enableOnLoss1, enableOnWin1, enableOnLoss2, enableOnWin2;
};

}  // namespace cricket
