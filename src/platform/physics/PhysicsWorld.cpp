#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BallImpact.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace engine {
namespace {

PhysicsWorld* current = nullptr;

// Marks the collision objects that are ours (Bullet objects of other worlds may share the
// process-wide material callbacks).
constexpr int kOurs = 0xBA12E;

// A pair starts touching when its gap closes to kEnterGap and keeps touching until it opens wider
// than kStayGap, so a ball resting against another does not flicker in and out of contact.
constexpr float kEnterGap = 2e-4f;
constexpr float kStayGap = 1e-3f;
// Impacts of continuous spheres are stepped to this overlap, so that Bullet's narrow phase sees
// the contact with the geometry of the moment of impact. It is more than a sliding ball falls
// short of its straight-line path in one step (half of 0.2 g times the step squared).
constexpr float kImpactOverlap = 1.2e-4f;
// Slower approaches than this move too little in one step to need an impact of their own.
constexpr float kMinClosingSpeed = 0.02f;
// A fixed step is split at most this often; the rest of it is then stepped in one go.
constexpr int kMaxSubsteps = 16;
constexpr float kMinSubstepFraction = 1e-3f;
// A sphere is held up by a surface whose contact normal is this close to straight up.
constexpr float kSupportGap = 1e-3f;
constexpr float kSupportCos = 0.7f;
// Slip speed at the contact below which a sphere counts as rolling.
constexpr float kRollingSlip = 2e-3f;
// A cast sphere this close to a surface where it starts is touching it already.
constexpr float kStartTouch = 1e-5f;
// Balls closer than this share of the smaller radius take a blow together, as if touching. A
// rack's balls stand a tenth of a radius apart in a row and a twelfth from row to row; so they take
// the break as one, the way a real frozen rack does, instead of passing it on from one pair to the
// next along the rack's edges, where only the two back corners would leave.
constexpr float kClusterGap = 0.125f;

struct PairKey {
  std::uint64_t a, b;
  bool operator==(const PairKey&) const = default;
};
struct PairHash {
  size_t operator()(const PairKey& k) const {
    return std::hash<std::uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
  }
};
PairKey KeyOf(const Collider* a, const Collider* b) {
  return a->id() < b->id() ? PairKey{a->id(), b->id()} : PairKey{b->id(), a->id()};
}

bool Overlaps(const Bounds& a, const Vec3& lo, const Vec3& hi) {
  Vec3 amin = a.Min(), amax = a.Max();
  return amin.x <= hi.x && amax.x >= lo.x && amin.y <= hi.y && amax.y >= lo.y && amin.z <= hi.z &&
         amax.z >= lo.z;
}

// First time t in [0, 1] at which a point moving from p0 by `motion` comes within `reach` of
// the sphere (centre c, radius r); negative when it does not. Starting inside answers 0.
float SweepPointSphere(const Vec3& p0, const Vec3& motion, const Vec3& c, float reach) {
  Vec3 d = p0 - c;
  float a = Dot(motion, motion);
  float b = 2.0f * Dot(d, motion);
  float cc = Dot(d, d) - reach * reach;
  if (cc <= 0.0f) return 0.0f;
  if (a <= 0.0f || b >= 0.0f) return -1.0f;
  float disc = b * b - 4.0f * a * cc;
  if (disc < 0.0f) return -1.0f;
  float t = (-b - std::sqrt(disc)) / (2.0f * a);
  return t <= 1.0f ? std::max(t, 0.0f) : -1.0f;
}

}  // namespace

// ---- What the world keeps per object ---------------------------------------------------------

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

namespace {

Record* RecordOf(const btCollisionObject* co) {
  return co && co->getUserIndex2() == kOurs ? static_cast<Record*>(co->getUserPointer()) : nullptr;
}

Collider* ColliderOf(const btCollisionObject* co, int childIndex) {
  Record* rec = RecordOf(co);
  if (!rec) return nullptr;
  int part = co->getUserIndex();
  if (part >= 0)
    return part < static_cast<int>(rec->parts.size()) ? rec->parts[part].collider : nullptr;
  if (rec->solids.empty()) return nullptr;
  if (rec->solids.size() == 1 || childIndex < 0 ||
      childIndex >= static_cast<int>(rec->solids.size()))
    return rec->solids[0];
  return rec->solids[childIndex];
}

const PhysicsMaterial* MaterialOf(const btCollisionObject* co) {
  Collider* c = ColliderOf(co, -1);
  return c ? &c->material() : nullptr;
}

// The process-wide rules Bullet asks when a contact is made. Ours follow the materials; objects of
// other worlds keep Bullet's own rules.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  const PhysicsMaterial* ma = MaterialOf(a);
  const PhysicsMaterial* mb = MaterialOf(b);
  if (ma && mb)
    return PhysicsMaterial::Combine(ma->friction, ma->frictionCombine, mb->friction,
                                    mb->frictionCombine);
  return std::min(a->getFriction() * b->getFriction(), btScalar(10));
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  const PhysicsMaterial* ma = MaterialOf(a);
  const PhysicsMaterial* mb = MaterialOf(b);
  if (ma && mb)
    return PhysicsMaterial::Combine(ma->restitution, ma->bounceCombine, mb->restitution,
                                    mb->bounceCombine);
  return a->getRestitution() * b->getRestitution();
}

