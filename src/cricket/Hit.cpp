/*
 * Moves the ball to HitData's position before the base force runs; with no HitData instance the
 * ball stays put.
 */
#include "cricket/Hit.h"

#include "cricket/Ball1.h"
#include "cricket/HitData.h"

namespace cricket {

void Hit::ExecuteForceOnly(Ball1& ball) {
  if (HitData* data = HitData::single) ball.transform().SetPosition(data->transform().position());
  BallForce::ExecuteForceOnly(ball);
}

}  // namespace cricket
