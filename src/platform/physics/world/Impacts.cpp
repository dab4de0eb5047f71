// Impacts of continuous spheres: the world steps to the moment a fast ball meets something, and
// balls that strike one another take the blow together with the balls standing close to them.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/physics/Physics.h"
#include "platform/physics/SurfaceImpact.h"
#include "platform/physics/world/WorldImpl.h"

namespace engine {

namespace world {

float NewtonSweep(const Collider& shape, const ShapePose& pose, const Vec3& c, float reach,
                  const Vec3& motion) {
  float t = shape.SweepAtLeast(c, motion, reach, pose);
  if (t < 0.0f) return -1.0f;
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

}  // namespace world

using namespace world;

namespace {

// Impacts of continuous spheres are stepped to this overlap, so that Bullet's narrow phase sees
// the contact with the geometry of the moment of impact. It is more than a sliding ball falls
// short of its straight-line path in one step (half of 0.2 g times the step squared).
constexpr float kImpactOverlap = 1.2e-4f;
// Balls closer than this share of the smaller radius take a blow together, as if touching. A
// rack's balls stand a tenth of a radius apart in a row and a twelfth from row to row; so they take
// the break as one, the way a real frozen rack does, instead of passing it on from one pair to the
// next along the rack's edges, where only the two back corners would leave.
constexpr float kClusterGap = 0.125f;

bool Scanned(const Record& rec) { return rec.continuous() && rec.rb->isActive(); }

// Fraction of `motion` at which the sphere (c, r) sinks kImpactOverlap into the shape; negative
// when it does not within the motion, or is in deeper already. A sphere that touches the shape
// but has not sunk that far yet is still at the start of its impact (a step may end just there):
// its impact is found now, not left to Bullet.
float ImpactTime(const Collider& shape, const SphereCollider* sphere, const ShapePose& pose,
                 const Vec3& c, float r, const Vec3& motion, float horizon) {
  if (sphere) {
    float reach = r + sphere->worldRadius() - kImpactOverlap;
    if (Length(c - pose.position) <= reach) return -1.0f;
    if (-Dot(motion / horizon, Normalize(c - pose.position)) < kMinClosingSpeed) return -1.0f;
    return SweepPointSphere(c, motion, pose.position, reach);
  }
  // Most shapes a ball passes are further off than it travels: their face planes tell at once.
  if (shape.DistanceAtLeast(c, pose) - r > Length(motion)) return -1.0f;
  SurfacePoint sp = shape.ClosestPointAt(c, pose);
  if (sp.distance - (r - kImpactOverlap) <= 0.0f) return -1.0f;
  if (-Dot(motion / horizon, sp.normal) < kMinClosingSpeed) return -1.0f;
  return NewtonSweep(shape, pose, c, r - kImpactOverlap, motion);
}

bool Meet(const Record& a, const Record& b) {
  return (Physics::CollisionMaskOf(a.layer) & (1u << b.layer)) != 0 &&
         (Physics::CollisionMaskOf(b.layer) & (1u << a.layer)) != 0;
}

}  // namespace

// The time within `horizon` at which the first continuous sphere meets something it is not
// touching yet; `horizon` when none does. The impacts due within `together` of that time are
// left in `due`, to be taken at that moment.
float PhysicsWorld::Impl::EarliestImpact(float horizon, float together) {
  placed.resize(shapes.size());
  ++searchCount;
  due.clear();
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
      float t = ImpactTime(*s.collider, s.sphere, pose, c, r, motion, best);
      if (t < 0.0f) continue;
      const float at = t * best;
      best = std::min(best, at);
      due.push_back({&rec, i, at});
    }
  }
  due.erase(std::remove_if(due.begin(), due.end(),
                           [&](const Due& d) { return d.time > best + together; }),
            due.end());
  return best;
}

// Shape i's pose and bounds, worked out once per search and only for shapes a search reaches; a
// fixed shape's only again once something may have moved it.
auto PhysicsWorld::Impl::Placed(size_t i) -> const PlacedShape& {
  PlacedShape& p = placed[i];
  const bool fixed = KindOf(*shapes[i].rec) == Kind::Static;
  if (fixed ? p.version != fixedVersion : p.search != searchCount) {
    p.pose = PoseOf(*shapes[i].rec, *shapes[i].collider);
    p.bounds = shapes[i].collider->BoundsAt(p.pose);
    p.search = searchCount;
    p.version = fixedVersion;
  }
  return p;
}

// The impacts found due now: balls that strike balls take the blow in their clusters, then balls
// that strike fixed surfaces take theirs.
void PhysicsWorld::Impl::StrikeDue() {
  bool balls = false;
  for (const Due& d : due) balls = balls || Scanned(*shapes[d.shape].rec);
  if (balls) StrikeBalls();
  for (const Due& d : due) {
    const Shape& s = shapes[d.shape];
    if (!Scanned(*s.rec) && KindOf(*s.rec) != Kind::Dynamic) StrikeSurface(*d.ball, s);
  }
  due.clear();
}

