// What the world does inside each of Bullet's steps: the forces game code asked for, the spin
// limit, and the rolling model of spheres on the surfaces that hold them up.
#include <algorithm>
#include <cmath>

#include "platform/physics/ConstantForce.h"
#include "platform/physics/world/WorldImpl.h"

namespace engine {

using namespace world;

namespace {
// A sphere is held up by a surface whose contact normal is this close to straight up.
constexpr float kSupportGap = 1e-3f;
constexpr float kSupportCos = 0.7f;
// Slip speed at the contact below which a sphere counts as rolling.
constexpr float kRollingSlip = 2e-3f;
}  // namespace

void PhysicsWorld::Impl::PreTick(btDynamicsWorld* w, btScalar dt) {
  static_cast<Impl*>(w->getWorldUserInfo())->BeforeBulletStep(dt);
}

void PhysicsWorld::Impl::BeforeBulletStep(float dt) {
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

void PhysicsWorld::Impl::ClampSpin(Record& rec) {
  btVector3 w = rec.rb->getAngularVelocity();
  float max = rec.body->maxAngularVelocity();
  float len = w.length();
  if (len > max) rec.rb->setAngularVelocity(w * (max / len));
}

// The rolling model of spheres on the surfaces that hold them up. Bullet's friction takes a
// sliding ball to rolling; once it rolls, rolling resistance slows it at the combined rolling
// friction times g, keeping it rolling, and spin about the contact normal dies away.
void PhysicsWorld::Impl::Roll(float dt) {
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
      float sliding = mo ? PhysicsMaterial::Combine(mb.friction, mb.frictionCombine, mo->friction,
                                                    mo->frictionCombine)
                         : mb.friction;
      supports.push_back({ballRec, normal, mu, sliding});
      break;
    }
  }
  for (const Support& s : supports) RollOn(s, gLen * Dot(s.normal, up), dt);
}

void PhysicsWorld::Impl::RollOn(const Support& s, float gn, float dt) {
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

}  // namespace engine
