#pragma once
// The inside of PhysicsWorld, shared by the files that each hold one concept of it: building
// bodies and keeping them in step with the scene, the rolling model, impacts and ball clusters,
// contact events, and casts. Physics sources only: it includes Bullet.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include "platform/core/Ref.h"
#include "platform/physics/BallImpact.h"
#include "platform/physics/BuiltShape.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace engine {

class ConstantForce;
class SceneObject;
class Transform;

namespace world {

// Marks the collision objects that are ours (Bullet objects of other worlds may share the
// process-wide material callbacks).
constexpr int kOurs = 0xBA12E;

// A pair starts touching when its gap closes to kEnterGap and keeps touching until it opens wider
// than kStayGap, so a ball resting against another does not flicker in and out of contact.
constexpr float kEnterGap = 2e-4f;
constexpr float kStayGap = 1e-3f;
// Slower approaches than this move too little in one step to need an impact of their own.
constexpr float kMinClosingSpeed = 0.02f;
// Two moving bodies in touch that close at least this fast, having not closed the step before,
// take a blow: a ball at rest against another and then struck into it.
constexpr float kBlowClosingSpeed = 0.1f;

struct PairKey {
  std::uint64_t a, b;
  bool operator==(const PairKey&) const = default;
};
struct PairHash {
  size_t operator()(const PairKey& k) const {
    return std::hash<std::uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
  }
};
inline PairKey KeyOf(const Collider* a, const Collider* b) {
  return a->id() < b->id() ? PairKey{a->id(), b->id()} : PairKey{b->id(), a->id()};
}

bool Overlaps(const Bounds& a, const Vec3& lo, const Vec3& hi);
// First time t in [0, 1] at which a point moving from p0 by `motion` comes within `reach` of
// the sphere (centre c, radius r); negative when it does not. Starting inside answers 0.
float SweepPointSphere(const Vec3& p0, const Vec3& motion, const Vec3& c, float reach);
// The distance from a convex shape along a line is convex, so Newton's steps from the near side
// never pass the root: each one is a safe advance.
float NewtonSweep(const Collider& shape, const ShapePose& pose, const Vec3& c, float reach,
                  const Vec3& motion);

// ---- What the world keeps per object ----

struct Part {
  Collider* collider;
  std::unique_ptr<btRigidBody> object;
};

struct Record {
  SceneObject* obj = nullptr;
  RigidBody* body = nullptr;
  ConstantForce* force = nullptr;
  std::unique_ptr<btRigidBody> rb;
  std::unique_ptr<btCollisionShape> ownShape;  // compound or empty shape of the body
  std::vector<Collider*> solids;               // the body's colliders, in compound child order
  std::vector<Part> parts;                     // static colliders and triggers
  SphereCollider* ball = nullptr;              // the body is one centred sphere
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};
  int layer = 0;
  btVector3 v0{0, 0, 0}, w0{0, 0, 0};  // velocities before the current Bullet step
  // The object's transform and its parents' as last seen, local values only: comparing them
  // tells whether game code moved it without working out its world pose.
  struct Link {
    const Transform* node;
    const Transform* parent;
    Vec3 position, scale;
    Quat rotation;
  };
  std::vector<Link> chain;

  bool dynamic() const { return rb && body && !body->isKinematic(); }
  bool continuous() const {
    return ball && dynamic() && body->collisionDetection() == CollisionDetection::Continuous;
  }
  std::vector<btRigidBody*> objects() const {
    std::vector<btRigidBody*> out;
    if (rb) out.push_back(rb.get());
    for (const Part& p : parts) out.push_back(p.object.get());
    return out;
  }
};

inline Record* RecordOf(const btCollisionObject* co) {
  return co && co->getUserIndex2() == kOurs ? static_cast<Record*>(co->getUserPointer()) : nullptr;
}
Collider* ColliderOf(const btCollisionObject* co, int childIndex);
const PhysicsMaterial* MaterialOf(const btCollisionObject* co);

// The process-wide rules Bullet asks when a contact is made (contact events file).
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b);
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b);
btScalar CombinedRollingFriction(const btCollisionObject* a, const btCollisionObject* b);
btScalar CombinedSpinningFriction(const btCollisionObject* a, const btCollisionObject* b);

enum class Kind { Static, Kinematic, Dynamic };

inline Kind KindOf(const Record& rec) {
  if (!rec.rb) return Kind::Static;
  return rec.body && rec.body->isKinematic() ? Kind::Kinematic : Kind::Dynamic;
}

// Which pairs Bullet looks at: the layer matrix, nothing between the parts of one object, and
// only pairs where something moves (or a kinematic body meets a trigger).
struct LayerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's narrow phase for a pair the broad phase keeps, skipped for a ball that cannot reach a
// fixed shape within the step (its contacts are dropped).
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info);

