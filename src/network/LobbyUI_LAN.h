#pragma once

#include <string>
#include <vector>

#include "network/LanConnectionInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace engine {
class NetworkManager;
class Text;
}  // namespace engine
class NetworkDiscovery_LAN;

// The LAN lobby: the games announced on the local network, one row each with a Join button, a
// Host button that announces and hosts a game of this device, and Back to the main menu.
//
// In an autoplay run started with --lan host the lobby presses Host by itself once it opens;
// with --lan join it joins the first game it lists. Either happens once per run, so a device
// that comes back to the lobby after its match stays there.
class LobbyUI_LAN : public engine::Component {
 public:
  static constexpr const char* NO_GAMES_MSG = "No games found.";

  engine::Ref<NetworkDiscovery_LAN> networkDiscovery;
  engine::Template gameItemPrefab;
  engine::Ref<engine::SceneObject> gamesHolder;
  engine::Ref<engine::Text> msgTxt;
  std::string noGamesMsg = NO_GAMES_MSG;
  engine::Ref<engine::NetworkManager> networkManager;

  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

  void HostBtn_OnClick();
  void BackBtn_OnClick();
  void OnGamesListUpdated(const std::vector<LanConnectionInfo>& games);
  void UpdateGamesList(const std::vector<LanConnectionInfo>& games);
  void OnJoinBtnClicked(const LanConnectionInfo& game);
  void ShowMsg(const std::string& msg);
  void HideMsg();

 private:
  std::uint64_t listener_ = 0;
};
