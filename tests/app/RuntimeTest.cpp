/*
 * Plays the same seeded match twice in one process and requires both runs to start from equal
 * process-wide state and to give the same events and final ball positions. PlayOneMatch builds a
 * World, takes a StartState before any scene is loaded, plays until someone wins, copies the
 * results out, and then changes the globals. The second run's StartState therefore shows whether
 * those changes leaked through.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cricket/CricketScenes.h"
#include "cricket/TournamentManager.h"
#include "match/Ball.h"
#include "match/GameManager.h"
#include "match/PoolManager_Local.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "support/World.h"

using namespace engine;

namespace {

// What a run finds of the process-wide state when it starts.
struct StartState {
  double time, realtime;
  float timeScale, fixedDeltaTime;
  std::uint64_t frames, physicsSteps;
  int touches;
  bool anyKey;
  std::vector<std::uint32_t> layerMasks;
  Vec3 gravity;
  float volume;
  bool camera, eventSystem, focused;
  std::vector<std::uint64_t> draws;  // the first numbers of the run's seed
  // The game's own: the kind of match the menus chose, the ball registry, the cricket series.
  bool online, againstComputer, cricketTournament;
  int balls, seriesWins, seriesGame;
  std::vector<int> poolOrder;
  // Compares every member exactly, floats included, so a field added above joins the check by
  // itself.
  bool operator==(const StartState&) const = default;
};

StartState TakeStartState() {
  // The values follow the declaration order of StartState, so a new field needs its value at the
  // same place. The `false` and the two `{}` hold the places of anyKey, layerMasks and draws,
  // which are filled in below.
  StartState s{Time::time,
               Time::realtime,
               Time::timeScale,
               Time::fixedDeltaTime,
               Time::frameCount,
               Time::physicsStepCount,
               Input::touchCount(),
               false,
               {},
               Physics::gravity(),
               AudioListener::volume(),
               Camera::main() != nullptr,
               EventSystem::current() != nullptr,
               InputField::AnyFocused(),
               {},
               PoolManager::isOnline,
               PoolManager_Local::isAgainstAI,
               cricket::CricketScenes::tournament,
               GameManager::BallsCount(),
               cricket::TournamentManager::wins,
               cricket::TournamentManager::currentGameInSeries,
               cricket::TournamentManager::poolCombatOrder};
  for (int k = 0; k < static_cast<int>(Key::Count); ++k)
    s.anyKey = s.anyKey || Input::GetKey(static_cast<Key>(k));
  for (int layer = 0; layer < Physics::kLayerCount; ++layer)
    s.layerMasks.push_back(Physics::CollisionMaskOf(layer));
  // Drawing moves the random sequence on by four numbers. Both runs do it at the same point, so
  // their matches still see the same numbers.
  for (int i = 0; i < 4; ++i) s.draws.push_back(Random::Next());
  return s;
}

struct Played {
  StartState start;
  std::vector<std::string> events;
  std::vector<Vec3> balls;
};

// One whole match between two computer players, from a fresh data folder; afterwards the run
// leaves the process-wide state as a careless one would.
Played PlayOneMatch() {
  Played out;
  testsupport::World::Options o;
  o.seed = 9;
  o.autoplay = true;
  testsupport::World world(o);
  // Taken before LoadScene, so it holds what building the World left and nothing the scene sets.
  out.start = TakeStartState();
  EXPECT_TRUE(world.LoadScene("Game_Local"));
  // The limit turns a match that nobody wins into a failed expectation instead of an endless loop.
  const bool won = world.StepUntil(
      [&] {
        for (const std::string& line : world.events())
          if (line.find("wins!") != std::string::npos) return true;
        return false;
      },
      400000);
  EXPECT_TRUE(won);
  // Events and positions are copied because the World ends with this function.
  out.events = world.events();
  for (Ball* b : world.engine().FindObjectsOfType<Ball>(true))
    out.balls.push_back(b->transform().position());
  // The World is still alive during these writes and is destroyed on return.
  Time::timeScale = 0.0f;
  Physics::IgnoreLayerCollision(3, 5);
  Physics::SetGravity(Vec3(0.0f, -1.0f, 0.0f));
  // The key and the finger are never released here; if they carried over, anyKey and touches would
  // differ in the next StartState.
  Input::KeyDown(Key::Space);
  Input::FingerDown(3, Vec2(10.0f, 10.0f));
  AudioListener::SetVolume(0.25f);
  PoolManager::isOnline = true;
  PoolManager_Local::isAgainstAI = false;
  cricket::CricketScenes::tournament = true;
  cricket::TournamentManager::wins = 3;
  cricket::TournamentManager::currentGameInSeries = 5;
  cricket::TournamentManager::poolCombatOrder = {2, 1};
  return out;
}

TEST(Runtime, ASecondRunInOneProcessStartsAsTheFirstAndPlaysTheSameMatch) {
  const Played first = PlayOneMatch();
  const Played second = PlayOneMatch();
  EXPECT_TRUE(first.start == second.start);
  // Two empty lists would be equal, so this makes sure that there was something to compare.
  EXPECT_FALSE(first.events.empty());
  EXPECT_EQ(first.events, second.events);
  // Must stop the test on a mismatch, since the loop indexes both lists by the first one's size.
  ASSERT_EQ(first.balls.size(), second.balls.size());
  for (size_t i = 0; i < first.balls.size(); ++i) EXPECT_EQ(first.balls[i], second.balls[i]) << i;
}

}  // namespace
