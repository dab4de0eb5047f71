/*
 * Pins down the engine's life cycle rules: the order of component handlers, deferred destruction,
 * scene switches, lookups, timed calls, messages and singletons. Recorder components write each
 * handler call to a journal, which the fixture points at its own log for the length of one test.
 * Tests then step the world a known number of frames and compare the log, or what references and
 * lookups still find. Much of the engine is reached through free functions and static state, so
 * the tests rely on the fixture's world being there first.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SingletonComponent.h"
#include "platform/core/Time.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

// Null outside a running test. TearDown resets it before the fixture's members are destroyed, so
// handlers that run while the world goes down write nothing.
std::vector<std::string>* journal = nullptr;

// Prefixes each handler's entry with its id, so one log can tell several components apart, as in
// "late:start".
struct Recorder : Component {
  std::string id = "r";
  void Note(const std::string& what) {
    if (journal) journal->push_back(id + ":" + what);
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};

// Adds a fresh Recorder to its own object during its first update.
struct Spawner : Component {
  // Limits the spawning to one update, so the log holds a single late Recorder. It lives on a new
  // object made from the template.
  bool spawned = false;
  void OnUpdate() override {
    if (spawned) return;
    spawned = true;
    Instantiate(Template{"late", [](SceneObject& o) { o.AddComponent<Recorder>().id = "late"; }});
  }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { journal = &log; }
  void TearDown() override { journal = nullptr; }
  std::vector<std::string> log;
  testsupport::EngineWorld world;
};

TEST_F(EngineTest, HandlersRunCreateEnableStartThenUpdate) {
  world.Build([] { CreateObject("a").AddComponent<Recorder>(); });
  world.Step(2);
  EXPECT_EQ(log,
            (std::vector<std::string>{"r:create", "r:enable", "r:start", "r:update", "r:update"}));
}

TEST_F(EngineTest, TemplateFieldsAreSetBeforeCreation) {
  Template t{"thing", [](SceneObject& root) { root.AddComponent<Recorder>().id = "tmpl"; }};
  // No step follows: creation runs inside Instantiate itself, after the template's function has
  // set the id. Otherwise the first entry would carry the default "r".
  Instantiate(t);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "tmpl:create");
}

TEST_F(EngineTest, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdate) {
  world.Build([] { CreateObject("spawner").AddComponent<Spawner>(); });
  world.Step(1);
  // In the frame that adds it, the component is created and enabled but neither started nor
  // updated; both wait for the next step.
  EXPECT_EQ(log, (std::vector<std::string>{"late:create", "late:enable"}));
  world.Step(1);
  EXPECT_EQ(log,
            (std::vector<std::string>{"late:create", "late:enable", "late:start", "late:update"}));
}

TEST_F(EngineTest, DestroyIsDeferredToEndOfFrameAndEmptiesRefs) {
  SceneObject* obj = &CreateObject("victim");
  auto& child = CreateObject("child", obj);
  Recorder& r = child.AddComponent<Recorder>();
  Ref<Recorder> ref(r);
  Ref<SceneObject> objRef(obj);
  world.Step(1);
  // Drops the create, enable, start and first update entries, so that the final comparison covers
  // only what happens from Destroy on.
  log.clear();
  Destroy(obj);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  EXPECT_EQ(Find("victim"), nullptr) << "but no longer found";
  world.Step(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
  // The doomed child still gets this frame's update before it is disabled and destroyed, so
  // handlers must cope with running after Destroy was called on a parent.
  EXPECT_EQ(log, (std::vector<std::string>{"r:update", "r:disable", "r:destroy"}));
}

TEST_F(EngineTest, PersistentObjectsSurviveASceneLoad) {
  world.engine().SetSceneList(
      {{"One", [] { CreateObject("scene-one"); }}, {"Two", [] { CreateObject("scene-two"); }}});
  ASSERT_TRUE(world.engine().LoadSceneNow("One"));
  SceneObject& keeper = CreateObject("keeper");
  keeper.MarkPersistent();
  // Only the parent is marked persistent; the child survives the load because it hangs below it.
  CreateObject("child-of-keeper", &keeper);
  Ref<SceneObject> keep(keeper);
  ASSERT_TRUE(SceneManager::LoadScene("Two"));
  // The new scene is looked at only after a frame has passed since the request.
  world.Step();
  EXPECT_EQ(world.engine().activeSceneName(), "Two");
  EXPECT_TRUE(keep);
  EXPECT_NE(Find("child-of-keeper"), nullptr);
  EXPECT_NE(Find("scene-two"), nullptr);
  EXPECT_EQ(Find("scene-one"), nullptr);
}

TEST_F(EngineTest, UnknownSceneIsReportedAndTheCurrentOneStays) {
  world.engine().SetSceneList({{"Only", [] { CreateObject("only"); }}});
  ASSERT_TRUE(world.engine().LoadSceneNow("Only"));
  // Emptied so that entry 0 below is the message about "Nowhere" and not one from earlier.
  Log::ClearRecent();
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  EXPECT_FALSE(SceneManager::LoadScene(7));
  EXPECT_FALSE(SceneManager::LoadScene(-1));
  world.Step();
  EXPECT_EQ(world.engine().activeSceneName(), "Only");
  EXPECT_NE(Find("only"), nullptr);
  ASSERT_GE(Log::Recent().size(), 2u);
  EXPECT_NE(Log::Recent()[0].find("Nowhere"), std::string::npos);
  EXPECT_TRUE(SceneManager::LoadScene(0));
}

TEST_F(EngineTest, LookupsByTypeTagAndName) {
  SceneObject& a = CreateObject("alpha");
  a.tag = "Pocket";
  SceneObject& b = CreateObject("beta", &a);
  b.AddComponent<Recorder>().id = "in-child";
  SceneObject& hidden = CreateObject("hidden");
  hidden.tag = "Pocket";
  hidden.AddComponent<Recorder>();
  hidden.SetActive(false);
  EXPECT_EQ(FindWithTag("Pocket"), &a);
  // The hidden object has the same tag but is inactive, so tag lookups pass it over.
  EXPECT_EQ(FindObjectsWithTag("Pocket").size(), 1u);
  EXPECT_EQ(Find("beta"), &b);
  EXPECT_EQ(FindObjectOfType<Recorder>()->id, "in-child");
  // Passing true includes inactive objects, which adds the hidden Recorder to the one in the
  // child.
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
  EXPECT_EQ(a.GetComponentInChildren<Recorder>()->id, "in-child");
  EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
}

TEST_F(EngineTest, InactiveObjectIsCreatedWhenFirstActivated) {
  SceneObject& parent = CreateObject("parent");
  parent.SetActive(false);
  CreateObject("kid", &parent).AddComponent<Recorder>();
  // Adding a component below an inactive parent runs no handler at all; creation waits until the
  // parent is activated.
  EXPECT_TRUE(log.empty());
  parent.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"r:create", "r:enable"}));
  parent.SetActive(false);
  EXPECT_EQ(log.back(), "r:disable");
}

TEST_F(EngineTest, ScheduledCallsFireOnScaledTimeAndDieWithTheirComponent) {
  SceneObject& o = CreateObject("o");
  Recorder& r = o.AddComponent<Recorder>();
  int fired = 0, repeats = 0;
  r.Schedule(0.5f, [&] { ++fired; });
  // The last argument is the repeat interval: first call after 0.25 s, then another each 0.25 s.
  // The call above has none and fires once.
  r.Schedule(
      0.25f, [&] { ++repeats; }, 0.25f);
  world.StepSeconds(0.4f);
  EXPECT_EQ(fired, 0);
  // Brings the total to about 0.6 s, past the 0.5 s delay that 0.4 s had not reached.
  world.StepSeconds(0.2f);
  EXPECT_EQ(fired, 1);
  Time::timeScale = 0.0f;
  int before = repeats;
  world.StepSeconds(1.0f);
  EXPECT_EQ(repeats, before) << "time scale 0 freezes scheduled calls";
  // Time must run again before the cancellation check, or the repeats would stand still for the
  // wrong reason. The scale is static, so later tests depend on this too.
  Time::timeScale = 1.0f;
  Destroy(&r);
  world.Step();
  before = repeats;
  world.StepSeconds(1.0f);
  EXPECT_EQ(repeats, before) << "cancelled with the component";
}

TEST_F(EngineTest, MessagesByNameAndInvoke) {
  SceneObject& o = CreateObject("o");
  Recorder& r = o.AddComponent<Recorder>();
  int hits = 0;
  r.RegisterMessage("Ping", [&] { ++hits; });
  o.SendMessage("Ping");
  // A name that no component registered is ignored, leaving the count at 1.
  o.SendMessage("Nobody");
  EXPECT_EQ(hits, 1);
  r.Invoke("Ping", 0.1f);
  EXPECT_TRUE(r.IsInvoking("Ping"));
  world.StepSeconds(0.2f);
  EXPECT_EQ(hits, 2);
  r.Invoke("Ping", 0.1f);
  // Cancelled before its 0.1 s are over, so the following 0.2 s leave the count at 2.
  r.CancelInvoke("Ping");
  world.StepSeconds(0.2f);
  EXPECT_EQ(hits, 2);
}

struct Service : SingletonComponent<Service> {
  // Tells the two instances apart, to show which one Instance returns.
  int copy = 0;
};

TEST_F(EngineTest, SingletonKeepsTheFirstAndTheSecondCopyDestroysItsObject) {
  EXPECT_EQ(Service::Instance(), nullptr) << "Instance never creates";
  SceneObject& first = CreateObject("first");
  first.AddComponent<Service>().copy = 1;
  SceneObject& second = CreateObject("second");
  second.AddComponent<Service>().copy = 2;
  // A Ref empties when its object is destroyed, so it can be tested after the step where a plain
  // reference would dangle.
  Ref<SceneObject> secondRef(second);
  world.Step();
  ASSERT_NE(Service::Instance(), nullptr);
  EXPECT_EQ(Service::Instance()->copy, 1);
  EXPECT_FALSE(secondRef) << "the copy destroyed its own scene object";
  Destroy(&first);
  world.Step();
  // Destroying the kept instance clears the static pointer instead of leaving it dangling.
  EXPECT_EQ(Service::Instance(), nullptr);
}

}  // namespace
