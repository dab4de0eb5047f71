/*
 * Launches the ball by overwriting its velocity, spin and constant force rather than adding to
 * them, so no earlier flight carries over, and adds the physics components if the ball lacks them.
 */
#include "cricket/BallForce.h"

#include "cricket/Ball1.h"
#include "platform/core/Toolkit.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/RigidBody.h"

namespace cricket {

void BallForce::Execute(Ball1& ball) {
  ball.transform().SetPosition(ballOrigin);
  ExecuteForceOnly(ball);
}

void BallForce::ExecuteForceOnly(Ball1& ball) {
  auto& body = engine::GetOrAddComponent<engine::RigidBody>(ball.sceneObject());
  body.SetVelocity(ballVelocity);
  body.SetAngularVelocity(engine::Vec3(0.0f));
  engine::GetOrAddComponent<engine::ConstantForce>(ball.sceneObject()).force = ballForce;
}

}  // namespace cricket
