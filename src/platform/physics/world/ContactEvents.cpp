// Contacts: the rules Bullet asks when two of our objects touch, which pairs it looks at, the
// touches found in a fixed step, and the contact-enter and trigger-enter events they become.
#include <algorithm>
#include <unordered_set>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/world/WorldImpl.h"

namespace engine {
namespace world {

// Finds the collider behind a Bullet object. A user index of zero or more names an entry in parts;
// a negative one means the body made of the solids, where childIndex picks among them.
Collider* ColliderOf(const btCollisionObject* co, int childIndex) {
  Record* rec = RecordOf(co);
  if (!rec) return nullptr;
  int part = co->getUserIndex();
  if (part >= 0)
    return part < static_cast<int>(rec->parts.size()) ? rec->parts[part].collider : nullptr;
  if (rec->solids.empty()) return nullptr;
  // A lone solid ignores childIndex, which for a mesh can be a triangle number. With several, an
  // index out of range falls back to the first, and a valid one relies on solids having the order
  // of the compound's children.
  if (rec->solids.size() == 1 || childIndex < 0 ||
      childIndex >= static_cast<int>(rec->solids.size()))
    return rec->solids[0];
  return rec->solids[childIndex];
}

// Bullet's material callbacks get no child index, so -1 is passed and a body of several solids
// answers with the material of its first.
const PhysicsMaterial* MaterialOf(const btCollisionObject* co) {
  Collider* c = ColliderOf(co, -1);
  return c ? &c->material() : nullptr;
}

// The process-wide rules Bullet asks when a contact is made. Ours follow the materials; objects of
// other worlds keep Bullet's own rules.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  const PhysicsMaterial* ma = MaterialOf(a);
  const PhysicsMaterial* mb = MaterialOf(b);
  // Both sides need a material. Friction 0.4 with Average against 0.8 with Maximum gives 0.8,
  // since the later mode decides.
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
  // One object of ours is enough to turn this off, while sliding friction needs a material on both
  // sides.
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

// Once installed, this callback replaces Bullet's own group and mask test, so that test is
// repeated here for objects without a record.
bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto* co0 = static_cast<btCollisionObject*>(p0->m_clientObject);
  auto* co1 = static_cast<btCollisionObject*>(p1->m_clientObject);
  Record* r0 = RecordOf(co0);
  Record* r1 = RecordOf(co1);
  if (!r0 || !r1)
    return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
           (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
  // The solids and triggers of one object share a record and must not touch each other.
  if (r0 == r1) return false;
  if ((Physics::CollisionMaskOf(r0->layer) & (1u << r1->layer)) == 0) return false;
  Kind k0 = KindOf(*r0), k1 = KindOf(*r1);
  if (k0 == Kind::Dynamic || k1 == Kind::Dynamic) return true;
  // Without a dynamic body, a pair matters only when a trigger is involved and one side is
  // kinematic: a kinematic door entering a static trigger counts, but against a static wall it
  // does not.
  bool trigger = !co0->hasContactResponse() || !co1->hasContactResponse();
  return trigger && (k0 == Kind::Kinematic || k1 == Kind::Kinematic);
}

namespace {

// Further than this beyond what a ball can travel in a step, a fixed shape gives it no contact
// worth keeping (touches and supports are found within a millimetre).
constexpr float kNearMargin = 2e-3f;

// A ball whose travel in this step cannot bring it near the fixed part `other`.
bool OutOfReach(const btCollisionObject* ballObject, const btCollisionObject* other, float dt) {
  const Record* rec = RecordOf(ballObject);
  const Record* owner = RecordOf(other);
  if (!rec || !owner || !rec->continuous() || ballObject != rec->rb.get()) return false;
  if (KindOf(*owner) != Kind::Static || other->getUserIndex() < 0) return false;
  const Collider* shape = ColliderOf(other, -1);
  if (!shape) return false;
  const btTransform& t = other->getWorldTransform();
  const ShapePose pose{FromBt(t.getOrigin()), FromBt(t.getRotation())};
  const float reach = rec->ball->worldRadius() +
                      static_cast<float>(rec->rb->getLinearVelocity().length()) * dt + kNearMargin;
  return shape->DistanceAtLeast(FromBt(ballObject->getWorldTransform().getOrigin()), pose) > reach;
}

}  // namespace

// Bullet's narrow phase is the most of its step, and most of it is balls against the cushions'
// hulls they pass beside: a hull's face planes rule most of those out at once.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  const auto* co0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* co1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const float dt = static_cast<float>(info.m_timeStep);
  if (OutOfReach(co0, co1, dt) || OutOfReach(co1, co0, dt)) {
    if (pair.m_algorithm) {
      btManifoldArray manifolds;
      pair.m_algorithm->getAllContactManifolds(manifolds);
      for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace world

using namespace world;

namespace {

template <class Fn>
void ForEachLiveComponent(SceneObject& obj, Fn fn) {
  // References are gathered first because a handler may add or remove components while the loop
  // runs. Each is checked again just before its call, so one destroyed or disabled by an earlier
  // handler is skipped, and one added meanwhile is not called.
  std::vector<Ref<Component>> comps;
  for (auto& c : obj.components()) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (c && c->isActiveAndEnabled()) fn(*c);
  }
}

}  // namespace

// Runs before each Bullet step, so that contacts can report the approach velocity and not what the
// solver left of it.
void PhysicsWorld::Impl::SaveVelocities() {
  for (auto& rec : records) {
    if (!rec->rb) continue;
    rec->v0 = rec->rb->getLinearVelocity();
    rec->w0 = rec->rb->getAngularVelocity();
  }
}

// Velocity of the body's material at p, from the saved values. A spin of 2 about z adds 1 m/s
// along x at a point 0.5 below the centre. A record without a body counts as still.
Vec3 PhysicsWorld::Impl::PointVelocity(const Record& rec, const Vec3& p) const {
  if (!rec.rb) return Vec3(0.0f);
  Vec3 com = FromBt(rec.rb->getWorldTransform().getOrigin());
  return FromBt(rec.v0) + Cross(FromBt(rec.w0), p - com);
}

void PhysicsWorld::Impl::CollectContacts() {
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
    const bool closing =
        !trigger && r0->dynamic() && r1->dynamic() && -Dot(rel, normal) >= kBlowClosingSpeed;
    const bool blow = closing && wasTouching.count(key) && !wasClosing.count(key);
    touching.push_back(
        {key, Ref<Collider>(a), Ref<Collider>(b), point, normal, rel, trigger, blow, closing});
  }
}

// Only the pairs that began touching in this step are told; a pair that stays in touch is not
// told again until it has parted, or until two moving bodies in it take a blow.
void PhysicsWorld::Impl::DeliverBegun() {
  std::vector<Touch> begun;
  std::unordered_set<PairKey, PairHash> now, closing;
  for (Touch& t : touching) {
    now.insert(t.key);
    if (t.closing) closing.insert(t.key);
    if (!wasTouching.count(t.key) || t.struck) begun.push_back(t);
  }
  wasTouching = std::move(now);
  wasClosing = std::move(closing);
  for (const Touch& t : begun) Deliver(t);
}

void PhysicsWorld::Impl::Deliver(const Touch& t) {
  Collider* a = t.a.get();
  Collider* b = t.b.get();
  // A handler of an earlier touch may have destroyed either collider.
  if (!a || !b) return;
  Ref<SceneObject> objA(&a->sceneObject()), objB(&b->sceneObject());
  if (t.trigger) {
    ForEachLiveComponent(*objA, [&](Component& c) {
      if (Collider* other = t.b.get()) c.OnTriggerEnter(*other);
    });
    // The handlers on A's side may have destroyed B's object, so it is looked up again.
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
      // Normal and relative velocity are flipped so that each side sees them from its own view:
      // the normal points towards the receiver, and if A came at a resting B with velocity -3
      // along y, B is told +3.
      Collision col{other,   self,      other->attachedRigidbody(),
                    t.point, -t.normal, -t.relativeVelocity};
      c.OnCollisionEnter(col);
    });
}

}  // namespace engine
