#include "scenes/SceneList.h"

#include "scenes/DisplayPreviewScene.h"
#include "scenes/EditProfileScene.h"
#include "scenes/GameLocalScene.h"
#include "scenes/LaunchScene.h"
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
//   7  the cricket game's first scene: the hub enters it by position
//   (CustomScript::cricketSceneIndex);
//      the cricket game's other scenes follow it
//   then the tool scenes (showcase, previews)
//
// An entry without a build function keeps its position for a screen that is not built yet;
// loading it is refused and the current scene stays.
namespace scenes {

std::vector<engine::SceneEntry> SceneList() {
  return {
      {"Launch", BuildLaunchScene},
      {"MainMenu", BuildMainMenuScene},
      {"EditProfile", BuildEditProfileScene},
      {"Shop", BuildShopScene},
      {"Lobby_LAN", nullptr},
      {"Game_Local", GameLocalScene::Build},
      {"Game_Net", nullptr},
      {"Cricket", nullptr},
      // Tool scenes.
      {"Showcase", BuildShowcaseScene},
      {"DisplayPreview", screens::BuildDisplayPreviewScene},
      {"MenuPreview", BuildMenuPreviewScene},
      {"ShopPreview", BuildShopPreviewScene},
  };
}

}  // namespace scenes
