#pragma once

#include "platform/core/Component.h"
#include "profile/PlayerInfo.h"

namespace engine {
class Text;
}

// A label that shows the current coin balance while it is enabled.
class CoinBalanceUI : public engine::Component {
 public:
  // Set in the scene.
  engine::Ref<engine::Text> balanceTxt;

  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

  void OnCoinBalanceChanged();
  void UpdateBalanceTxt();

 private:
  engine::Ref<PlayerInfo> subscribedTo;
  PlayerInfo::CoinBalanceEvent::Subscription subscription = 0;
};
