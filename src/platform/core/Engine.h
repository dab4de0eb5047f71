#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"

namespace engine {

class Backend;

/// A template object: a named function that builds an object tree and sets its fields.
struct Template {
  std::string name;
  std::function<void(SceneObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

/// One entry of the build's scene list. An entry without `build` holds its position for a
/// screen not built yet: it cannot be loaded.
struct SceneEntry {
  std::string name;
  std::function<void()> build;
};

/// Points in the frame where platform services plug in (see Engine::Tick for where each runs).
enum class Hook { Input, PhysicsStep, Draw, SceneLoaded, Count };

/// The frame loop and the world it runs: objects, components, sequences, scheduled calls, scenes.
class Engine {
 public:
  explicit Engine(Backend* backend = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine that is running (there is one at a time).
  static Engine& Get();
  static Engine* Current();

  Backend* backend() const { return backend_; }
  void SetBackend(Backend* backend) { backend_ = backend; }
  bool headless() const;

  // ---- Objects ----
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  SceneObject& Instantiate(const Template& t, SceneObject* parent = nullptr);
  SceneObject& Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                           SceneObject* parent = nullptr);
  /// Deferred to the end of the frame; `Ref`s to it read empty from then on.
  void Destroy(SceneObject* obj);
  void Destroy(Component* c);

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && Findable(*c, includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && Findable(*c, includeInactive)) out.push_back(t);
    return out;
  }
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  /// An active object by name.
  SceneObject* Find(std::string_view name) const;
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

  // ---- Scenes ----
  void SetSceneList(std::vector<SceneEntry> scenes) { scenes_ = std::move(scenes); }
  const std::vector<SceneEntry>& sceneList() const { return scenes_; }
  int SceneIndex(std::string_view name) const;
  /// Requests a load at the end of this frame. An unknown name or position is logged and the
  /// current scene stays; the answer says whether the request was taken.
  bool LoadScene(std::string_view name);
  bool LoadScene(int index);
  /// Loads at once (start-up and tests).
  bool LoadSceneNow(std::string_view name);
  /// Destroys every object, persistent ones too, and ends every sequence, so the world is empty
  /// while the services its components talk to still exist (the runtime's first step at the end).
  void UnloadAll();
  const std::string& activeSceneName() const { return activeScene_; }
  int activeSceneIndex() const { return SceneIndex(activeScene_); }

  // ---- Frame ----
  /// One frame, in this order:
  ///  1. input: the backend's events, then the Input hooks (the UI's pointer events, what the
  ///     network delivered, store callbacks);
  ///  2. OnStart of the components created since the last frame;
  ///  3. physics: scaled time is accumulated and, for each fixed step due (a bounded number):
  ///     OnPhysicsStep, the PhysicsStep hooks (the world's step, then its contact and trigger
  ///     events), then the sequences waiting on PhysicsStep;
  ///  4. OnUpdate, then the scheduled calls that are due, then the sequences waiting on a frame,
  ///     on seconds (scaled or real) or on a condition;
  ///  5. OnLateUpdate (animators run here);
  ///  6. the Draw hooks (the network sends what the frame queued), then the backend draws and
  ///     presents the frame (the headless one draws nothing);
  ///  7. sequences waiting on the end of the frame, deferred destruction, a requested scene load
  ///     (then the SceneLoaded hooks), and the backend's quit request.
  void Tick(float realDelta);
  /// Runs frames until Quit, the backend's quit, or `maxSeconds` of game clock (then answers 3).
  int Run(double maxSeconds = 0.0);
  void Quit(int exitCode = 0);
  bool quitting() const { return quit_; }
  int exitCode() const { return exitCode_; }
  void SetMaxPhysicsStepsPerFrame(int n) { maxPhysicsSteps_ = n; }

  SequenceRunner& sequences() { return sequences_; }
  int AddHook(Hook hook, std::function<void()> fn);
  void RemoveHook(int id);
  /// Tells every live component that the application went to the background or came back.
  void ApplicationPause(bool paused);
  /// Calls the handlers registered under `message` on every live object, so that a service the
  /// caller's layer cannot name answers it. Answers whether any handler answered.
  bool SendToAll(std::string_view message);

  // ---- Used by SceneObject and Component ----
  void OnAttached(Component& c);
  void OnActiveChanged(SceneObject& obj);
  void OnEnabledChanged(Component& c);
  ScheduleId AddSchedule(Component& owner, float seconds, float every, std::function<void()> fn,
                         std::string message);
  void CancelSchedule(ScheduleId id);
  void CancelSchedules(const Component& owner, std::string_view message = {});
  bool IsScheduled(ScheduleId id) const;
  bool IsInvoking(const Component& owner, std::string_view message) const;

  /// While a scope lives, new components wait for their creation handler until the scope ends,
  /// so that templates and scenes set their fields first.
  class BuildScope {
   public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
  };

 private:
  struct Scheduled {
    ScheduleId id;
    Component* owner;
    std::shared_ptr<const LifeToken> ownerLife;  // cancelled with its owner; checked when due
    double due;
    float every;
    std::function<void()> fn;
    std::string message;
    bool cancelled = false;
  };
  struct HookEntry {
    int id;
    Hook hook;
    std::function<void()> fn;
  };

  static bool Findable(const Component& c, bool includeInactive) {
    return !c.pendingDestroy_ && (includeInactive || c.sceneObject().activeInHierarchy());
  }
  void Awaken(Component& c);
  void SetLive(Component& c, bool live);
  void RunStarts();
  void RunPhysics();
  void RunSchedules();
  void RunHooks(Hook hook);
  template <class Call, class Skip>
  static void RunHandlers(std::vector<Component*>& list, Call call, Skip skip);
  void ProcessDestroys();
  void Teardown(Component& c);
  void FreeDead();
  void MarkForDestroy(SceneObject& obj);
  void PerformLoad(int index);

  Backend* backend_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;  // creation order; the update lists
  std::vector<Component*> startQueue_;
  // Started components that have each handler (a base handler drops its component from its list).
  std::vector<Component*> physicsList_, updateList_, lateList_;
  std::vector<SceneObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  std::vector<std::vector<Component*>> buildStack_;
  std::vector<Scheduled> schedules_;
  std::vector<HookEntry> hooks_;
  std::vector<SceneEntry> scenes_;
  SequenceRunner sequences_;
  std::string activeScene_;
  int pendingLoad_ = -1;
  double accumulator_ = 0.0;
  int maxPhysicsSteps_ = 8;
  ScheduleId nextSchedule_ = 1;
  int nextHook_ = 1;
  bool quit_ = false;
  int exitCode_ = 0;
  Engine* previous_ = nullptr;
};

}  // namespace engine
