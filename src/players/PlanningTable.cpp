/*
 * Plays a shot to its end on a separate set of balls in a physics world of its own, so the match's
 * balls are not moved. Create builds the table and balls once; Start then lays out a position and
 * strikes the cue ball, and Advance steps the world in slices until it returns true. During a step
 * the recorders on the balls report contacts into the shared outcome, which also decides which
 * balls still count as on the table. Each Start clears that outcome, so one table can serve shot
 * after shot.
 */
#include "players/PlanningTable.h"

#include "match/TableBody.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>

namespace {

// Writes what one ball of the copy meets into the copy's record, as a match ball writes into the
// turn.
class BallRecorder : public engine::Component {
 public:
  int number = 0;
  engine::Ref<PlanningTable> table;

  void OnCollisionEnter(const engine::Collision& collision) override {
    if (!table || !collision.collider) return;
    engine::SceneObject& other = collision.sceneObject();
    if (other.CompareTag("Rail")) {
      table->BallTouchedCushion(number);
    } else if (auto* recorder = other.GetComponent<BallRecorder>()) {
      table->BallTouchedBall(number, recorder->number);
    }
  }
  void OnTriggerEnter(engine::Collider& collider) override {
    if (table && collider.sceneObject().CompareTag("Pocket")) table->BallEnteredPocket(number);
  }
};

// Parks a ball that is off the table where nothing can meet it.
engine::Vec3 ParkingSpot(int number) {
  // Spots are one unit apart, so parked balls keep clear of each other too: ball 3 waits at x =
  // 103.
  return engine::Vec3(100.0f + 1.0f * static_cast<float>(number), 10.0f, 100.0f);
}

void AddOnce(std::vector<int>& list, int number) {
  if (std::find(list.begin(), list.end(), number) == list.end()) list.push_back(number);
}

}  // namespace

PlanningTable& PlanningTable::Create(const BallRules& rules) {
  auto world = std::make_unique<engine::PhysicsWorld>(engine::PhysicsWorld::Detached{});
  // Everything made now joins the copy's world, not the match's.
  engine::PhysicsWorld::Use use(*world);
  PlanningTable* table = nullptr;
  {
    engine::Engine::BuildScope scope;
    engine::SceneObject& root = engine::CreateObject("PlanningTable");
    table = &root.AddComponent<PlanningTable>();
    table->rules = rules;
    TableBody::Build(&root);
    for (int n = 0; n < BALL_COUNT; ++n) {
      engine::SceneObject& ball = engine::CreateObject("PlanningBall " + std::to_string(n), &root);
      TableBody::MakeBall(ball, n == 0 ? TableBody::CUE_BALL_LAYER : TableBody::OBJECT_BALL_LAYER);
      // Tagged apart from the match's balls, so nothing that looks for those finds these.
      ball.tag = "PlanningBall";
      ball.transform().SetPosition(ParkingSpot(n));
      auto& recorder = ball.AddComponent<BallRecorder>();
      recorder.number = n;
      recorder.table = engine::Ref<PlanningTable>(table);
      table->balls[static_cast<std::size_t>(n)] = &ball;
      table->bodies[static_cast<std::size_t>(n)] = ball.GetComponent<engine::RigidBody>();
    }
  }
  // Moving the pointer leaves the world itself where it is, so the scope opened above still refers
  // to a live world until this function returns.
  table->world = std::move(world);
  return *table;
}

void PlanningTable::OnDestroy() {
  // The world lets go of the bodies while they are still there.
  world.reset();
}

void PlanningTable::Start(const Layout& layout, const Strike& strike) {
  if (!world) return;
  engine::PhysicsWorld::Use use(*world);
  outcome = Outcome{};
  toTakeOff.clear();
  for (int n = 0; n < BALL_COUNT; ++n) {
    const auto i = static_cast<std::size_t>(n);
    engine::SceneObject& ball = *balls[i];
    const bool on = layout.onTable[i];
    ball.SetActive(on);
    if (!on) continue;
    ball.transform().SetPosition(layout.position[i]);
    // The bodies keep their motion from the last shot, and the strike below adds to the velocity,
    // so both must be zeroed first.
    bodies[i]->SetVelocity(engine::Vec3(0.0f));
    bodies[i]->SetAngularVelocity(engine::Vec3(0.0f));
  }
  if (layout.onTable[0]) {
    bodies[0]->AddForce(strike.velocity, engine::ForceMode::VelocityChange);
    bodies[0]->SetAngularVelocity(strike.spin);
  }
  outcome.after = layout;
  done = false;
}

