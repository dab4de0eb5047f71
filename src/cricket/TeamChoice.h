#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace cricket {

class TeamListPanel;

/// The match scene's opening screen: the player picks the side to bat and, for a single game,
/// the side to bowl (or leaves it to chance), then plays. An autoplay run picks for itself.
class TeamChoice : public engine::Component {
 public:
  engine::Ref<TeamListPanel> battingList, fieldingList;
  engine::Ref<engine::SceneObject> fieldingRow;  ///< hidden in a tournament
  engine::Ref<engine::Text> heading, hint;
  int chosenBatting = -1, chosenFielding = -1;

  void ChooseBatting(int team);
  void ChooseFielding(int team);
  void Play();

  void OnStart() override;

 private:
  void Mark();
  engine::Sequence AutoChooseCo();
};

}  // namespace cricket