// A touching pair found in this fixed step; a and b are in Bullet's order (normal from b to a).
struct Touch {
  PairKey key;
  Ref<Collider> a, b;
  Vec3 point, normal, relativeVelocity;
  bool trigger;
  bool struck = false;   // two bodies took a blow this step: a new contact though touching
  bool closing = false;  // closing at kBlowClosingSpeed or more
};

}  // namespace world

/// Bullet's pools hold 4096 contact manifolds and as many pair algorithms, 4.4 MiB touched
/// at start; a table's few dozen bodies meet in a few hundred pairs at most, and a pool that
/// runs out takes more from the heap.
inline btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct PhysicsWorld::Impl {
  using Record = world::Record;

  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  // Bullet's own sphere-box test for a ball on the cloth, which its default set leaves to the
  // general convex one (GJK): the most of a step's narrow phase, and a ball always stands on it.
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  world::LayerFilter filter;

  std::vector<std::unique_ptr<Record>> records;
  std::unordered_map<SceneObject*, Record*> byObject;
  struct Shape {
    Collider* collider;
    Record* rec;
    const SphereCollider* sphere;  // the collider, when it is a sphere
  };
  std::vector<Shape> shapes;
  // Each shape's pose and bounds for one impact search: every ball tests every shape, and a
  // hull's bounds walk all its points.
  struct PlacedShape {
    ShapePose pose;
    Bounds bounds;
    std::uint64_t search = 0;   // the search it was placed for
    std::uint64_t version = 0;  // the fixedVersion it was placed at, for a fixed shape
  };
  std::vector<PlacedShape> placed;
  std::uint64_t searchCount = 0;
  std::uint64_t fixedVersion = 1;  // changes whenever a fixed shape may have moved
  struct Due {  // an impact of a continuous sphere with shape `shape`, `time` from now
    Record* ball;
    size_t shape;
    float time;
  };
  std::vector<Due> due;
  bool shapesDirty = true;
  std::uint64_t matrixVersion = 0;

  std::vector<world::Touch> touching;  // this step, in the order found
  std::unordered_map<world::PairKey, size_t, world::PairHash> touchingIndex;
  std::unordered_set<world::PairKey, world::PairHash> wasTouching;  // the previous step
  std::unordered_set<world::PairKey, world::PairHash> wasClosing;  // touching and closing then
  int lastSubsteps = 0;
  bool stepping = false;

  struct Support {
    Record* rec;
    Vec3 normal;
    float rollingFriction;
    float friction;  // sliding
  };
  std::vector<Support> supports;

  Impl();
  ~Impl();

  // One fixed step (PhysicsWorld.cpp).
  void Step(float dt);

  // Building bodies and keeping them where the scene has them (SceneSync.cpp).
  void Teardown(Record& rec);
  void Rebuild(SceneObject& obj);
  void BuildBody(Record& rec);
  void BuildPart(Record& rec, int index);
  void Erase(Record* rec);
  void ReAdd(Record& rec);
  ShapePose PoseOf(const Record& rec, const Collider& c) const;
  btTransform PartTransform(const Record& rec, const Collider& c) const;
  void MoveParts(Record& rec);
  void Teleport(Record& rec);
  void SyncFromScene();
  void SyncToScene();
  static bool Moved(const Record& rec);
  static void Remember(Record& rec);
  void SleepAtRest();

  // Inside Bullet's step: forces and the rolling model (BallRolling.cpp).
  static void PreTick(btDynamicsWorld* w, btScalar dt);
  void BeforeBulletStep(float dt);
  void ClampSpin(Record& rec);
  void Roll(float dt);
  void RollOn(const Support& s, float gn, float dt);

  // Impacts of continuous spheres and the clusters of balls that take them (Impacts.cpp).
  float EarliestImpact(float horizon, float together);
  const PlacedShape& Placed(size_t i);
  struct NearPair {  // two balls within the cluster gap of each other; `strikes` when they meet now
    Record* a;
    Record* b;
    bool strikes;
  };
  void StrikeBalls();
  std::vector<NearPair> NearBallPairs();
  static std::vector<std::vector<const NearPair*>> StruckClusters(
      const std::vector<NearPair>& near);
  void Strike(const std::vector<const NearPair*>& cluster);
  void Touched(Collider* a, Collider* b, const Vec3& normal, const Vec3& point,
               const Vec3& relativeVelocity, bool blow);
  void StrikeDue();
  void StrikeSurface(Record& ball, const Shape& shape);
  const Support* SupportOf(const Record& rec) const;

  // Contacts found in a step and their delivery to components (ContactEvents.cpp).
  void SaveVelocities();
  Vec3 PointVelocity(const Record& rec, const Vec3& p) const;
  void CollectContacts();
  void DeliverBegun();
  static void Deliver(const world::Touch& t);

  // Casts (SphereCasts.cpp).
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                  int layerMask, bool includeTriggers, RaycastHit& hit);
};

}  // namespace engine
