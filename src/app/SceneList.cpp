#include "app/SceneList.h"

#include "app/ShowcaseScene.h"

// The order of this list is part of the game: the hub menu and the cricket game load some scenes
// by their position in it. Add new scenes at the end.
namespace app {

std::vector<engine::SceneEntry> SceneList() {
  return {
      {"Showcase", BuildShowcaseScene},
  };
}

}  // namespace app