// Our spheres roll by the world's own rolling model, so Bullet adds no rolling or spinning
// friction to our contacts.
btScalar CombinedRollingFriction(const btCollisionObject* a, const btCollisionObject* b) {
  if (RecordOf(a) || RecordOf(b)) return 0;
  return std::min(
      a->getRollingFriction() * b->getFriction() + a->getFriction() * b->getRollingFriction(),
      btScalar(10));
}

btScalar CombinedSpinningFriction(const btCollisionObject* a, const btCollisionObject* b) {
  if (RecordOf(a) || RecordOf(b)) return 0;
  return std::min(
      a->getSpinningFriction() * b->getFriction() + a->getFriction() * b->getSpinningFriction(),
      btScalar(10));
}

enum class Kind { Static, Kinematic, Dynamic };

Kind KindOf(const Record& rec) {
  if (!rec.rb) return Kind::Static;
  return rec.body && rec.body->isKinematic() ? Kind::Kinematic : Kind::Dynamic;
}

// Which pairs Bullet looks at: the layer matrix, nothing between the parts of one object, and
// only pairs where something moves (or a kinematic body meets a trigger).
struct LayerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* co0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* co1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    Record* r0 = RecordOf(co0);
    Record* r1 = RecordOf(co1);
    if (!r0 || !r1)
      return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
             (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    if (r0 == r1) return false;
    if ((Physics::CollisionMaskOf(r0->layer) & (1u << r1->layer)) == 0) return false;
    Kind k0 = KindOf(*r0), k1 = KindOf(*r1);
    if (k0 == Kind::Dynamic || k1 == Kind::Dynamic) return true;
    bool trigger = !co0->hasContactResponse() || !co1->hasContactResponse();
    return trigger && (k0 == Kind::Kinematic || k1 == Kind::Kinematic);
  }
};

// A touching pair found in this fixed step; a and b are in Bullet's order (normal from b to a).
struct Touch {
  PairKey key;
  Ref<Collider> a, b;
  Vec3 point, normal, relativeVelocity;
  bool trigger;
};

}  // namespace

