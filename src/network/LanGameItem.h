#pragma once

#include <functional>
#include <string>

#include "network/LanConnectionInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Text;
}

// One row of the LAN lobby's list: the host's name and a Join button.
class LanGameItem : public engine::Component {
 public:
  engine::Ref<engine::Text> nameTxt;
  LanConnectionInfo connectionInfo;
  std::function<void(const LanConnectionInfo&)> joinBtnAction;

  // Keeps a copy of the game and shows its name cut to the first 20 characters.
  void Init(const LanConnectionInfo& info, std::function<void(const LanConnectionInfo&)> action);
  void SetName(const std::string& name);
  void SetClickAction(std::function<void(const LanConnectionInfo&)> action);
  void JoinBtn_OnClick();
};
