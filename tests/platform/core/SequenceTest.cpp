/*
 * Drives coroutine sequences by stepping a test world and checks when they resume, finish or are
 * destroyed. A sequence runs to its first wait inside StartSequence, and later parts run as the
 * world steps. Starting through host ties a sequence to that component, while the free
 * StartSequence has no owner. The sequences write to locals of the test through references, so
 * those locals have to outlive the sequence.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

struct Host : Component {};

// Counts its own destruction, to show that a stopped sequence's locals are destroyed.
struct Guard {
  int* count;
  explicit Guard(int* c) : count(c) {}
  ~Guard() { ++*count; }
};

class SequenceTest : public ::testing::Test {
 protected:
  testsupport::EngineWorld world;
  // Members are initialised in declaration order, so world has to stay above this line for the
  // engine to exist when CreateObject runs.
  Host& host = CreateObject("host").AddComponent<Host>();
};

Sequence Steps(std::vector<std::string>& log, std::function<void()> wait_kind_hint = {}) {
  (void)wait_kind_hint;
  log.push_back("begin");
  co_await NextFrame();
  log.push_back("frame");
  co_await EndOfFrame();
  log.push_back("end-of-frame");
  co_await PhysicsStep();
  log.push_back("physics");
  co_await Seconds(0.5f);
  log.push_back("seconds");
}

TEST_F(SequenceTest, RunsToFirstWaitAtOnceThenThroughEachWait) {
  std::vector<std::string> log;
  SequenceHandle h = host.StartSequence(Steps(log));
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  EXPECT_TRUE(h.IsRunning());
  // One Step covers two waits: the frame wait resumes, then the end-of-frame wait it reaches is
  // met in the same frame. The physics wait begins after that and needs the next Step.
  world.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "frame", "end-of-frame"}));
  world.Step();
  EXPECT_EQ(log.back(), "physics");
  world.StepSeconds(0.45f);
  EXPECT_EQ(log.back(), "physics");
  // The half-second wait began in the second Step. After 0.45 s it still holds, and 0.45 + 0.1 =
  // 0.55 s is past it.
  world.StepSeconds(0.1f);
  EXPECT_EQ(log.back(), "seconds");
  EXPECT_FALSE(h.IsRunning());
}

Sequence WaitScaled(bool& done, float s) {
  co_await Seconds(s);
  done = true;
}
Sequence WaitReal(bool& done, float s) {
  co_await RealSeconds(s);
  done = true;
}

TEST_F(SequenceTest, TimeScaleZeroFreezesScaledWaitsButNotRealOnes) {
  bool scaled = false, real = false;
  host.StartSequence(WaitScaled(scaled, 0.2f));
  host.StartSequence(WaitReal(real, 0.2f));
  Time::timeScale = 0.0f;
  world.StepSeconds(0.5f);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  Time::timeScale = 1.0f;
  // The frozen 0.5 s must not count towards the scaled wait, which needs its full 0.2 s from here.
  world.StepSeconds(0.25f);
  EXPECT_TRUE(scaled);
}

TEST_F(SequenceTest, PhysicsStepWaitsStopWhenTimeIsFrozen) {
  int steps = 0;
  auto counter = [&]() -> Sequence {
    for (;;) {
      co_await PhysicsStep();
      ++steps;
    }
  };
  host.StartSequence(counter());
  world.Step(3);
  // Each frame holds (1/60) / (1/120) = 2 physics steps, so three frames give 6.
  EXPECT_EQ(steps, 6) << "1/120 s steps in 1/60 s frames";
  Time::timeScale = 0.0f;
  world.Step(3);
  EXPECT_EQ(steps, 6);
  Time::timeScale = 1.0f;
}

TEST_F(SequenceTest, UntilWaitsForItsConditionAndSkipsWhenItAlreadyHolds) {
  bool flag = false;
  int stage = 0;
  auto seq = [&]() -> Sequence {
    // The condition already holds, so the sequence does not suspend here and stage is 1 before the
    // world has stepped.
    co_await Until([] { return true; });
    stage = 1;
    co_await Until([&] { return flag; });
    stage = 2;
  };
  host.StartSequence(seq());
  EXPECT_EQ(stage, 1);
  world.Step(5);
  EXPECT_EQ(stage, 1);
  flag = true;
  world.Step();
  EXPECT_EQ(stage, 2);
}

Sequence Inner(int& guards, bool& innerDone) {
  Guard g(&guards);
  co_await Seconds(1.0f);
  innerDone = true;
}

Sequence Outer(int& guards, bool& innerDone, bool& outerDone) {
  Guard g(&guards);
  co_await Inner(guards, innerDone);
  outerDone = true;
}

TEST_F(SequenceTest, AwaitingAnotherSequenceRunsItToItsEnd) {
  int guards = 0;
  bool inner = false, outer = false;
  host.StartSequence(Outer(guards, inner, outer));
  world.StepSeconds(1.05f);
  EXPECT_TRUE(inner);
  EXPECT_TRUE(outer);
  // One Guard lives in Outer's frame and one in Inner's, so 2 means both frames are gone.
  EXPECT_EQ(guards, 2);
}

TEST_F(SequenceTest, StoppingFromOutsideEndsNestedSequencesAndRunsDestructors) {
  int guards = 0;
  bool inner = false, outer = false;
  SequenceHandle h = host.StartSequence(Outer(guards, inner, outer));
  world.Step(2);
  host.StopSequence(h);
  EXPECT_EQ(guards, 2) << "both frames destroyed at once";
  EXPECT_FALSE(h.IsRunning());
  world.StepSeconds(2.0f);
  EXPECT_FALSE(inner);
  EXPECT_FALSE(outer);
}

TEST_F(SequenceTest, StoppingFromInsideEndsAtTheNextWait) {
  SequenceHandle self;
  int after = 0;
  // A coroutine lambda reads its captures from the closure object, not from its own frame. The
  // closure is therefore kept in a named local that outlives the sequence.
  auto seq = [&]() -> Sequence {
    co_await NextFrame();
    StopSequence(self);
    ++after;  // still runs: the stop takes effect at the wait below
    co_await NextFrame();
    ++after;
  };
  // The handle is stored before the first Step, because the body reads self only after its first
  // wait.
  self = StartSequence(seq());
  world.Step(3);
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(self.IsRunning());
}

TEST_F(SequenceTest, DeactivatingTheObjectMidWaitMeansItNeverResumes) {
  bool done = false;
  int guards = 0;
  auto seq = [&]() -> Sequence {
    Guard g(&guards);
    co_await Seconds(0.1f);
    done = true;
  };
  SequenceHandle h = host.StartSequence(seq());
  host.sceneObject().SetActive(false);
  // The frame is destroyed inside SetActive(false), without waiting for a Step, so reactivating
  // the object leaves nothing to resume.
  EXPECT_EQ(guards, 1);
  host.sceneObject().SetActive(true);
  world.StepSeconds(0.5f);
  EXPECT_FALSE(done);
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(SequenceTest, DestroyingTheOwnerEndsItsSequencesButNotStandaloneOnes) {
  bool owned = false, standalone = false;
  host.StartSequence(WaitScaled(owned, 0.1f));
  StartSequence(WaitScaled(standalone, 0.1f));
  Destroy(&host.sceneObject());
  world.StepSeconds(0.3f);
  EXPECT_FALSE(owned);
  EXPECT_TRUE(standalone);
}

TEST_F(SequenceTest, WaitForAStartedSequence) {
  bool first = false, second = false;
  SequenceHandle h = host.StartSequence(WaitScaled(first, 0.2f));
  auto waiter = [&]() -> Sequence {
    co_await WaitFor(h);
    second = true;
  };
  host.StartSequence(waiter());
  world.StepSeconds(0.1f);
  EXPECT_FALSE(second);
  world.StepSeconds(0.2f);
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
}

}  // namespace
