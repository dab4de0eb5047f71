#include "scenes/GameNetScene.h"

#include "network/Ball_Net.h"
#include "network/CueController_Net.h"
#include "network/CustomNetworkManager.h"
#include "network/Player_Net.h"
#include "network/PoolManager_Net.h"
#include "platform/core/Scene.h"
#include "platform/net/NetworkIdentity.h"
#include "platform/net/NetworkTransform.h"
#include "platform/physics/RigidBody.h"
#include "scenes/GameLocalScene.h"
#include "scenes/LobbyScene.h"
#include "scenes/PlayerTemplates.h"
#include "screens/GameUI.h"
#include "screens/Loader.h"

namespace {

// Balls are sent with their velocity, so that the other screen plays a roll back along its curve
// rather than from point to point; the rest is the layer's default for a ball on a phone link.
Ball& AddNetworkedBall(engine::SceneObject& root) {
  // The cue ball goes to the player in hand, whose device then moves it.
  root.AddComponent<engine::NetworkIdentity>().allowClientAuthority = true;
  auto& sync = root.AddComponent<engine::NetworkTransform>();
  sync.syncVelocity = true;
  engine::Ref<engine::SceneObject> object(root);
  sync.velocitySource = [object] {
    engine::RigidBody* body = object ? object->GetComponent<engine::RigidBody>() : nullptr;
    return body ? body->velocity() : engine::Vec3(0.0f);
  };
  return root.AddComponent<Ball_Net>();
}

}  // namespace

engine::Template GameNetScene::BallTemplate(int number) {
  return GameLocalScene::BallTemplate(number, AddNetworkedBall);
}

engine::Template GameNetScene::CueTemplate() {
  return {"NetCue", [](engine::SceneObject& root) {
            root.AddComponent<engine::NetworkIdentity>().allowClientAuthority = true;
            // The owner's device aims; the other screen follows the stick where it goes.
            root.AddComponent<engine::NetworkTransform>();
            PlayerTemplates::FitCue(root, root.AddComponent<CueController_Net>());
          }};
}

engine::Template GameNetScene::PlayerTemplate() {
  return {"NetPlayer", [](engine::SceneObject& root) {
            root.AddComponent<engine::NetworkIdentity>();
            auto& player = root.AddComponent<Player_Net>();
            player.cuePrefab = CueTemplate();
            player.cueRotationSpeedNormal = PlayerTemplates::AI_SWEEP_SPEED;
            player.cueRotationSpeedAccuracy = PlayerTemplates::AI_SWEEP_SPEED_ON_BALL;
          }};
}

void GameNetScene::Build() {
  // The shared services (profile, pop-ups, navigation, sound), when the game starts here.
  engine::Instantiate(Loader::Prefab());
  CustomNetworkManager& manager = CustomNetworkManager::Provide();
  // Before the controller, which takes the screen when it is made.
  BuildPreGameScreen();

  engine::SceneObject& controller = engine::CreateObject("PoolManager");
  controller.AddComponent<engine::NetworkIdentity>();
  auto& poolManager = controller.AddComponent<PoolManager_Net>();
  GameUI& gameUI = GameLocalScene::BuildAround(poolManager);
  PlayerTemplates::WireControls(gameUI);
  poolManager.cueBallPrefab = BallTemplate(0);
  poolManager.ballPrefabs.clear();
  for (int number = 1; number <= 15; ++number) poolManager.ballPrefabs.push_back(BallTemplate(number));

  manager.playerPrefab = PlayerTemplate();
  manager.spawnPrefabs = {poolManager.cueBallPrefab, CueTemplate()};
  for (const engine::Template& ball : poolManager.ballPrefabs) manager.spawnPrefabs.push_back(ball);
  manager.StartFromCommandLine();
}
