/*
 * Runs the world frame by frame and keeps component lifetimes in order. A new component is
 * attached, waits in the innermost open build scope if there is one, is created and enabled, then
 * queued; the next Tick starts it and adds it to the frame lists. Destruction only sets flags and
 * queues pointers until ProcessDestroys runs the last handlers and frees the memory. The frame
 * lists, the start queue and the destroy queues hold raw pointers, so FreeDead must clear dead
 * components from them before their objects are released. Handlers may call back into the engine
 * at almost any point, which is why many loops use snapshots, indexes or flags.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Assert.h"
#include "platform/core/Backend.h"
#include "platform/core/Log.h"
#include "platform/core/RunState.h"
#include "platform/core/Time.h"

namespace engine {
namespace {
// Null while no engine exists. An engine made while another runs takes its place here and puts it
// back when it ends.
Engine* current = nullptr;
// A frame longer than this (a breakpoint, a stall) is taken as this long, so physics does not
// try to catch up seconds at once.
constexpr float kMaxDelta = 1.0f / 3.0f;
// OnDestroy handlers may destroy more objects; this many rounds of that is already a loop.
constexpr int kMaxDestroyRounds = 64;
const RunState::Entry resetTime{[] { Time::Reset(); }};
}  // namespace

// The engine is made current before the run state is reset, so reset code that asks for the engine
// finds this one.
Engine::Engine(Backend* backend) : backend_(backend), previous_(current) {
  current = this;
  RunState::ResetAll();
}

Engine::~Engine() {
  // The runtime has emptied the world already, while its services were there; whatever is left
  // (an engine made on its own) goes now, while the engine is still reachable from the handlers.
  UnloadAll();
  BAIZE_ASSERT(current == this, "engines end in the reverse order of their start");
  RunState::ResetAll();
  current = previous_;
}

// Only roots are passed to Destroy, as marking and collecting both go down to the children. A
// scene load still waiting is dropped, or a later Tick would fill the emptied world again.
void Engine::UnloadAll() {
  for (auto& o : objects_)
    if (!o->transform().parent()) Destroy(o.get());
  ProcessDestroys();
  sequences_.StopAll();
  pendingLoad_ = -1;
}

Engine& Engine::Get() {
  BAIZE_ASSERT(current, "no engine is running");
  return *current;
}

Engine* Engine::Current() { return current; }

bool Engine::headless() const { return !backend_ || backend_->IsHeadless(); }

// ---- Objects -------------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(std::move(name)));
  // The reference stays valid as objects_ grows, because the vector moves only the owning pointers
  // and not the objects.
  SceneObject& obj = *objects_.back();
  if (parent) {
    obj.transform().SetParent(&parent->transform(), false);
  }
  return obj;
}

// The scope ends as this returns, so in an active hierarchy OnCreate and OnEnable have already run
// when the caller gets the root. Fields those handlers read must be set inside the template's
// build function.
SceneObject& Engine::Instantiate(const Template& t, SceneObject* parent) {
  BuildScope scope;
  SceneObject& root = CreateObject(t.name.empty() ? "Object" : t.name, parent);
  if (t.build) t.build(root);
  return root;
}

SceneObject& Engine::Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                                 SceneObject* parent) {
  BuildScope scope;
  SceneObject& root = CreateObject(t.name.empty() ? "Object" : t.name, parent);
  // The pose is set before the build function runs, so that function and the creation handlers see
  // the final place.
  root.transform().SetPosition(position);
  root.transform().SetRotation(rotation);
  if (t.build) t.build(root);
  return root;
}

Engine::BuildScope::BuildScope() { Engine::Get().buildStack_.emplace_back(); }

Engine::BuildScope::~BuildScope() {
  Engine& e = Engine::Get();
  BAIZE_ASSERT(!e.buildStack_.empty(), "a build scope ended that the engine did not open");
  std::vector<Component*> pending = std::move(e.buildStack_.back());
  // The scope is closed before any handler runs. A component that OnCreate adds is then created at
  // once, or joins the enclosing scope, instead of landing in a list nobody reads again.
  e.buildStack_.pop_back();
  // Handlers may destroy components later in the list, so each is held by a Ref and looked up just
  // before its turn. A component may be listed twice, for instance when it is attached and then
  // switched off and on during the build; the created_ and live_ checks make the second visit
  // harmless.
  std::vector<Ref<Component>> refs(pending.begin(), pending.end());
  for (auto& r : refs)
    if (Component* c = r.get()) e.Awaken(*c);
}

void Engine::OnAttached(Component& c) {
  components_.push_back(&c);
  if (!buildStack_.empty()) {
    buildStack_.back().push_back(&c);
    return;
  }
  Awaken(c);
}

void Engine::Awaken(Component& c) {
  if (c.pendingDestroy_ || !c.sceneObject().activeInHierarchy())
    return;  // created when first activated
  if (!c.created_) {
    // Set before the handler, so that activity changes made inside OnCreate do not run it a second
    // time.
    c.created_ = true;
    c.OnCreate();
  }
  // Everything is checked again because OnCreate may have disabled or destroyed the component or
  // deactivated its object. A disabled component is thus created but gets no OnEnable until it is
  // switched on.
  if (c.enabled_ && !c.pendingDestroy_ && c.sceneObject().activeInHierarchy()) SetLive(c, true);
}

void Engine::SetLive(Component& c, bool live) {
  if (c.live_ == live) return;
  BAIZE_ASSERT(!live || (c.created_ && !c.pendingDestroy_ && c.IsAlive()),
               "only a created component that is not being destroyed is enabled");
  // The flag changes before the handler runs, so a handler that asks for the same state again
  // returns at once above.
  c.live_ = live;
  if (live) {
    c.OnEnable();
    // OnStart runs once in a component's life, and the queue flag keeps a component that is
    // switched off and on before the next frame from being queued twice.
    if (!c.started_ && !c.queuedForStart_) {
      c.queuedForStart_ = true;
      startQueue_.push_back(&c);
    }
  } else {
    c.OnDisable();
  }
}

void Engine::OnActiveChanged(SceneObject& obj) {
  bool active = obj.activeInHierarchy();
  // Handlers may add or remove components of this object, so the walk uses a snapshot of Refs and
  // skips those that have gone.
  std::vector<Ref<Component>> comps;
  for (auto& c : obj.components_) comps.emplace_back(c.get());
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c) continue;
    if (active) {
      if (!c->created_) {
        if (buildStack_.empty())
          Awaken(*c);
        else
          buildStack_.back().push_back(c);  // created when the open build ends
      } else if (c->enabled_ && !c->pendingDestroy_) {
        SetLive(*c, true);
      }
    } else {
      SetLive(*c, false);
      // This happens only on deactivation: a component that is merely disabled keeps its
      // sequences. Scheduled calls survive both and end with the component.
      c->StopAllSequences();  // a deactivated object's sequences end
    }
  }
}

void Engine::OnEnabledChanged(Component& c) {
  if (!c.created_) {
    // Switching off a component that is not created yet needs no handler; Awaken reads the flag
    // later.
    if (!c.enabled_) return;
    if (buildStack_.empty())
      Awaken(c);
    else
      buildStack_.back().push_back(&c);
    return;
  }
  SetLive(c, c.enabled_ && !c.pendingDestroy_ && c.sceneObject().activeInHierarchy());
}

void Engine::MarkForDestroy(SceneObject& obj) {
  // A marked object has its subtree marked too, so the walk can stop here.
  if (obj.pendingDestroy_) return;
  obj.pendingDestroy_ = true;
  for (auto& c : obj.components_) c->pendingDestroy_ = true;
  for (Transform* child : obj.transform().children()) MarkForDestroy(child->sceneObject());
}

void Engine::Destroy(SceneObject* obj) {
  if (!obj || obj->pendingDestroy_) return;
  MarkForDestroy(*obj);
  // Only the top object is queued; ProcessDestroys collects its children. If a child was destroyed
  // earlier in the frame, it is in the queue in its own right as well.
  destroyObjects_.push_back(obj);
}

void Engine::Destroy(Component* c) {
  if (!c || c->pendingDestroy_) return;
  c->pendingDestroy_ = true;
  destroyComponents_.push_back(c);
}

// Objects stay in creation order, so the oldest active match wins. Objects marked for destruction
// are passed over although they still exist until the end of the frame.
SceneObject* Engine::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (o->tag == tag && o->activeInHierarchy() && !o->pendingDestroy_) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (o->tag == tag && o->activeInHierarchy() && !o->pendingDestroy_) out.push_back(o.get());
  return out;
}

SceneObject* Engine::Find(std::string_view name) const {
  for (auto& o : objects_)
    if (o->name == name && o->activeInHierarchy() && !o->pendingDestroy_) return o.get();
  return nullptr;
}

// ---- Destruction ---------------------------------------------------------------------------

void Engine::Teardown(Component& c) {
  // OnDisable comes before OnDestroy, and a component that was never created gets neither.
  // Sequences and scheduled calls are cleared last, so that a call scheduled by one of these
  // handlers is cancelled too and cannot outlive its owner.
  SetLive(c, false);
  if (c.created_) c.OnDestroy();
  c.StopAllSequences();
  CancelSchedules(c);
}

void Engine::ProcessDestroys() {
  // OnDestroy handlers may destroy more; keep going until nothing is left.
  int round = 0;
  for (; round < kMaxDestroyRounds && (!destroyObjects_.empty() || !destroyComponents_.empty());
       ++round) {
    // The queues are taken over and emptied before any handler runs, so what OnDestroy queues
    // falls into the next round.
    auto objs = std::move(destroyObjects_);
    auto comps = std::move(destroyComponents_);
    destroyObjects_.clear();
    destroyComponents_.clear();
    std::vector<Component*> dying;
    for (Component* c : comps) dying.push_back(c);
    std::vector<SceneObject*> dyingObjects;
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
      dyingObjects.push_back(&o);
      for (auto& c : o.components_) dying.push_back(c.get());
      for (Transform* child : o.transform().children()) collect(child->sceneObject());
    };
    for (SceneObject* o : objs) collect(*o);
    // A component can be collected twice, for example when it was destroyed by itself and then
    // with its object. Only the first entry is kept, so OnDestroy runs once.
    std::unordered_set<Component*> seen;
    dying.erase(std::remove_if(dying.begin(), dying.end(),
                               [&](Component* c) { return !seen.insert(c).second; }),
                dying.end());
    // All handlers of the round run before anything is marked dead, so they can still reach the
    // other objects and components that are going with them.
    for (Component* c : dying) Teardown(*c);
    for (Component* c : dying) c->MarkDead();
    for (SceneObject* o : dyingObjects) o->MarkDead();
    FreeDead();
  }
  if (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    // Handlers that destroy something new in every round never settle: the rest waits for the
    // next frame, and the loop that keeps it going is a bug to be told about.
    Log::Error(Str("Destruction did not settle in ", round, " rounds: ", destroyObjects_.size(),
                   " objects and ", destroyComponents_.size(),
                   " components wait for the next frame"));
    BAIZE_ASSERT(false, "OnDestroy handlers keep destroying new objects");
  }
}

void Engine::FreeDead() {
  // This test reads the component itself, so the raw lists must be filtered while the memory still
  // exists, before the owning pointers are erased below.
  auto dead = [](const Component* c) { return !c->IsAlive(); };
  components_.erase(std::remove_if(components_.begin(), components_.end(), dead),
                    components_.end());
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), dead),
                    startQueue_.end());
  for (auto* list : {&physicsList_, &updateList_, &lateList_})
    list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
  for (auto& o : objects_) {
    // The components of a dead object are freed along with it; here only living objects lose
    // single components.
    if (!o->IsAlive()) continue;
    auto& cs = o->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return !c->IsAlive(); }),
             cs.end());
  }
  // Detach dead objects from living parents, then free them.
  for (auto& o : objects_) {
    if (o->IsAlive()) continue;
    Transform* p = o->transform().parent();
    // A living parent would otherwise keep a pointer to a freed transform. A dead parent needs no
    // such care, as it is freed in the same pass.
    if (p && p->sceneObject().IsAlive()) {
      auto& siblings = p->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), &o->transform()),
                     siblings.end());
    }
  }
  objects_.erase(
      std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->IsAlive(); }),
      objects_.end());
}

// ---- Scenes ---------------------------------------------------------------------------------

int Engine::SceneIndex(std::string_view name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

// An entry without a build function keeps its position in the list for a screen that is not
// built yet; loading it is refused like a scene that is not in the list at all.
bool Engine::LoadScene(std::string_view name) {
  int index = SceneIndex(name);
  if (index < 0 || !scenes_[static_cast<size_t>(index)].build) {
    Log::Error(Str("Scene '", name, "' is not in the build; staying in '", activeScene_, "'"));
    return false;
  }
  // One request is held at a time: a second one in the same frame replaces the first.
  pendingLoad_ = index;
  return true;
}

bool Engine::LoadScene(int index) {
  if (index < 0 || index >= static_cast<int>(scenes_.size()) ||
      !scenes_[static_cast<size_t>(index)].build) {
    Log::Error(Str("Scene at position ", index, " is not in the build (", scenes_.size(),
                   " positions); staying in '", activeScene_, "'"));
    return false;
  }
  pendingLoad_ = index;
  return true;
}

bool Engine::LoadSceneNow(std::string_view name) {
  if (!LoadScene(name)) return false;
  int index = pendingLoad_;
  // Cleared so that the end of the frame does not load the same scene again. A request that was
  // already waiting is lost.
  pendingLoad_ = -1;
  PerformLoad(index);
  return true;
}

void Engine::PerformLoad(int index) {
  // Persistence is read on roots only: a persistent root keeps its whole subtree, while the flag
  // on a child of an ordinary root does not save it.
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->persistent_) Destroy(o.get());
  // The old scene's OnDestroy handlers finish before the new scene is built, so the two do not
  // overlap.
  ProcessDestroys();
  activeScene_ = scenes_[static_cast<size_t>(index)].name;
  EventLog::Scene(activeScene_);
  {
    // The inner block closes this scope before the hooks run, so SceneLoaded hooks find components
    // already created and enabled. Their OnStart waits for the next frame.
    BuildScope scope;
    if (scenes_[static_cast<size_t>(index)].build) scenes_[static_cast<size_t>(index)].build();
  }
  RunHooks(Hook::SceneLoaded);
}

// ---- Frame ----------------------------------------------------------------------------------

int Engine::AddHook(Hook hook, std::function<void()> fn) {
  hooks_.push_back({nextHook_, hook, std::move(fn)});
  return nextHook_++;
}

void Engine::RemoveHook(int id) {
  hooks_.erase(
      std::remove_if(hooks_.begin(), hooks_.end(), [id](const HookEntry& h) { return h.id == id; }),
      hooks_.end());
}

void Engine::RunHooks(Hook hook) {
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].hook == hook) hooks_[i].fn();
}

void Engine::RunStarts() {
  // Components created by a start handler start in this frame too.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    // Cleared even when the component is skipped below. One that is disabled before its first
    // start leaves the queue here and is queued again when it is next enabled.
    c->queuedForStart_ = false;
    if (c->started_ || !c->live_ || c->pendingDestroy_) continue;
    BAIZE_ASSERT(c->created_, "a component starts only after its creation handler ran");
    c->started_ = true;
    // It joins all three lists without a check of which handlers it has; RunHandlers drops it from
    // those it does not need after the first call.
    physicsList_.push_back(c);
    updateList_.push_back(c);
    lateList_.push_back(c);
    c->OnStart();
  }
  startQueue_.clear();
}

template <class Call, class Skip>
void Engine::RunHandlers(std::vector<Component*>& list, Call call, Skip skip) {
  bool dropped = false;
  // Components started during the pass join the list at its end and wait for the next frame.
  for (size_t i = 0, n = list.size(); i < n; ++i) {
    Component* c = list[i];
    BAIZE_ASSERT(c->IsAlive(), "a destroyed component is still in a frame list");
    // A disabled component keeps its place, so it resumes in the same order when it is enabled
    // again.
    if (!c->live_) continue;
    call(*c);
    // The flag is set by the base handler, so an override that calls the base version is dropped
    // from the list as well. Removal waits until the pass is over, because erasing inside the loop
    // would shift the indexes.
    dropped |= skip(*c);
  }
  if (dropped)
    list.erase(std::remove_if(list.begin(), list.end(), [&](Component* c) { return skip(*c); }),
               list.end());
}

void Engine::RunPhysics() {
  // Time left over carries into the next frame. With a step of 0.02 and a frame of 0.05, two steps
  // run and about 0.01 remains.
  accumulator_ += Time::deltaTime;
  const float step = Time::fixedDeltaTime;
  int steps = 0;
  while (accumulator_ >= step && steps < maxPhysicsSteps_) {
    float frameDelta = Time::deltaTime;
    // Handlers, hooks and sequences in a step read the fixed step as deltaTime; the frame's own
    // value is put back afterwards for the updates.
    Time::deltaTime = step;
    Time::inPhysicsStep = true;
    RunHandlers(
        physicsList_, [](Component& c) { c.OnPhysicsStep(); },
        [](const Component& c) { return c.skipPhysicsStep_; });
    RunHooks(Hook::PhysicsStep);
    ++Time::physicsStepCount;
    sequences_.ResumePhysicsStep();
    Time::inPhysicsStep = false;
    Time::deltaTime = frameDelta;
    accumulator_ -= step;
    ++steps;
  }
  // With a step of 0.02 and a limit of 8, a frame of 0.33 runs 0.16 worth of steps, and the 0.17
  // left is cut to 0.02. The rest is dropped, so physics falls behind the clock instead of slowing
  // each later frame.
  if (steps == maxPhysicsSteps_ && accumulator_ > step) accumulator_ = step;  // give up catching up
}

void Engine::RunSchedules() {
  // The count is fixed at the start, so a call scheduled by another scheduled call waits for the
  // next frame even with a delay of zero.
  const size_t n = schedules_.size();
  for (size_t i = 0; i < n; ++i) {
    if (schedules_[i].cancelled || Time::time < schedules_[i].due) continue;
    BAIZE_ASSERT(schedules_[i].ownerLife->alive, "a scheduled call outlived its component");
    // Copied because the call may schedule more, and growth of schedules_ would move the stored
    // function while it runs.
    auto fn = schedules_[i].fn;
    if (schedules_[i].every > 0.0f) {
      // A repeating call runs at most once per frame and keeps its rhythm: due at 10.5 with an
      // interval of 0.2, it runs once at 11.0, is next due at 10.7 and catches up over the
      // following frames.
      schedules_[i].due += schedules_[i].every;
    } else {
      // Marked before the call, so IsScheduled and IsInvoking already answer false inside it, and
      // the handler can invoke itself again.
      schedules_[i].cancelled = true;
    }
    fn();
  }
  schedules_.erase(std::remove_if(schedules_.begin(), schedules_.end(),
                                  [](const Scheduled& s) { return s.cancelled; }),
                   schedules_.end());
}

void Engine::Tick(float realDelta) {
  Time::unscaledDeltaTime = realDelta;
  // The cap comes before the scale: a stall of 2 seconds at a time scale of 0.5 gives a deltaTime
  // of about 0.167. The unscaled delta and the realtime clock keep the full 2 seconds.
  Time::deltaTime = std::min(realDelta, kMaxDelta) * Time::timeScale;
  Time::time += Time::deltaTime;
  Time::realtime += realDelta;
  ++Time::frameCount;

  // 1. input
  if (backend_) backend_->PumpEvents();
  RunHooks(Hook::Input);
  // 2. first starts
  RunStarts();
  // 3. physics
  RunPhysics();
  // 4. updates
  RunHandlers(
      updateList_, [](Component& c) { c.OnUpdate(); },
      [](const Component& c) { return c.skipUpdate_; });
  RunSchedules();
  sequences_.ResumeUpdate();
  // 5. late updates (animators among them)
  RunHandlers(
      lateList_, [](Component& c) { c.OnLateUpdate(); },
      [](const Component& c) { return c.skipLateUpdate_; });
  // 6. drawing
  RunHooks(Hook::Draw);
  if (backend_) backend_->Present();
  // 7. end of frame
  sequences_.ResumeEndOfFrame();
  ProcessDestroys();
  if (pendingLoad_ >= 0) {
    int index = pendingLoad_;
    // Cleared before the load, so a scene requested by a handler during it is kept for the end of
    // the next frame.
    pendingLoad_ = -1;
    PerformLoad(index);
  }
  // A nonzero status from the backend wins; otherwise a code given earlier to Quit is kept.
  if (backend_ && backend_->QuitRequested())
    Quit(backend_->QuitStatus() != 0 ? backend_->QuitStatus() : exitCode_);
}

int Engine::Run(double maxSeconds) {
  while (!quit_) {
    float dt = backend_ ? backend_->FrameSeconds() : 1.0f / 60.0f;
    Tick(dt);
    // Quit is checked first, so a game that ends on the very frame of the limit still returns its
    // own code. A limit of zero means none.
    if (!quit_ && maxSeconds > 0.0 && Time::realtime >= maxSeconds) {
      Log::Warn(Str("Stopping after ", maxSeconds, " s of game clock (--max-seconds)"));
      return 3;
    }
  }
  return exitCode_;
}

void Engine::Quit(int exitCode) {
  quit_ = true;
  exitCode_ = exitCode;
}

void Engine::ApplicationPause(bool paused) {
  // Handlers may add or destroy components, so the live ones are gathered first and looked up
  // again before each call.
  std::vector<Ref<Component>> live;
  for (Component* c : components_)
    if (c->live_) live.emplace_back(c);
  for (auto& r : live)
    if (Component* c = r.get()) c->OnApplicationPause(paused);
}

bool Engine::SendToAll(std::string_view message) {
  // Handlers may make or remove objects; walk a snapshot.
  std::vector<Ref<Component>> targets;
  for (const auto& o : objects_)
    if (o->activeInHierarchy() && !o->pendingDestroy())
      for (const auto& c : o->components()) targets.emplace_back(c.get());
  bool answered = false;
  for (auto& target : targets)
    if (Component* c = target.get()) answered = c->ReceiveMessage(message) || answered;
  return answered;
}

// ---- Scheduled calls ------------------------------------------------------------------------

ScheduleId Engine::AddSchedule(Component& owner, float seconds, float every,
                               std::function<void()> fn, std::string message) {
  ScheduleId id = nextSchedule_++;
  // Due times are in scaled time, so they stand still while the time scale is zero.
  schedules_.push_back({id, &owner, owner.lifeToken(), Time::time + seconds, every, std::move(fn),
                        std::move(message)});
  return id;
}

// Entries are only marked here and erased by RunSchedules after its loop, so a scheduled call may
// cancel itself or others while that loop runs.
void Engine::CancelSchedule(ScheduleId id) {
  for (auto& s : schedules_)
    if (s.id == id) s.cancelled = true;
}

// An empty message selects all calls of the owner, as Teardown needs; a name selects only those
// made through Invoke with it.
void Engine::CancelSchedules(const Component& owner, std::string_view message) {
  for (auto& s : schedules_)
    if (s.owner == &owner && (message.empty() || s.message == message)) s.cancelled = true;
}

// A one-shot call that has run is either marked or already erased, and both give false.
bool Engine::IsScheduled(ScheduleId id) const {
  for (auto& s : schedules_)
    if (s.id == id) return !s.cancelled;
  return false;
}

bool Engine::IsInvoking(const Component& owner, std::string_view message) const {
  for (auto& s : schedules_)
    if (s.owner == &owner && !s.cancelled && s.message == message) return true;
  return false;
}

}  // namespace engine
