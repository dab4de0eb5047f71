// Building the bodies of an object from its components, and keeping them where the scene has
// them: game code may move, rescale or re-layer an object between steps, and the world follows.
#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/Physics.h"
#include "platform/physics/world/WorldImpl.h"

namespace engine {

using namespace world;

namespace {

// ColliderOf reads the index back: -1 stands for the record's main body and leads to rec.solids,
// while 0 and up is a slot in rec.parts. The parts must therefore keep their order for as long as
// their objects live.
void Tag(btRigidBody& o, Record& rec, int part) {
  o.setUserPointer(&rec);
  o.setUserIndex(part);
  o.setUserIndex2(kOurs);
}

}  // namespace

// Takes the record's bodies out of the world but keeps the record, so Rebuild can fill it again.
// Bullet holds plain pointers, so the objects leave the world before they are freed, and the body
// goes before the shape it uses. rec.body is written to here, so the component must still exist.
void PhysicsWorld::Impl::Teardown(Record& rec) {
  for (btRigidBody* o : rec.objects()) world.removeRigidBody(o);
  if (rec.rb && rec.body) {
    // The motion is parked in the component, where BuildBody picks it up, so a dynamic body that
    // is rebuilt in flight carries on at the same speed and spin.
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

void PhysicsWorld::Impl::Rebuild(SceneObject& obj) {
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
  // Records are held by unique_ptr, so their addresses stay put when the vector grows; byObject
  // and the bodies' user pointers rely on that.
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
  // Solid colliders of an object with a live body share that body; triggers, and every collider of
  // an object without one, get an object of their own. A body with one sphere and one trigger
  // makes one solid and one part; three colliders without a body make three parts.
  for (Collider* c : colliders) {
    if (body && !c->isTrigger())
      rec->solids.push_back(c);
    else
      rec->parts.push_back({c, nullptr});
  }
  if (body) BuildBody(*rec);
  // The parts come after the body because PartTransform takes their pose from rec.rb when there is
  // one.
  for (size_t i = 0; i < rec->parts.size(); ++i) BuildPart(*rec, static_cast<int>(i));
  Remember(*rec);
  shapesDirty = true;
}

void PhysicsWorld::Impl::BuildBody(Record& rec) {
  RigidBody& body = *rec.body;
  btCollisionShape* shape = nullptr;
  // Only a lone, centred collider can serve as the body's shape directly, and only here is
  // rec.ball set: a sphere set off centre goes into a compound instead.
  if (rec.solids.size() == 1 && rec.solids[0]->center() == Vec3(0.0f)) {
    shape = rec.solids[0]->shape_->bullet.get();
    rec.ball = dynamic_cast<SphereCollider*>(rec.solids[0]);
  } else if (rec.solids.empty()) {
    rec.ownShape = std::make_unique<btEmptyShape>();
    shape = rec.ownShape.get();
  } else {
    auto compound = std::make_unique<btCompoundShape>();
    // Children are added in the order of rec.solids, which lets ColliderOf use Bullet's child
    // index as an index into that list. The offsets are scaled here: a centre at x = 1 under a
    // scale of 2 lands at x = 2.
    for (Collider* c : rec.solids)
      compound->addChildShape(
          btTransform(btQuaternion::getIdentity(), ToBt(c->center() * rec.scale)),
          c->shape_->bullet.get());
    shape = compound.get();
    rec.ownShape = std::move(compound);
  }
  const bool kinematic = body.isKinematic();
  // Bullet takes zero mass to mean a body that forces cannot move, so a dynamic body is kept just
  // above it.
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
  // Tag and pose are set before the body is added: adding it may already pair it with its
  // neighbours, and LayerFilter needs the record for that.
  Tag(rb, rec, -1);
  rb.setWorldTransform(ToBt(rec.position, rec.rotation));
  rb.setInterpolationWorldTransform(rb.getWorldTransform());
  if (kinematic)
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (rec.solids.empty())
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (!body.useGravity()) rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Bullet scales velocity by (1 - damping) to the power of the step time, so this damping makes
  // it decay as exp(-drag * t). A drag of 0.5 gives a damping of about 0.39 and leaves about 61%
  // of the speed after one second.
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

void PhysicsWorld::Impl::BuildPart(Record& rec, int index) {
  Part& part = rec.parts[index];
  btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, part.collider->shape_->bullet.get());
  part.object = std::make_unique<btRigidBody>(ci);
  btRigidBody& o = *part.object;
  Tag(o, rec, index);
  if (part.collider->isTrigger())
    o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  o.setWorldTransform(PartTransform(rec, *part.collider));
  world.addRigidBody(&o);
}

// Frees the record, so the caller's pointer is dead afterwards. Its bodies must already be out of
// the world, as Rebuild ensures by calling Teardown first; the map entry goes first because its
// key is read from the record.
void PhysicsWorld::Impl::Erase(Record* rec) {
  byObject.erase(rec->obj);
  records.erase(
      std::remove_if(records.begin(), records.end(), [&](const auto& r) { return r.get() == rec; }),
      records.end());
  shapesDirty = true;
}

// Re-adds the objects of a record so that Bullet filters its pairs again (new layer or matrix).
void PhysicsWorld::Impl::ReAdd(Record& rec) {
  for (btRigidBody* o : rec.objects()) {
    // The activation state is carried across the re-add, so a change of layer does not alter
    // whether a moving body sleeps.
    int state = o->getActivationState();
    world.removeRigidBody(o);
    world.addRigidBody(o);
    if (!o->isStaticObject()) o->forceActivationState(state);
  }
  if (rec.rb && rec.body && !rec.body->useGravity()) rec.rb->setGravity(btVector3(0, 0, 0));
}

// The body's own pose wins where there is one, since within a step it runs ahead of the scene;
// otherwise the pose last read from the scene holds.
ShapePose PhysicsWorld::Impl::PoseOf(const Record& rec, const Collider& c) const {
  if (rec.rb) {
    const btTransform& t = rec.rb->getWorldTransform();
    return c.PoseFrom(FromBt(t.getOrigin()), FromBt(t.getRotation()));
  }
  return c.PoseFrom(rec.position, rec.rotation);
}

btTransform PhysicsWorld::Impl::PartTransform(const Record& rec, const Collider& c) const {
  ShapePose p = PoseOf(rec, c);
  return ToBt(p.position, p.rotation);
}

void PhysicsWorld::Impl::MoveParts(Record& rec) {
  for (Part& p : rec.parts) {
    p.object->setWorldTransform(PartTransform(rec, *p.collider));
    world.updateSingleAabb(p.object.get());
  }
}

// Game code moved the object: put its bodies where the transform says.
void PhysicsWorld::Impl::Teleport(Record& rec) {
  if (rec.rb) {
    btTransform t = ToBt(rec.position, rec.rotation);
    rec.rb->setWorldTransform(t);
    // A dynamic body jumps without a trace of motion between the two places. A kinematic one keeps
    // its old interpolation transform, because Bullet works out its velocity from the gap: 0.01
    // moved in a step of 0.01 gives a speed of 1.
    if (rec.dynamic()) {
      rec.rb->setInterpolationWorldTransform(t);
      if (!rec.body->asleep_) rec.rb->activate(true);
    }
    world.updateSingleAabb(rec.rb.get());
  }
  MoveParts(rec);
}

void PhysicsWorld::Impl::SyncFromScene() {
  if (matrixVersion != Physics::layerMatrixVersion()) {
    matrixVersion = Physics::layerMatrixVersion();
    for (auto& rec : records) ReAdd(*rec);
  }
  for (size_t i = 0; i < records.size(); ++i) {
    Record& rec = *records[i];
    if (rec.obj->layer != rec.layer) {
      rec.layer = rec.obj->layer;
      ReAdd(rec);
    }
    if (!Moved(rec)) continue;
    Transform& t = rec.obj->transform();
    // Shapes are built for one scale, so a new one needs a full rebuild. That may erase the
    // record, and otherwise has already called Remember, so rec is not touched again.
    if (t.lossyScale() != rec.scale) {
      Rebuild(*rec.obj);
      continue;
    }
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (p != rec.position || q != rec.rotation) {
      rec.position = p;
      rec.rotation = q;
      Teleport(rec);
      if (KindOf(rec) == Kind::Static) ++fixedVersion;
    }
    Remember(rec);
  }
  // Done after the loop, since a rebuild there can change the colliders. The version is raised
  // because Placed caches by index, and an index may now mean another shape.
  if (shapesDirty) {
    shapes.clear();
    for (auto& rec : records) {
      for (Collider* c : rec->solids)
        shapes.push_back({c, rec.get(), dynamic_cast<const SphereCollider*>(c)});
      for (Part& p : rec->parts)
        shapes.push_back({p.collider, rec.get(), dynamic_cast<const SphereCollider*>(p.collider)});
    }
    shapesDirty = false;
    ++fixedVersion;
  }
}

// Compares local values from the object up to its root, so a moved grandparent is noticed without
// working out a world pose. An empty chain counts as moved.
bool PhysicsWorld::Impl::Moved(const Record& rec) {
  size_t i = 0;
  for (const Transform* t = &rec.obj->transform(); t; t = t->parent(), ++i) {
    if (i >= rec.chain.size()) return true;
    const Record::Link& l = rec.chain[i];
    if (l.node != t || l.parent != t->parent() || l.position != t->localPosition() ||
        l.rotation != t->localRotation() || l.scale != t->localScale())
      return true;
  }
  return i != rec.chain.size();
}

void PhysicsWorld::Impl::Remember(Record& rec) {
  rec.chain.clear();
  for (const Transform* t = &rec.obj->transform(); t; t = t->parent())
    rec.chain.push_back({t, t->parent(), t->localPosition(), t->localScale(), t->localRotation()});
}

// A ball the game has brought to a dead stop on the cloth (its stopping rules zero the velocity
// and spin of a slow ball) sleeps at once instead of after Bullet's two seconds of stillness: a
// table at rest costs almost nothing to step. Anything that moves it or strikes it wakes it.
void PhysicsWorld::Impl::SleepAtRest() {
  for (auto& rec : records) {
    if (!rec->continuous() || !rec->rb->isActive() || !SupportOf(*rec)) continue;
    btRigidBody& rb = *rec->rb;
    // The test is for exact zero: a ball still creeping, however slowly, stays awake.
    if (rb.getLinearVelocity().isZero() && rb.getAngularVelocity().isZero())
      rb.setActivationState(ISLAND_SLEEPING);
  }
}

void PhysicsWorld::Impl::SyncToScene() {
  for (auto& recPtr : records) {
    Record& rec = *recPtr;
    if (!rec.dynamic()) continue;
    if (rec.rb->isActive()) {
      const btTransform& tr = rec.rb->getWorldTransform();
      Transform& t = rec.obj->transform();
      t.SetPosition(FromBt(tr.getOrigin()));
      t.SetRotation(FromBt(tr.getRotation()));
      // Read back from the transform, not from Bullet: the trip through the parents may round, and
      // SyncFromScene compares exactly. With Remember below, this keeps the world's own move from
      // being taken for one by the game.
      rec.position = t.position();
      rec.rotation = t.rotation();
      if (!rec.parts.empty()) MoveParts(rec);
      Remember(rec);
    }
    rec.body->force_ = Vec3(0.0f);
    rec.body->torque_ = Vec3(0.0f);
  }
}

}  // namespace engine