// Stepped to an impact: every pair of balls that strikes now, together with the balls standing
// within kClusterGap of them (and of those, and so on), takes the blow as one BallImpact. Bullet
// then finds the struck pairs already parting and only separates their overlap.
void PhysicsWorld::Impl::StrikeBalls() {
  const std::vector<NearPair> near = NearBallPairs();
  for (const std::vector<const NearPair*>& cluster : StruckClusters(near)) Strike(cluster);
}

auto PhysicsWorld::Impl::NearBallPairs() -> std::vector<NearPair> {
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
auto PhysicsWorld::Impl::StruckClusters(const std::vector<NearPair>& near)
    -> std::vector<std::vector<const NearPair*>> {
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
void PhysicsWorld::Impl::Strike(const std::vector<const NearPair*>& cluster) {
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
    const PhysicsMaterial& ma = p->a->ball->material();
    const PhysicsMaterial& mb = p->b->ball->material();
    impact.contacts.push_back({a, b, CombinedRestitution(p->a->rb.get(), p->b->rb.get()),
                               CombinedFriction(p->a->rb.get(), p->b->rb.get()),
                               PhysicsMaterial::Combine(ma.slowFriction, ma.frictionCombine,
                                                        mb.slowFriction, mb.frictionCombine),
                               PhysicsMaterial::Combine(ma.slowFade, ma.frictionCombine,
                                                        mb.slowFade, mb.frictionCombine)});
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
    const BallImpact::Ball& atA = before[static_cast<size_t>(c.a)];
    const BallImpact::Ball& atB = before[static_cast<size_t>(c.b)];
    const Vec3 normal = Normalize(atA.position - atB.position);
    const Vec3 point =
        0.5f * ((atA.position - normal * atA.radius) + (atB.position + normal * atB.radius));
    const Vec3 rel = (atA.velocity + Cross(atA.spin, point - atA.position)) -
                     (atB.velocity + Cross(atB.spin, point - atB.position));
    Touched(cluster[k]->a->ball, cluster[k]->b->ball, normal, point, rel, true);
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
// one the normal points to, as Bullet's does in CollectContacts. A blow between two balls is
// told even when they were already resting in touch: a ball at rest against another, then
// struck into it, strikes it.
void PhysicsWorld::Impl::Touched(Collider* a, Collider* b, const Vec3& normal, const Vec3& point,
                                 const Vec3& relativeVelocity, bool blow) {
  PairKey key = KeyOf(a, b);
  if (auto found = touchingIndex.find(key); found != touchingIndex.end()) {
    touching[found->second].struck = touching[found->second].struck || blow;
    return;
  }
  touchingIndex[key] = touching.size();
  touching.push_back(
      {key, Ref<Collider>(a), Ref<Collider>(b), point, normal, relativeVelocity, false, blow});
}

// A ball that strikes a fixed surface now (a cushion, a jaw, a rail) takes it by the world's own
// model, with the surface it stands on taking its share. Bullet then finds the ball already
// leaving and only separates the overlap.
void PhysicsWorld::Impl::StrikeSurface(Record& rec, const Shape& shape) {
  btRigidBody& rb = *rec.rb;
  const Vec3 c = FromBt(rb.getWorldTransform().getOrigin());
  const float r = rec.ball->worldRadius();
  const ShapePose pose = PoseOf(*shape.rec, *shape.collider);
  const SurfacePoint sp = shape.collider->ClosestPointAt(c, pose);
  const Vec3 v = FromBt(rb.getLinearVelocity());
  if (sp.distance - r >= kEnterGap || -Dot(v, sp.normal) < kMinClosingSpeed) return;
  const Support* support = SupportOf(rec);
  if (support && support->rec == shape.rec && Dot(support->normal, sp.normal) > 0.99f) return;

  const PhysicsMaterial& mb = rec.ball->material();
  const PhysicsMaterial& ms = shape.collider->material();
  SurfaceImpact::Contact hit{
      sp.normal,
      PhysicsMaterial::Combine(mb.restitution, mb.bounceCombine, ms.restitution, ms.bounceCombine),
      PhysicsMaterial::Combine(mb.friction, mb.frictionCombine, ms.friction, ms.frictionCombine)};
  SurfaceImpact::Contact held;
  if (support) held = {support->normal, 0.0f, support->friction};
  const Vec3 w = FromBt(rb.getAngularVelocity());
  const SurfaceImpact::Ball before{c, v, w, r, rb.getInvMass(), rb.getInvInertiaDiagLocal().x()};
  const SurfaceImpact::Ball after = SurfaceImpact::Resolve(before, hit, support ? &held : nullptr);
  rb.setLinearVelocity(ToBt(after.velocity));
  rb.setAngularVelocity(ToBt(after.spin));
  ClampSpin(rec);
  const Vec3 point = c - sp.normal * r;
  Touched(rec.ball, shape.collider, sp.normal, point, v + Cross(w, point - c), false);
}

auto PhysicsWorld::Impl::SupportOf(const Record& rec) const -> const Support* {
  for (const Support& s : supports)
    if (s.rec == &rec) return &s;
  return nullptr;
}

}  // namespace engine
