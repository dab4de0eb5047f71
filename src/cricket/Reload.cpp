/*
 * Restarts the running scene by loading its own index again.
 */
#include "cricket/Reload.h"

#include "platform/core/Scene.h"

namespace cricket {

void Reload::ReloadScene() {
  engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneIndex());
}

}  // namespace cricket
