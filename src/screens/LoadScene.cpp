#include "screens/LoadScene.h"

#include "platform/core/Scene.h"

// Every load of the engine already completes at the end of the frame that asks for it, while
// the frame goes on, so an asynchronous load is the same request.
void LoadScene::Load() {
  engine::Destroy(this);
  if (loadIndex >= 0) {
    engine::SceneManager::LoadScene(loadIndex);
  } else {
    engine::SceneManager::LoadScene(loadName);
  }
}

void LoadScene::OnCreate() {
  if (when == Timestyle::OnCreation) Load();
}

void LoadScene::OnStart() {
  if (when == Timestyle::OnFirstStart) Load();
}

void LoadScene::OnUpdate() {
  if (when == Timestyle::PerFrame) Load();
}

void LoadScene::OnLateUpdate() {
  if (when == Timestyle::AfterFrameUpdates) Load();
}