// Steps are counted in the outcome, not per call, so the size of the slices does not change which
// steps apply the ball rules.
bool PlanningTable::Advance(int steps) {
  if (done || !world) return true;
  engine::PhysicsWorld::Use use(*world);
  const float dt = engine::Time::fixedDeltaTime;
  const int maxSteps = static_cast<int>(MAX_SHOT_SECONDS / dt);
  for (int i = 0; i < steps && !done; ++i) {
    world->Step(dt);
    ++outcome.steps;
    TakeOffPocketed();
    // The match's balls stop their slow motion once a frame, at 60 frames a second.
    if (outcome.steps % 2 == 0) {
      ApplyBallRules();
      // The end is tested on even steps, after the rules have stopped slow balls; an odd limit of
      // 5 would therefore end the shot at step 6.
      done = AllStill() || outcome.steps >= maxSteps;
    }
  }
  if (done) {
    // Positions are filled in once the shot is over; a pocketed ball keeps the position it had in
    // the starting layout.
    for (int n = 0; n < BALL_COUNT; ++n) {
      const auto i = static_cast<std::size_t>(n);
      if (outcome.after.onTable[i]) outcome.after.position[i] = balls[i]->transform().position();
    }
  }
  return done;
}

void PlanningTable::ApplyBallRules() {
  for (int n = 0; n < BALL_COUNT; ++n) {
    const auto i = static_cast<std::size_t>(n);
    if (!outcome.after.onTable[i]) continue;
    engine::RigidBody& body = *bodies[i];
    engine::Vec3 velocity = body.velocity();
    if (velocity.y > 0.0f) {
      velocity.y = 0.0f;
      body.SetVelocity(velocity);
    }
    if (engine::Length(velocity) <= rules.stopSpeed) body.SetVelocity(engine::Vec3(0.0f));
    if (engine::Length(body.angularVelocity()) <= rules.stopSpin)
      body.SetAngularVelocity(engine::Vec3(0.0f));
  }
}

// Uses the same limits as ApplyBallRules, so a ball just stopped there counts as still, while one
// spinning on the spot does not.
bool PlanningTable::AllStill() const {
  for (int n = 0; n < BALL_COUNT; ++n) {
    const auto i = static_cast<std::size_t>(n);
    if (!outcome.after.onTable[i]) continue;
    if (engine::Length(bodies[i]->velocity()) > rules.stopSpeed ||
        engine::Length(bodies[i]->angularVelocity()) > rules.stopSpin)
      return false;
  }
  return true;
}

void PlanningTable::TakeOffPocketed() {
  for (int n : toTakeOff) {
    const auto i = static_cast<std::size_t>(n);
    outcome.after.onTable[i] = false;
    balls[i]->SetActive(false);
  }
  toTakeOff.clear();
}

void PlanningTable::BallTouchedBall(int number, int otherNumber) {
  // Both balls of a contact report it; taking the cue ball's report alone avoids counting it
  // twice.
  if (number != 0) return;
  if (outcome.hitByCueBall.empty() && otherNumber > 0 && otherNumber < BALL_COUNT) {
    engine::Vec3 run = bodies[static_cast<std::size_t>(otherNumber)]->velocity();
    run.y = 0.0f;
    const float length = engine::Length(run);
    // The direction is the struck ball's level velocity scaled to length one: (3, 0, 4) gives
    // (0.6, 0, 0.8). A ball with almost no speed would mean dividing by nearly zero, so firstRun
    // is then left unset.
    if (length > 1e-6f) outcome.firstRun = run / length;
  }
  outcome.hitByCueBall.push_back(otherNumber);
}

void PlanningTable::BallTouchedCushion(int number) {
  engine::RigidBody& body = *bodies[static_cast<std::size_t>(number)];
  body.SetVelocity(body.velocity() * rules.railDamping);
  AddOnce(outcome.cushioned, number);
  // Any ball's cushion counts here, but not one touched before the cue ball has met a ball.
  if (!outcome.hitByCueBall.empty()) outcome.railsAfterContact = true;
}

void PlanningTable::BallEnteredPocket(int number) {
  if (std::find(outcome.pocketed.begin(), outcome.pocketed.end(), number) !=
      outcome.pocketed.end())
    return;
  outcome.pocketed.push_back(number);
  // Entries arrive while the world is stepping, so the ball is queued and switched off by
  // TakeOffPocketed after the step.
  toTakeOff.push_back(number);
}
