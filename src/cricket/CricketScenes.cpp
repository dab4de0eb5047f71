#include "cricket/CricketScenes.h"

#include "platform/core/Log.h"
#include "platform/core/RunState.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace cricket {

namespace {
const engine::RunState::Entry resetChoice{[] { CricketScenes::tournament = false; }};
}  // namespace

bool CricketScenes::Load(int number) {
  if (firstPosition < 0) {
    engine::Log::Error("Cricket: the scene list has not placed the cricket scenes");
    return false;
  }
  engine::Time::timeScale = 1.0f;  // a scene left from the pause screen must not open paused
  return engine::SceneManager::LoadScene(firstPosition + number);
}

void CricketScenes::BackToPoolMenu() {
  engine::Time::timeScale = 1.0f;
  engine::SceneManager::LoadScene("MainMenu");
}

}  // namespace cricket
