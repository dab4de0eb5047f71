#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/RectBehaviour.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace cricket {

/// One team of the team chooser: its jersey colour and name; its buttons pick it to bat or to
/// field.
class TeamPanel : public engine::RectBehaviour {
 public:
  engine::Ref<engine::Image> setJerseyColor;
  engine::Ref<engine::Text> teamName;
  int teamIndex = 0;

  void SetDisplayedTeam(int index);
  void SetBattingTeamToThis();
  void SetFieldingTeamToThis();
};

}  // namespace cricket
