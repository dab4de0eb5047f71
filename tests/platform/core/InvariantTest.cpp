/*
 * Breaks the engine's rules on purpose and checks how the breach is reported. The fixture gives
 * each test its own world and an emptied recent log; a test then misuses a Ref, a sequence or
 * destruction, mostly stepping the world afterwards. Where the validating build must stop, the
 * misuse runs as a death test that matches the message; where the program carries on, the test
 * searches the recent log instead.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

// A raw pointer becomes a Ref only where the code says so.
static_assert(!std::is_convertible_v<Component*, Ref<Component>>);
static_assert(std::is_constructible_v<Ref<Component>, Component*>);

struct Waiter : Component {
  int resumed = 0;
  Sequence WaitFrames() {
    for (;;) {
      co_await NextFrame();
      ++resumed;
    }
  }
};

// Destroys a fresh object of its own in every OnDestroy, so destruction never settles.
struct Regrower : Component {
  void OnDestroy() override {
    SceneObject& next = CreateObject("regrown");
    Destroy(&next.AddComponent<Regrower>().sceneObject());
  }
};

// Turns the build macro into a value, so one test body can hold the expectations for both builds.
// Undefined and 0 both give false.
bool Validating() {
#if defined(BAIZE_VALIDATE) && BAIZE_VALIDATE
  return true;
#else
  return false;
#endif
}

bool LogHas(const std::string& part) {
  for (const std::string& line : Log::Recent())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

class InvariantTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // In the threadsafe style a death test starts a new child process that runs the test again up
    // to the death statement, so what that statement creates or destroys never touches this
    // process's world.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Log::ClearRecent();
  }
  testsupport::EngineWorld world;
};

TEST_F(InvariantTest, StartingASequenceOnAnInactiveComponentIsReportedAndNothingRuns) {
  SceneObject& obj = CreateObject("sleeper");
  Waiter& w = obj.AddComponent<Waiter>();
  obj.SetActive(false);
  SequenceHandle h = w.StartSequence(w.WaitFrames());
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(LogHas("'sleeper' was not started"));
  world.Step(2);
  EXPECT_EQ(w.resumed, 0);
}

TEST_F(InvariantTest, BrokenInvariantsStopTheValidatingBuild) {
  if (!Validating()) GTEST_SKIP() << "the checks are compiled in only with BAIZE_VALIDATE";
  EXPECT_DEATH(
      {
        Ref<SceneObject> empty;
        (void)empty->name;
      },
      "empty or destroyed Ref");
  EXPECT_DEATH(
      {
        SceneObject& obj = CreateObject("gone");
        Ref<SceneObject> ref(obj);
        Destroy(&obj);
        world.Step();
        (void)(*ref).name;
      },
      "empty or destroyed Ref");
  // A sequence kept running past its component (started on the engine's runner, with the
  // component as owner) is caught when it next resumes.
  EXPECT_DEATH(
      {
        SceneObject& obj = CreateObject("owner");
        Waiter& w = obj.AddComponent<Waiter>();
        world.engine().sequences().Start(w.WaitFrames(), w.lifeToken());
        Destroy(&obj);
        world.Step(2);
      },
      "resumed after its component was destroyed");
}

TEST_F(InvariantTest, DestructionThatNeverSettlesIsReported) {
  auto unsettled = [this] {
    SceneObject& obj = CreateObject("seed");
    obj.AddComponent<Regrower>();
    Destroy(&obj);
    world.Step();
  };
  if (Validating()) {
    // The chain of new objects runs only in the child process here, hence the return. In the other
    // build the same lambda has to come back, with the chain cut short and logged.
    EXPECT_DEATH(unsettled(), "keep destroying new objects");
    return;
  }
  unsettled();
  EXPECT_TRUE(LogHas("Destruction did not settle"));
}

}  // namespace
