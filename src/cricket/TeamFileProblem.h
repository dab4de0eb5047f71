#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace cricket {

class EscapeKey;

/// Nothing can be played without the teams: when the team file could not be used, this shows
/// what is wrong with it (its line and the fault) instead of the screen that needs the teams,
/// and the way back to the pool game leads on; like any pop-up it is an event line. An autoplay
/// run goes back by itself.
class TeamFileProblem : public engine::Component {
 public:
  engine::Ref<engine::Text> heading, message;
  engine::Ref<engine::SceneObject> needsTheTeams;  ///< hidden when the teams are missing
  engine::Ref<EscapeKey> escape;

  /// Whether the teams were read; false also when there is no team list at all.
  static bool TeamsReady();
  static std::string Problem();

  void OnStart() override;
};

}  // namespace cricket
