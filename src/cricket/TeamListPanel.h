#pragma once
#include <vector>

#include "cricket/TeamPanel.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectBehaviour.h"

namespace cricket {

/// The team chooser: one panel per team in a strip from the left edge, each a panel's width.
class TeamListPanel : public engine::RectBehaviour {
 public:
  engine::Template teamPanelTemplate;  ///< builds one panel with its TeamPanel
  std::vector<engine::Ref<TeamPanel>> panels;

  void OnStart() override;
};

}  // namespace cricket