// ---- The world -------------------------------------------------------------------------------

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  LayerFilter filter;

  std::vector<std::unique_ptr<Record>> records;
  std::unordered_map<SceneObject*, Record*> byObject;
  struct Shape {
    Collider* collider;
    Record* rec;
  };
  std::vector<Shape> shapes;
  // Each shape's pose and bounds for one impact search: every ball tests every shape, and a
  // hull's bounds walk all its points.
  struct PlacedShape {
    ShapePose pose;
    Bounds bounds;
    std::uint64_t search = 0;  // the search it was placed for
  };
  std::vector<PlacedShape> placed;
  std::uint64_t searchCount = 0;
  bool shapesDirty = true;
  std::uint64_t matrixVersion = 0;

  std::vector<Touch> touching;  // this step, in the order found
  std::unordered_map<PairKey, size_t, PairHash> touchingIndex;
  std::unordered_set<PairKey, PairHash> wasTouching;  // the previous step
  int lastSubsteps = 0;
  bool stepping = false;

  struct Support {
    Record* rec;
    Vec3 normal;
    float rollingFriction;
  };
  std::vector<Support> supports;

  Impl() {
    world.setGravity(ToBt(Physics::gravity()));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setForceUpdateAllAabbs(false);
    world.setInternalTickCallback(&Impl::PreTick, this, true);
    btContactSolverInfo& info = world.getSolverInfo();
    // Separate the position correction from the velocities always: the split steps can be very
    // short and must not turn a tiny overlap into a kick.
    info.m_splitImpulse = true;
    info.m_splitImpulsePenetrationThreshold = 1e30f;
    info.m_restitutionVelocityThreshold = 0.05f;
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
    gCalculateCombinedRollingFrictionCallback = &CombinedRollingFriction;
    gCalculateCombinedSpinningFrictionCallback = &CombinedSpinningFriction;
  }

  ~Impl() {
    for (auto& rec : records) Teardown(*rec);
  }

  // ---- Building bodies ----

  void Teardown(Record& rec) {
    for (btRigidBody* o : rec.objects()) world.removeRigidBody(o);
    if (rec.rb && rec.body) {
      if (!rec.body->isKinematic()) {
        rec.body->velocity_ = FromBt(rec.rb->getLinearVelocity());
        rec.body->angularVelocity_ = FromBt(rec.rb->getAngularVelocity());
      }
      rec.body->asleep_ = rec.rb->getActivationState() == ISLAND_SLEEPING;
      rec.body->body_ = nullptr;
    }
    rec.rb.reset();
    rec.ownShape.reset();
    rec.parts.clear();
    rec.solids.clear();
    rec.ball = nullptr;
    shapesDirty = true;
  }

  void Tag(btRigidBody& o, Record& rec, int part) {
    o.setUserPointer(&rec);
    o.setUserIndex(part);
    o.setUserIndex2(kOurs);
  }

  void Rebuild(SceneObject& obj) {
    Record* rec = nullptr;
    if (auto it = byObject.find(&obj); it != byObject.end()) {
      rec = it->second;
      Teardown(*rec);
    }
    RigidBody* body = obj.GetComponent<RigidBody>();
    if (body && !body->isActiveAndEnabled()) body = nullptr;
    ConstantForce* force = obj.GetComponent<ConstantForce>();
    if (force && !force->isActiveAndEnabled()) force = nullptr;
    std::vector<Collider*> colliders;
    for (Collider* c : obj.GetComponents<Collider>())
      if (c->isActiveAndEnabled()) colliders.push_back(c);
    if (!body && colliders.empty()) {
      if (rec) Erase(rec);
      return;
    }
    if (!rec) {
      records.push_back(std::make_unique<Record>());
      rec = records.back().get();
      byObject[&obj] = rec;
    }
    rec->obj = &obj;
    rec->body = body;
    rec->force = force;
    rec->position = obj.transform().position();
    rec->rotation = obj.transform().rotation();
    rec->scale = obj.transform().lossyScale();
    rec->layer = obj.layer;
    for (Collider* c : colliders) c->BuildShape(rec->scale);
    for (Collider* c : colliders) {
      if (body && !c->isTrigger())
        rec->solids.push_back(c);
      else
        rec->parts.push_back({c, nullptr});
    }
    if (body) BuildBody(*rec);
    for (size_t i = 0; i < rec->parts.size(); ++i) BuildPart(*rec, static_cast<int>(i));
    shapesDirty = true;
  }

  void BuildBody(Record& rec) {
    RigidBody& body = *rec.body;
    btCollisionShape* shape = nullptr;
    if (rec.solids.size() == 1 && rec.solids[0]->center() == Vec3(0.0f)) {
      shape = rec.solids[0]->shape_.get();
      rec.ball = dynamic_cast<SphereCollider*>(rec.solids[0]);
    } else if (rec.solids.empty()) {
      rec.ownShape = std::make_unique<btEmptyShape>();
      shape = rec.ownShape.get();
    } else {
      auto compound = std::make_unique<btCompoundShape>();
      for (Collider* c : rec.solids)
        compound->addChildShape(
            btTransform(btQuaternion::getIdentity(), ToBt(c->center() * rec.scale)),
            c->shape_.get());
      shape = compound.get();
      rec.ownShape = std::move(compound);
    }
    const bool kinematic = body.isKinematic();
    const float mass = kinematic ? 0.0f : std::max(body.mass(), 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
      if (rec.solids.empty())
        inertia = btVector3(mass, mass, mass);
      else
        shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
    rec.rb = std::make_unique<btRigidBody>(ci);
    btRigidBody& rb = *rec.rb;
    Tag(rb, rec, -1);
    rb.setWorldTransform(ToBt(rec.position, rec.rotation));
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    if (kinematic)
      rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (rec.solids.empty())
      rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (!body.useGravity()) rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setDamping(1.0f - std::exp(-body.drag()), 1.0f - std::exp(-body.angularDrag()));
    rb.setSleepingThresholds(body.sleepThreshold(), body.sleepThreshold() * 4.0f);
    world.addRigidBody(&rb);
    if (!body.useGravity()) rb.setGravity(btVector3(0, 0, 0));
    if (!kinematic) {
      rb.setLinearVelocity(ToBt(body.velocity_));
      rb.setAngularVelocity(ToBt(body.angularVelocity_));
    }
    if (body.asleep_) rb.forceActivationState(ISLAND_SLEEPING);
    body.body_ = &rb;
  }

  void BuildPart(Record& rec, int index) {
    Part& part = rec.parts[index];
    btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, part.collider->shape_.get());
    part.object = std::make_unique<btRigidBody>(ci);
    btRigidBody& o = *part.object;
    Tag(o, rec, index);
    if (part.collider->isTrigger())
      o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o.setWorldTransform(PartTransform(rec, *part.collider));
    world.addRigidBody(&o);
  }

  void Erase(Record* rec) {
    byObject.erase(rec->obj);
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [&](const auto& r) { return r.get() == rec; }),
                  records.end());
    shapesDirty = true;
  }

  // Re-adds the objects of a record so that Bullet filters its pairs again (new layer or matrix).
  void ReAdd(Record& rec) {
    for (btRigidBody* o : rec.objects()) {
      int state = o->getActivationState();
      world.removeRigidBody(o);
      world.addRigidBody(o);
      if (!o->isStaticObject()) o->forceActivationState(state);
    }
    if (rec.rb && rec.body && !rec.body->useGravity()) rec.rb->setGravity(btVector3(0, 0, 0));
  }

  // ---- Poses ----

  btTransform BodyTransform(const Record& rec) const {
    return rec.rb ? rec.rb->getWorldTransform() : ToBt(rec.position, rec.rotation);
  }

  ShapePose PoseOf(const Record& rec, const Collider& c) const {
    if (rec.rb) {
      const btTransform& t = rec.rb->getWorldTransform();
      return c.PoseFrom(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    }
    return c.PoseFrom(rec.position, rec.rotation);
  }

  btTransform PartTransform(const Record& rec, const Collider& c) const {
    ShapePose p = PoseOf(rec, c);
    return ToBt(p.position, p.rotation);
  }

  void MoveParts(Record& rec) {
    for (Part& p : rec.parts) {
      p.object->setWorldTransform(PartTransform(rec, *p.collider));
      world.updateSingleAabb(p.object.get());
    }
  }

  // Game code moved the object: put its bodies where the transform says.
  void Teleport(Record& rec) {
    if (rec.rb) {
      btTransform t = ToBt(rec.position, rec.rotation);
      rec.rb->setWorldTransform(t);
      if (rec.dynamic()) {
        rec.rb->setInterpolationWorldTransform(t);
        if (!rec.body->asleep_) rec.rb->activate(true);
      }
      world.updateSingleAabb(rec.rb.get());
    }
    MoveParts(rec);
  }

  void SyncFromScene() {
    if (matrixVersion != Physics::layerMatrixVersion()) {
      matrixVersion = Physics::layerMatrixVersion();
      for (auto& rec : records) ReAdd(*rec);
    }
    for (size_t i = 0; i < records.size(); ++i) {
      Record& rec = *records[i];
      Transform& t = rec.obj->transform();
      if (t.lossyScale() != rec.scale) {
        Rebuild(*rec.obj);
        continue;
      }
      if (rec.obj->layer != rec.layer) {
        rec.layer = rec.obj->layer;
        ReAdd(rec);
      }
      Vec3 p = t.position();
      Quat q = t.rotation();
      if (p != rec.position || q != rec.rotation) {
        rec.position = p;
        rec.rotation = q;
        Teleport(rec);
      }
    }
    if (shapesDirty) {
      shapes.clear();
      for (auto& rec : records) {
        for (Collider* c : rec->solids) shapes.push_back({c, rec.get()});
        for (Part& p : rec->parts) shapes.push_back({p.collider, rec.get()});
      }
      shapesDirty = false;
    }
  }

  void SyncToScene() {
    for (auto& recPtr : records) {
      Record& rec = *recPtr;
      if (!rec.dynamic()) continue;
      if (rec.rb->isActive()) {
        const btTransform& tr = rec.rb->getWorldTransform();
        Transform& t = rec.obj->transform();
        t.SetPosition(FromBt(tr.getOrigin()));
        t.SetRotation(FromBt(tr.getRotation()));
        rec.position = t.position();
        rec.rotation = t.rotation();
        if (!rec.parts.empty()) MoveParts(rec);
      }
      rec.body->force_ = Vec3(0.0f);
      rec.body->torque_ = Vec3(0.0f);
    }
  }

  // ---- Inside Bullet's step ----

  static void PreTick(btDynamicsWorld* w, btScalar dt) {
    static_cast<Impl*>(w->getWorldUserInfo())->BeforeBulletStep(dt);
  }

  void BeforeBulletStep(float dt) {
    for (auto& recPtr : records) {
      Record& rec = *recPtr;
      if (!rec.dynamic() || !rec.rb->isActive()) continue;
      btRigidBody& rb = *rec.rb;
      Vec3 force = rec.body->force_, torque = rec.body->torque_;
      if (rec.force) {
        Quat q = FromBt(rb.getWorldTransform().getRotation());
        force += rec.force->force + q * rec.force->relativeForce;
        torque += rec.force->torque + q * rec.force->relativeTorque;
      }
      if (force != Vec3(0.0f)) rb.applyCentralForce(ToBt(force));
      if (torque != Vec3(0.0f)) rb.applyTorque(ToBt(torque));
      ClampSpin(rec);
    }
    Roll(dt);
  }

  void ClampSpin(Record& rec) {
    btVector3 w = rec.rb->getAngularVelocity();
    float max = rec.body->maxAngularVelocity();
    float len = w.length();
    if (len > max) rec.rb->setAngularVelocity(w * (max / len));
  }

  // The rolling model of spheres on the surfaces that hold them up. Bullet's friction takes a
  // sliding ball to rolling; once it rolls, rolling resistance slows it at the combined rolling
  // friction times g, keeping it rolling, and spin about the contact normal dies away.
  void Roll(float dt) {
    const Vec3 g = FromBt(world.getGravity());
    const float gLen = Length(g);
    if (gLen <= 0.0f) return;
    const Vec3 up = -g / gLen;
    supports.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      Record* r0 = RecordOf(m->getBody0());
      Record* r1 = RecordOf(m->getBody1());
      if (!r0 || !r1) continue;
      const bool ballFirst = r0->ball && r0->dynamic();
      Record* ballRec = ballFirst ? r0 : r1;
      const btCollisionObject* other = ballFirst ? m->getBody1() : m->getBody0();
      if (!ballRec->ball || !ballRec->dynamic() || !ballRec->rb->isActive()) continue;
      Record* otherRec = RecordOf(other);
      if (KindOf(*otherRec) == Kind::Dynamic || !other->hasContactResponse()) continue;
      for (int p = 0; p < m->getNumContacts(); ++p) {
        const btManifoldPoint& pt = m->getContactPoint(p);
        if (pt.getDistance() > kSupportGap) continue;
        Vec3 normal = FromBt(pt.m_normalWorldOnB) * (ballFirst ? 1.0f : -1.0f);
        if (Dot(normal, up) < kSupportCos) continue;
        const PhysicsMaterial& mb = ballRec->ball->material();
        const PhysicsMaterial* mo = MaterialOf(other);
        float mu = mo ? PhysicsMaterial::Combine(mb.rollingFriction, mb.frictionCombine,
                                                 mo->rollingFriction, mo->frictionCombine)
                      : mb.rollingFriction;
        supports.push_back({ballRec, normal, mu});
        break;
      }
    }
    for (const Support& s : supports) RollOn(s, gLen * Dot(s.normal, up), dt);
  }

  void RollOn(const Support& s, float gn, float dt) {
    btRigidBody& rb = *s.rec->rb;
    const float r = s.rec->ball->worldRadius();
    const Vec3 n = s.normal;
    Vec3 v = FromBt(rb.getLinearVelocity());
    Vec3 w = FromBt(rb.getAngularVelocity());
    const Vec3 vn = n * Dot(v, n);
    const Vec3 vt = v - vn;
    const Vec3 slip = vt + Cross(w, -r * n);
    float spin = MoveTowards(Dot(w, n), 0.0f, 2.5f * s.rollingFriction * gn / r * dt);
    if (Length(slip) < kRollingSlip) {
      float speed = Length(vt);
      float slower = std::max(0.0f, speed - s.rollingFriction * gn * dt);
      Vec3 vt2 = speed > 0.0f ? vt * (slower / speed) : Vec3(0.0f);
      rb.setLinearVelocity(ToBt(vt2 + vn));
      rb.setAngularVelocity(ToBt(Cross(n, vt2) / r + n * spin));
    } else {
      rb.setAngularVelocity(ToBt(w - n * Dot(w, n) + n * spin));
    }
  }

  // ---- Impacts of continuous spheres ----

  static bool Scanned(const Record& rec) { return rec.continuous() && rec.rb->isActive(); }

  // The time within `horizon` at which the first continuous sphere meets something it is not
  // touching yet; `horizon` when none does.
  float EarliestImpact(float horizon) {
    placed.resize(shapes.size());
    ++searchCount;
    float best = horizon;
    for (auto& recPtr : records) {
      Record& rec = *recPtr;
      if (!Scanned(rec)) continue;
      const Vec3 v = FromBt(rec.rb->getLinearVelocity());
      const Vec3 c = FromBt(rec.rb->getWorldTransform().getOrigin());
      const float r = rec.ball->worldRadius();
      for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        if (s.rec == &rec || s.collider->isTrigger()) continue;
        if ((Physics::CollisionMaskOf(rec.layer) & (1u << s.rec->layer)) == 0) continue;
        // The pair once; ordered by collider id, not by address, so a run repeats exactly.
        if (Scanned(*s.rec) && s.rec->ball->id() < rec.ball->id()) continue;
        const Vec3 vOther = s.rec->dynamic() ? FromBt(s.rec->rb->getLinearVelocity()) : Vec3(0.0f);
        const Vec3 motion = (v - vOther) * best;
        if (Dot(motion, motion) < 1e-14f) continue;
        const PlacedShape& place = Placed(i);
        const ShapePose& pose = place.pose;
        const Vec3 lo = glm::min(c, c + motion) - Vec3(r), hi = glm::max(c, c + motion) + Vec3(r);
        if (!Overlaps(place.bounds, lo, hi)) continue;
        float t = ImpactTime(*s.collider, pose, c, r, motion, best);
        if (t >= 0.0f) best = std::min(best, t * best);
      }
    }
    return best;
  }

  // Shape i's pose and bounds, worked out once per search and only for shapes a search reaches.
  const PlacedShape& Placed(size_t i) {
    PlacedShape& p = placed[i];
    if (p.search != searchCount) {
      p.pose = PoseOf(*shapes[i].rec, *shapes[i].collider);
      p.bounds = shapes[i].collider->BoundsAt(p.pose);
      p.search = searchCount;
    }
    return p;
  }

  // Fraction of `motion` at which the sphere (c, r) sinks kImpactOverlap into the shape; negative
  // when it does not within the motion, or is in deeper already. A sphere that touches the shape
  // but has not sunk that far yet is still at the start of its impact (a step may end just there):
  // its impact is found now, not left to Bullet.
  static float ImpactTime(const Collider& shape, const ShapePose& pose, const Vec3& c, float r,
                          const Vec3& motion, float horizon) {
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&shape)) {
      float reach = r + sphere->worldRadius() - kImpactOverlap;
      if (Length(c - pose.position) <= reach) return -1.0f;
      if (-Dot(motion / horizon, Normalize(c - pose.position)) < kMinClosingSpeed) return -1.0f;
      return SweepPointSphere(c, motion, pose.position, reach);
    }
    SurfacePoint sp = shape.ClosestPointAt(c, pose);
    if (sp.distance - (r - kImpactOverlap) <= 0.0f) return -1.0f;
    if (-Dot(motion / horizon, sp.normal) < kMinClosingSpeed) return -1.0f;
    return NewtonSweep(shape, pose, c, r - kImpactOverlap, motion);
  }

  // The distance from a convex shape along a line is convex, so Newton's steps from the near side
  // never pass the root: each one is a safe advance.
  static float NewtonSweep(const Collider& shape, const ShapePose& pose, const Vec3& c, float reach,
                           const Vec3& motion) {
    float t = 0.0f;
    for (int i = 0; i < 24; ++i) {
      SurfacePoint sp = shape.ClosestPointAt(c + motion * t, pose);
      float gap = sp.distance - reach;
      if (gap <= 1e-7f) return t;
      float rate = -Dot(motion, sp.normal);
      if (rate <= 0.0f) return -1.0f;
      t += gap / rate;
      if (t > 1.0f) return -1.0f;
    }
    return -1.0f;  // not settled: leave it to the discrete contact
  }

  // ---- Impacts between balls ----

  // Two balls within kClusterGap of each other; `strikes` when they meet now.
  struct NearPair {
    Record* a;
    Record* b;
    bool strikes;
  };

  static bool Meet(const Record& a, const Record& b) {
    return (Physics::CollisionMaskOf(a.layer) & (1u << b.layer)) != 0 &&
           (Physics::CollisionMaskOf(b.layer) & (1u << a.layer)) != 0;
  }

  // Stepped to an impact: every pair of balls that strikes now, together with the balls standing
  // within kClusterGap of them (and of those, and so on), takes the blow as one BallImpact. Bullet
  // then finds the struck pairs already parting and only separates their overlap.
  void StrikeBalls() {
    const std::vector<NearPair> near = NearBallPairs();
    for (const std::vector<const NearPair*>& cluster : StruckClusters(near)) Strike(cluster);
  }

  std::vector<NearPair> NearBallPairs() {
    std::vector<Record*> balls;
    for (auto& rec : records)
      if (rec->continuous()) balls.push_back(rec.get());
    std::vector<NearPair> near;
    for (size_t i = 0; i < balls.size(); ++i) {
      for (size_t j = i + 1; j < balls.size(); ++j) {
        Record& a = *balls[i];
        Record& b = *balls[j];
        if (!Meet(a, b)) continue;
        const Vec3 d =
            FromBt(b.rb->getWorldTransform().getOrigin() - a.rb->getWorldTransform().getOrigin());
        const float ra = a.ball->worldRadius(), rb = b.ball->worldRadius();
        const float length = Length(d);
        const float gap = length - ra - rb;
        if (length <= 0.0f || gap >= kClusterGap * std::min(ra, rb)) continue;
        const float closing =
            -Dot(FromBt(b.rb->getLinearVelocity() - a.rb->getLinearVelocity()), d / length);
        near.push_back({&a, &b, gap < kEnterGap && closing >= kMinClosingSpeed});
      }
    }
    return near;
  }

  // The near pairs grouped into clusters of balls joined by them; only clusters with a pair that
  // strikes now. Clusters come in the order of their first pair, so a run repeats exactly.
  static std::vector<std::vector<const NearPair*>> StruckClusters(
      const std::vector<NearPair>& near) {
    std::unordered_map<Record*, Record*> parent;
    auto root = [&](Record* r) {
      while (parent.count(r) && parent[r] != r) r = parent[r];
      return r;
    };
    for (const NearPair& p : near) {
      parent.try_emplace(p.a, p.a);
      parent.try_emplace(p.b, p.b);
      Record* ra = root(p.a);
      Record* rb = root(p.b);
      if (ra != rb) parent[rb] = ra;
    }
    std::vector<Record*> roots;
    std::vector<std::vector<const NearPair*>> clusters;
    std::vector<bool> struck;
    for (const NearPair& p : near) {
      Record* r = root(p.a);
      size_t k = static_cast<size_t>(std::find(roots.begin(), roots.end(), r) - roots.begin());
      if (k == roots.size()) {
        roots.push_back(r);
        clusters.emplace_back();
        struck.push_back(false);
      }
      clusters[k].push_back(&p);
      struck[k] = struck[k] || p.strikes;
    }
    std::vector<std::vector<const NearPair*>> out;
    for (size_t k = 0; k < clusters.size(); ++k)
      if (struck[k]) out.push_back(std::move(clusters[k]));
    return out;
  }

  // The blow through one cluster: new velocities and spins for its balls, and a touch for every
  // pair that pressed, in the order the blow reached them (a cue ball's first contact comes first).
  void Strike(const std::vector<const NearPair*>& cluster) {
    BallImpact impact;
    std::vector<Record*> members;
    auto slot = [&](Record* rec) {
      size_t k =
          static_cast<size_t>(std::find(members.begin(), members.end(), rec) - members.begin());
      if (k == members.size()) {
        const btRigidBody& rb = *rec->rb;
        members.push_back(rec);
        impact.balls.push_back({FromBt(rb.getWorldTransform().getOrigin()),
                                FromBt(rb.getLinearVelocity()), FromBt(rb.getAngularVelocity()),
                                rec->ball->worldRadius(), rb.getInvMass(),
                                rb.getInvInertiaDiagLocal().x()});
      }
      return static_cast<int>(k);
    };
    for (const NearPair* p : cluster) {
      const int a = slot(p->a), b = slot(p->b);
      impact.contacts.push_back({a, b, CombinedRestitution(p->a->rb.get(), p->b->rb.get()),
                                 CombinedFriction(p->a->rb.get(), p->b->rb.get())});
    }
    const std::vector<BallImpact::Ball> before = impact.balls;
    impact.Resolve();

    std::vector<size_t> pressed;
    for (size_t k = 0; k < impact.contacts.size(); ++k)
      if (impact.contacts[k].impulse > 0.0f) pressed.push_back(k);
    std::stable_sort(pressed.begin(), pressed.end(), [&](size_t x, size_t y) {
      return impact.contacts[x].firstPress < impact.contacts[y].firstPress;
    });
    for (size_t k : pressed) {
      const BallImpact::Contact& c = impact.contacts[k];
      Touched(*cluster[k]->a, *cluster[k]->b, before[static_cast<size_t>(c.a)],
              before[static_cast<size_t>(c.b)]);
    }

    for (size_t m = 0; m < members.size(); ++m) {
      const BallImpact::Ball& after = impact.balls[m];
      if (after.velocity == before[m].velocity && after.spin == before[m].spin) continue;
      Record& rec = *members[m];
      rec.rb->setLinearVelocity(ToBt(after.velocity));
      rec.rb->setAngularVelocity(ToBt(after.spin));
      rec.rb->activate(true);
      ClampSpin(rec);
    }
  }

  // A pair that took part in an impact touched, whether or not Bullet sees them meet; a is the
  // one the normal points to, as Bullet's does in CollectContacts.
  void Touched(const Record& a, const Record& b, const BallImpact::Ball& atA,
               const BallImpact::Ball& atB) {
    Collider* ca = a.ball;
    Collider* cb = b.ball;
    PairKey key = KeyOf(ca, cb);
    if (touchingIndex.count(key)) return;
    const Vec3 normal = Normalize(atA.position - atB.position);
    const Vec3 point =
        0.5f * ((atA.position - normal * atA.radius) + (atB.position + normal * atB.radius));
    const Vec3 rel = (atA.velocity + Cross(atA.spin, point - atA.position)) -
                     (atB.velocity + Cross(atB.spin, point - atB.position));
    touchingIndex[key] = touching.size();
    touching.push_back({key, ca, cb, point, normal, rel, false});
  }

  // ---- Contacts ----

  void SaveVelocities() {
    for (auto& rec : records) {
      if (!rec->rb) continue;
      rec->v0 = rec->rb->getLinearVelocity();
      rec->w0 = rec->rb->getAngularVelocity();
    }
  }

  Vec3 PointVelocity(const Record& rec, const Vec3& p) const {
    if (!rec.rb) return Vec3(0.0f);
    Vec3 com = FromBt(rec.rb->getWorldTransform().getOrigin());
    return FromBt(rec.v0) + Cross(FromBt(rec.w0), p - com);
  }

  void CollectContacts() {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      if (m->getNumContacts() == 0) continue;
      Record* r0 = RecordOf(m->getBody0());
      Record* r1 = RecordOf(m->getBody1());
      if (!r0 || !r1) continue;
      int deepest = 0;
      for (int p = 1; p < m->getNumContacts(); ++p)
        if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance())
          deepest = p;
      const btManifoldPoint& pt = m->getContactPoint(deepest);
      Collider* a = ColliderOf(m->getBody0(), pt.m_index0);
      Collider* b = ColliderOf(m->getBody1(), pt.m_index1);
      if (!a || !b) continue;
      PairKey key = KeyOf(a, b);
      if (touchingIndex.count(key)) continue;
      float allowed = wasTouching.count(key) ? kStayGap : kEnterGap;
      if (pt.getDistance() > allowed) continue;
      Vec3 point = 0.5f * (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB()));
      Vec3 normal = FromBt(pt.m_normalWorldOnB);
      Vec3 rel = PointVelocity(*r0, point) - PointVelocity(*r1, point);
      bool trigger = !m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse();
      touchingIndex[key] = touching.size();
      touching.push_back({key, a, b, point, normal, rel, trigger});
    }
  }

  // ---- One fixed step ----

  void Step(float dt) {
    if (dt <= 0.0f) return;
    stepping = true;
    SyncFromScene();
    touching.clear();
    touchingIndex.clear();
    // Stepped to each impact, then a very short step in which Bullet resolves it, so that the
    // next impact is looked for with the velocities after this one.
    const float shortest = dt * kMinSubstepFraction;
    float remaining = dt;
    int n = 0;
    bool resolve = false;
    while (remaining > 0.0f) {
      float h = remaining;
      if (resolve) {
        h = std::min(remaining, shortest);
        resolve = false;
        StrikeBalls();
      } else if (n < kMaxSubsteps - 2) {
        float t = EarliestImpact(remaining);
        if (t < remaining) {
          h = std::min(remaining, std::max(t, shortest));
          resolve = true;
        }
      }
      SaveVelocities();
      world.stepSimulation(h, 0, h);
      ++n;
      remaining -= h;
      if (remaining < dt * 1e-6f) remaining = 0.0f;
      for (auto& rec : records)
        if (rec->dynamic()) ClampSpin(*rec);
      CollectContacts();
    }
    lastSubsteps = n;
    SyncToScene();
    stepping = false;
    std::vector<Touch> begun;
    std::unordered_set<PairKey, PairHash> now;
    for (Touch& t : touching) {
      now.insert(t.key);
      if (!wasTouching.count(t.key)) begun.push_back(t);
    }
    wasTouching = std::move(now);
    for (const Touch& t : begun) Deliver(t);
  }

  template <class Fn>
  static void ForEachLiveComponent(SceneObject& obj, Fn fn) {
    std::vector<Ref<Component>> comps;
    for (auto& c : obj.components()) comps.emplace_back(c.get());
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (c && c->isActiveAndEnabled()) fn(*c);
    }
  }

  static void Deliver(const Touch& t) {
    Collider* a = t.a.get();
    Collider* b = t.b.get();
    if (!a || !b) return;
    Ref<SceneObject> objA(&a->sceneObject()), objB(&b->sceneObject());
    if (t.trigger) {
      ForEachLiveComponent(*objA, [&](Component& c) {
        if (Collider* other = t.b.get()) c.OnTriggerEnter(*other);
      });
      if (SceneObject* ob = objB.get())
        ForEachLiveComponent(*ob, [&](Component& c) {
          if (Collider* other = t.a.get()) c.OnTriggerEnter(*other);
        });
      return;
    }
    ForEachLiveComponent(*objA, [&](Component& c) {
      Collider* other = t.b.get();
      Collider* self = t.a.get();
      if (!other || !self) return;
      Collision col{other, self, other->attachedRigidbody(), t.point, t.normal, t.relativeVelocity};
      c.OnCollisionEnter(col);
    });
    if (SceneObject* ob = objB.get())
      ForEachLiveComponent(*ob, [&](Component& c) {
        Collider* other = t.a.get();
        Collider* self = t.b.get();
        if (!other || !self) return;
        Collision col{other,   self,      other->attachedRigidbody(),
                      t.point, -t.normal, -t.relativeVelocity};
        c.OnCollisionEnter(col);
      });
  }

  // ---- Casts ----

  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                  int layerMask, bool includeTriggers, RaycastHit& hit) {
    const Vec3 dir = Normalize(direction);
    if (dir == Vec3(0.0f) || !(maxDistance > 0.0f) || radius < 0.0f) return false;
    if (!stepping) SyncFromScene();
    float best = std::min(maxDistance, 1e6f);
    bool found = false;
    for (const Shape& s : shapes) {
      if (s.collider->isTrigger() && !includeTriggers) continue;
      const int layer = s.rec->obj->layer;
      if (layer < 0 || layer >= Physics::kLayerCount ||
          ((static_cast<unsigned>(layerMask) >> layer) & 1u) == 0)
        continue;
      const ShapePose pose = PoseOf(*s.rec, *s.collider);
      const Vec3 end = origin + dir * best;
      const Vec3 lo = glm::min(origin, end) - Vec3(radius),
                 hi = glm::max(origin, end) + Vec3(radius);
      if (!Overlaps(s.collider->BoundsAt(pose), lo, hi)) continue;
      float t = CastTime(*s.collider, pose, origin, radius, dir * best);
      if (t < 0.0f) continue;
      best *= t;
      found = true;
      const Vec3 centre = origin + dir * best;
      SurfacePoint sp = s.collider->ClosestPointAt(centre, pose);
      hit.point = sp.point;
      hit.normal = sp.normal;
      hit.distance = best;
      hit.collider = s.collider;
    }
    return found;
  }

  // Fraction of `motion` at which the cast sphere touches the shape; negative when it does not,
  // or when it overlaps the shape already at the start.
  static float CastTime(const Collider& shape, const ShapePose& pose, const Vec3& origin,
                        float radius, const Vec3& motion) {
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&shape)) {
      float reach = radius + sphere->worldRadius();
      if (Length(origin - pose.position) <= reach + kStartTouch) return -1.0f;
      return SweepPointSphere(origin, motion, pose.position, reach);
    }
    SurfacePoint sp = shape.ClosestPointAt(origin, pose);
    if (sp.distance <= radius + kStartTouch) return -1.0f;
    return NewtonSweep(shape, pose, origin, radius, motion);
  }
};

