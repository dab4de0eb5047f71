#include "match/GameManager.h"

#include "match/Ball.h"
#include "platform/core/RunState.h"

namespace {
// Scene loads keep the registry (the balls leave it themselves); a new run starts it empty.
const engine::RunState::Entry reset{[] { GameManager::Clear(); }};
}  // namespace

std::map<int, engine::Ref<Ball>>& GameManager::ballsDictionary() {
  static std::map<int, engine::Ref<Ball>> balls;  // made on first use, outlives scene loads
  return balls;
}

void GameManager::AddBall(int ballNumber, Ball& ball) {
  ballsDictionary()[ballNumber] = engine::Ref<Ball>(ball);
  ball.sceneObject().name = BALL_PREFIX + std::to_string(ballNumber);
}

void GameManager::RemoveBall(int ballNumber) { ballsDictionary().erase(ballNumber); }

// Uses find rather than operator[], so asking for an unknown number adds no empty entry.
Ball* GameManager::GetBall(int ballNumber) {
  auto it = ballsDictionary().find(ballNumber);
  return it == ballsDictionary().end() ? nullptr : it->second.get();
}

void GameManager::Clear() { ballsDictionary().clear(); }

int GameManager::BallsCount() { return static_cast<int>(ballsDictionary().size()); }
