#include "scenes/SceneList.h"

#include "cricket/CricketScenes.h"
#include "scenes/CricketMatchScene.h"
#include "scenes/CricketMenuScenes.h"
#include "scenes/CricketPreviewScene.h"

#include "network/CustomNetworkManager.h"
#include "network/GameFinder.h"
#include "platform/core/SceneObject.h"
#include "platform/net/NetworkManager.h"
#include "scenes/DisplayPreviewScene.h"
#include "scenes/EditProfileScene.h"
#include "screens/Loader.h"
#include "scenes/GameLocalScene.h"
#include "scenes/GameNetScene.h"
#include "scenes/LaunchScene.h"
#include "scenes/LobbyScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MenuPreviewScene.h"
#include "scenes/ShopPreviewScene.h"
#include "scenes/ShopScene.h"
#include "scenes/ShowcaseScene.h"

// The order of this list is part of the game: screens load some scenes by their position in it,
// so a position, once given, never changes. The game opens on the first scene.
//
//   0  Launch       the launch scene (Startup); the game opens here
//   1  MainMenu     main menu and hub
//   2  EditProfile  profile editor
//   3  Shop         the hub loads it by position (CustomScript::shopSceneIndex)
//   4  Lobby_LAN
//   5  Game_Local   match on one device
//   6  Game_Net     match between two devices
//   7  CricketMenu     the cricket game's first scene: the hub enters it by position
//                      (CustomScript::cricketSceneIndex)
//   8  CricketStadium  |
//   9  CricketAnthem   | the cricket game's other scenes (see kCricketFirstScene)
//  10  CricketMatch    |
//   then the tool scenes (showcase, previews)
//
// An entry without a build function keeps its position for a screen that is not built yet;
// loading it is refused and the current scene stays.
namespace scenes {

namespace {
// The cricket screens load their scenes by number (0 the menu, 1 the stadium, 2 the anthem,
// 3 the match) as if they had the list to themselves, while the first positions belong to the
// pool game; and the hub enters the cricket game at position 7. So the cricket game's numbers
// count from its first scene: cricket scene n stands at position kCricketFirstScene + n.
constexpr int kCricketFirstScene = 7;

std::function<void()> Cricket(void (*build)()) {
  return [build] {
    cricket::CricketScenes::firstPosition = kCricketFirstScene;
    build();
  };
}
// The networked game's services: every scene's loader makes them when they are missing.
void ProvideNetworkServices() {
  Loader::networkManagerTemplate = CustomNetworkManager::Prefab();
  Loader::gameFinderTemplate = GameFinder::Prefab();
}
}  // namespace

std::vector<engine::SceneEntry> SceneList() {
  ProvideNetworkServices();
  return {
      {"Launch", BuildLaunchScene},
      {"MainMenu", BuildMainMenuScene},
      {"EditProfile", BuildEditProfileScene},
      {"Shop", BuildShopScene},
      {"Lobby_LAN", BuildLobbyScene},
      {"Game_Local", GameLocalScene::Build},
      {"Game_Net", GameNetScene::Build},
      {"CricketMenu", Cricket(BuildCricketMenuScene)},
      {"CricketStadium", Cricket(BuildCricketStadiumScene)},
      {"CricketAnthem", Cricket(BuildCricketAnthemScene)},
      {"CricketMatch", Cricket(BuildCricketMatchScene)},
      // Tool scenes.
      {"Showcase", BuildShowcaseScene},
      {"DisplayPreview", screens::BuildDisplayPreviewScene},
      {"MenuPreview", BuildMenuPreviewScene},
      {"ShopPreview", BuildShopPreviewScene},
      {"CricketPreview", Cricket(BuildCricketPreviewScene)},
  };
}

}  // namespace scenes