// ---- Public face -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()), previous_(current) {
  current = this;
  engine_ = Engine::Current();
  if (!engine_) return;
  hook_ = engine_->AddHook(Hook::PhysicsStep, [this] { Step(Time::fixedDeltaTime); });
  // Objects made before the world existed join it now.
  std::unordered_set<SceneObject*> seen;
  for (Collider* c : engine_->FindObjectsOfType<Collider>())
    if (c->isActiveAndEnabled() && seen.insert(&c->sceneObject()).second) Rebuild(c->sceneObject());
  for (RigidBody* b : engine_->FindObjectsOfType<RigidBody>())
    if (b->isActiveAndEnabled() && seen.insert(&b->sceneObject()).second) Rebuild(b->sceneObject());
}

PhysicsWorld::~PhysicsWorld() {
  if (engine_ && Engine::Current() == engine_) engine_->RemoveHook(hook_);
  impl_.reset();
  if (current == this) current = previous_;
}

PhysicsWorld* PhysicsWorld::Current() { return current; }

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }

Vec3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }

void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->world.setGravity(ToBt(g));
  for (auto& rec : impl_->records) {
    if (!rec->dynamic()) continue;
    rec->rb->setGravity(rec->body->useGravity() ? ToBt(g) : btVector3(0, 0, 0));
    rec->rb->activate(true);
  }
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                              float maxDistance, int layerMask, bool includeTriggers,
                              RaycastHit& hit) {
  return impl_->SphereCast(origin, radius, direction, maxDistance, layerMask, includeTriggers, hit);
}

void PhysicsWorld::Rebuild(SceneObject& obj) { impl_->Rebuild(obj); }

int PhysicsWorld::lastSubsteps() const { return impl_->lastSubsteps; }

}  // namespace engine
