/*
 * Flies the ball in the stepped match scene and compares what is seen with what the data promises.
 * The tests launch deliveries and hits directly on the ball, without starting an innings, and
 * follow its position frame by frame. A hit ends with the ball's scene object inactive, so it has
 * to be made active again before the next launch.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CricketWorld.h"
#include "platform/core/Scene.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteAnimator.h"

namespace {

using namespace crickettest;

// The ball shows what the windows decided. A delivery reaches the bat when its best window says;
// every hit flight ends where its outcome belongs.
struct FlightWorld : CricketWorld {
  // The base constructor has set gm by the time these members are initialised; bat is a copy of
  // the position at that moment.
  cricket::Ball1& ball = *gm->ball;
  engine::Vec3 bat = gm->hitdata->transform().position();

  engine::Vec3 at() const { return ball.transform().position(); }
  // Distance over the ground, height left out: a ball at x 21.6, z 38.8 is 21.6 and 28.8 off the
  // middle, so 36 away.
  float FromMiddle() const {
    const engine::Vec3 p = at();
    return std::hypot(p.x - 0.0f, p.z - 10.0f);
  }
};

float Middle(const Pitch& p, const std::string& kind) {
  // The bounds start crossed so that the first matching window sets both. Windows of 0.5 to 0.6
  // and 0.6 to 0.8 give 0.65.
  float lo = 10, hi = -10;
  for (const auto& w : p.strikeTimes)
    if (std::string(cricket::HitTypeName(w.hitType)).find(kind) != std::string::npos) {
      lo = std::min(lo, w.time.min);
      hi = std::max(hi, w.time.max);
    }
  return (lo + hi) / 2.0f;
}

TEST(Flights, EachDeliveryReachesTheBatOnTime) {
  FlightWorld w;
  for (const Pitch& p : w.gm->pitchData->pitches) {
    SCOPED_TRACE(p.name);
    w.ball.sceneObject().SetActive(true);
    Pitch copy = p;
    copy.Execute(w.ball);
    const double start = engine::Time::time;
    ASSERT_TRUE(w.world().StepUntil([&] { return w.at().z <= w.bat.z; }, 120));
    const float arrived = float(engine::Time::time - start);
    // Arrival is noticed on whole frames, so the tolerance is two frames at sixty a second.
    EXPECT_NEAR(arrived, Middle(p, "six"), 1.0f / 30.0f);
    EXPECT_NEAR(w.at().x, w.bat.x, 1.0f) << "it comes past the batter";
    EXPECT_LT(w.at().y, 1.6f);
    copy.CancelEndOfBall();
  }
}

// The four fielders stand where the camera sees them: the ball that reaches one is seen taken.
TEST(Flights, TheFieldersAreInThePicture) {
  FlightWorld w;
  for (auto* f : {w.gm->fieldFarLeft.get(), w.gm->fieldLeft.get(), w.gm->fieldRight.get(),
                  w.gm->fieldFarRight.get()}) {
    const engine::Vec3 seen = engine::Camera::main()->WorldToScreenPoint(f->transform().position());
    EXPECT_GT(seen.x, 40.0f) << f->sceneObject().name;
    EXPECT_LT(seen.x, 1240.0f) << f->sceneObject().name;
  }
}

TEST(Flights, EachHitShowsItsOutcome) {
  FlightWorld w;
  for (int t = 0; t < cricket::kHitFlightCount; ++t) {
    const auto type = static_cast<HitType>(t);
    const std::string name(cricket::HitTypeName(type));
    SCOPED_TRACE(name);
    w.ball.sceneObject().SetActive(true);
    w.ball.transform().SetPosition(w.bat);
    const_cast<cricket::Hit*>(cricket::HitData::HitForType(type))->ExecuteForceOnly(w.ball);
    float ropeHeight = -1.0f;  // the ball's height as it crossed the rope
    float nearest = 10.0f;
    int outOfView = 0;  // frames the ball flew outside the picture, side to side
    for (int frame = 0; frame < 60 * 4 && w.ball.sceneObject().activeSelf(); ++frame) {
      w.world().Step();
      // A negative value means not yet crossed, so the height at the first frame past the rope is
      // the one kept.
      if (ropeHeight < 0 && w.FromMiddle() > 36.0f) ropeHeight = w.at().y;
      nearest = std::min(nearest, w.at().z);
      if (!w.ball.sceneObject().activeSelf()) break;
      const engine::Vec3 seen = engine::Camera::main()->WorldToScreenPoint(w.at());
      // A point behind the camera can still project to an x inside the picture, hence the depth
      // test.
      outOfView += seen.z > 0.0f && seen.x >= 0.0f && seen.x <= 1280.0f ? 0 : 1;
    }
    EXPECT_EQ(outOfView, 0) << "the player sees where the ball goes";
    const engine::Vec3 end = w.at();
    EXPECT_FALSE(w.ball.sceneObject().activeSelf()) << "it ends out of play, hidden";
    // The name picks the check: sixLeftBack, fourLeftWall and outLeft2 take the first three
    // branches, a name like twoLeftFielder the last.
    if (name.find("six") != std::string::npos) {
      EXPECT_GT(ropeHeight, 2.5f) << "a six clears the rope";
    } else if (name.find("four") != std::string::npos) {
      EXPECT_GE(ropeHeight, 0.0f) << "a four reaches the rope";
      EXPECT_LT(ropeHeight, 1.0f) << "along the ground";
    } else if (name.find("2") != std::string::npos) {
      EXPECT_LT(nearest, 0.3f) << "the edge goes back onto the stumps";
      EXPECT_NEAR(end.x, 0.0f, 1.0f);
    } else {
      EXPECT_LT(w.FromMiddle(), 36.0f) << "a fielder takes it inside the rope";
      bool fielded = false;
      for (auto* f : {w.gm->fieldFarLeft.get(), w.gm->fieldLeft.get(), w.gm->fieldRight.get(),
                      w.gm->fieldFarRight.get()})
        fielded = fielded || (f->current() == "Field");
      EXPECT_TRUE(fielded) << "and gathers it";
      // One world serves all the hits, so a fielder left in "Field" would satisfy this check for
      // the next one.
      for (auto* f : {w.gm->fieldFarLeft.get(), w.gm->fieldLeft.get(), w.gm->fieldRight.get(),
                      w.gm->fieldFarRight.get()})
        f->Play("Ready");
    }
  }
}

}  // namespace
