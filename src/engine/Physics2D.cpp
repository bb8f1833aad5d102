// Collider queries and trigger-enter detection over the scene's active objects.
#include "engine/Physics2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>

#include "engine/Scene.h"

namespace eng {
namespace {

std::array<std::string, 32>& LayerNames() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

using ColliderShape = physics_detail::Shape;

inline void WorldMatrixAndScale(const Object& o, Affine2& m, Vec2& s) { o.GetWorldMatrixAndLossyScale(m, s); }

// A collider in world space; `m` and `s` are its object's world matrix and lossy scale.
inline ColliderShape CircleShape(Object* o, const CircleCollider& c, const Affine2& m, Vec2 s) {
  return ColliderShape{o, true, c.isTrigger, m.Apply(c.offset), c.radius * std::max(std::abs(s.x), std::abs(s.y)), {},
                       c.contactLayers};
}
inline ColliderShape BoxShape(Object* o, const BoxCollider& b, const Affine2& m, Vec2 s) {
  return ColliderShape{o, false, b.isTrigger, m.Apply(b.offset), 0,
                       {b.size.x * std::abs(s.x) * 0.5f, b.size.y * std::abs(s.y) * 0.5f}, b.contactLayers};
}

// Whether an object is on the mask and active in the hierarchy, worked out without a branch: the
// queries ask it of every active collider, and with no branch to wait on, the reads of the many
// objects overlap.
inline bool OnMaskAndActive(const Object& o, LayerMask mask) {
  const unsigned layer = static_cast<unsigned>(o.layer);
  const bool onMask = (layer < 32u) & static_cast<bool>((mask.value >> (layer & 31u)) & 1u);
  return onMask & o.IsActiveInHierarchy();
}

// Hands `fn` every enabled collider of an active object on the mask, in world space, in body order;
// stops early when `fn` returns false. The queries test shapes as they come, with no list made:
// `picked` only holds the indices of the bodies whose object passes, found first.
template <class Bodies, class Fn>
void ForEachShape(const Bodies& bodies, std::vector<uint32_t>& picked, LayerMask mask, Fn&& fn) {
  picked.resize(bodies.size());
  size_t n = 0;
  for (size_t i = 0; i < bodies.size(); ++i) {
    picked[n] = static_cast<uint32_t>(i);
    n += OnMaskAndActive(*bodies[i].obj, mask);
  }
  const Object* last = nullptr;
  Affine2 m;
  Vec2 s;
  for (size_t k = 0; k < n; ++k) {
    auto& b = bodies[picked[k]];
    Object* o = b.obj;
    if (o != last) {
      last = o;
      WorldMatrixAndScale(*o, m, s);
    }
    if (b.circle) {
      if (!b.circle->enabled) continue;
      if (!fn(CircleShape(o, *b.circle, m, s))) return;
    } else if (b.box) {
      if (!b.box->enabled) continue;
      if (!fn(BoxShape(o, *b.box, m, s))) return;
    }
  }
}

bool Contains(const ColliderShape& s, Vec2 p) {
  if (s.circle) return (p - s.center).SqrLength() <= s.radius * s.radius;
  return std::abs(p.x - s.center.x) <= s.half.x && std::abs(p.y - s.center.y) <= s.half.y;
}

bool CircleHits(const ColliderShape& s, Vec2 c, float r) {
  if (s.circle) {
    float rr = s.radius + r;
    return (c - s.center).SqrLength() <= rr * rr;
  }
  Vec2 d{std::max(std::abs(c.x - s.center.x) - s.half.x, 0.0f), std::max(std::abs(c.y - s.center.y) - s.half.y, 0.0f)};
  return d.SqrLength() <= r * r;
}

bool Overlap(const ColliderShape& a, const ColliderShape& b) {
  if (a.circle) return CircleHits(b, a.center, a.radius);
  if (b.circle) return CircleHits(a, b.center, b.radius);
  return std::abs(a.center.x - b.center.x) <= a.half.x + b.half.x &&
         std::abs(a.center.y - b.center.y) <= a.half.y + b.half.y;
}

// Entry distance of a ray (unit direction) into a shape, or a negative value when it misses.
float RayEntry(const ColliderShape& s, Vec2 o, Vec2 d) {
  if (Contains(s, o)) return 0;
  if (s.circle) {
    Vec2 m = o - s.center;
    float b = Vec2::Dot(m, d);
    float c = m.SqrLength() - s.radius * s.radius;
    float disc = b * b - c;
    if (disc < 0) return -1;
    float t = -b - std::sqrt(disc);
    return t >= 0 ? t : -1;
  }
  float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
  float oc[2] = {o.x, o.y}, dc[2] = {d.x, d.y}, cc[2] = {s.center.x, s.center.y}, hc[2] = {s.half.x, s.half.y};
  for (int i = 0; i < 2; ++i) {
    if (std::abs(dc[i]) < 1e-12f) {
      if (std::abs(oc[i] - cc[i]) > hc[i]) return -1;
      continue;
    }
    float t1 = (cc[i] - hc[i] - oc[i]) / dc[i], t2 = (cc[i] + hc[i] - oc[i]) / dc[i];
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return -1;
  }
  return tmin >= 0 ? tmin : -1;
}

// The layer NameToLayer found last: the game asks for the same few names over and over (every range
// query names its layer), so that answer is checked first. Define forgets it: it may rename that
// layer, or give the name to a lower one, which a lookup must then find.
int& LastFoundLayer() {
  static int last = -1;
  return last;
}

}  // namespace

void Layers::Define(int layer, const std::string& name) {
  if (layer >= 0 && layer < 32) LayerNames()[static_cast<size_t>(layer)] = name;
  LastFoundLayer() = -1;
}

int Layers::NameToLayer(const std::string& name) {
  if (name.empty()) return -1;
  auto& n = LayerNames();
  int& last = LastFoundLayer();
  if (last >= 0 && n[static_cast<size_t>(last)] == name) return last;
  for (int i = 0; i < 32; ++i)
    if (n[static_cast<size_t>(i)] == name) return last = i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  return layer >= 0 && layer < 32 ? LayerNames()[static_cast<size_t>(layer)] : std::string();
}

LayerMask Layers::GetMask(std::initializer_list<std::string> names) {
  LayerMask m = LayerMask::Nothing();
  for (auto& n : names) m = m | LayerMask::Bit(NameToLayer(n));
  return m;
}

std::vector<Object*> Physics2D::OverlapCircleAll(Vec2 center, float radius, LayerMask mask) const {
  std::vector<Object*> out;
  ForEachShape(ActiveBodies(), picked_, mask, [&](const ColliderShape& s) {
    if (CircleHits(s, center, radius) && (out.empty() || out.back() != s.obj)) out.push_back(s.obj);
    return true;
  });
  return out;
}

bool Physics2D::OverlapsCircle(const Object& obj, Vec2 center, float radius, LayerMask mask) const {
  if (!OnMaskAndActive(obj, mask)) return false;
  // The object's colliders lie together in the list, which is ordered by creation id.
  auto it = std::lower_bound(bodies_.begin(), bodies_.end(), obj.GetId(),
                             [](const Body& x, uint64_t id) { return x.obj->GetId() < id; });
  bool placed = false;
  Affine2 m;
  Vec2 s;
  for (; it != bodies_.end() && it->obj == &obj; ++it) {
    const bool enabled = it->circle ? it->circle->enabled : it->box && it->box->enabled;
    if (!enabled) continue;
    if (!placed) {
      WorldMatrixAndScale(obj, m, s);
      placed = true;
    }
    Object* o = it->obj;
    if (CircleHits(it->circle ? CircleShape(o, *it->circle, m, s) : BoxShape(o, *it->box, m, s), center, radius))
      return true;
  }
  return false;
}

std::vector<Object*> Physics2D::OverlapPointAll(Vec2 point, LayerMask mask) const {
  std::vector<Object*> out;
  ForEachShape(ActiveBodies(), picked_, mask, [&](const ColliderShape& s) {
    if (Contains(s, point) && (out.empty() || out.back() != s.obj)) out.push_back(s.obj);
    return true;
  });
  return out;
}

Object* Physics2D::OverlapPoint(Vec2 point, LayerMask mask) const {
  Object* found = nullptr;
  ForEachShape(ActiveBodies(), picked_, mask, [&](const ColliderShape& s) {
    if (!Contains(s, point)) return true;
    found = s.obj;
    return false;
  });
  return found;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) const {
  Vec2 d = direction.Normalized();
  if (distance <= 0 || d.SqrLength() == 0) {
    if (Object* o = OverlapPoint(origin, mask)) return {o, origin, 0};
    return {};
  }
  RaycastHit2D best;
  float bestT = std::numeric_limits<float>::infinity();
  ForEachShape(ActiveBodies(), picked_, mask, [&](const ColliderShape& s) {
    float t = RayEntry(s, origin, d);
    // Strictly nearer wins, so equal distances keep creation order.
    if (t >= 0 && t <= distance && t < bestT) {
      bestT = t;
      best = {s.obj, origin + d * t, t};
    }
    return true;
  });
  return best;
}

void Physics2D::CheckTriggers() {
  // Only pairs with a trigger in them count, and a scene has few triggers: find those first. With
  // none active nothing can overlap, and the other colliders are not even placed; nor are those on
  // none of the triggers' contact layers.
  std::vector<ColliderShape>& triggers = frameTriggers_;
  triggers.clear();
  LayerMask reach = LayerMask::Nothing();
  const std::vector<Body>& bodies = ActiveBodies();
  for (const Body& b : bodies) {
    bool isTrigger = b.circle ? b.circle->isTrigger && b.circle->enabled : b.box && b.box->isTrigger && b.box->enabled;
    if (!isTrigger) continue;
    Object* o = b.obj;
    if (!OnMaskAndActive(*o, LayerMask::Everything())) continue;
    Affine2 m;
    Vec2 sc;
    WorldMatrixAndScale(*o, m, sc);
    triggers.push_back(b.circle ? CircleShape(o, *b.circle, m, sc) : BoxShape(o, *b.box, m, sc));
    reach = reach | triggers.back().contacts;
  }
  std::vector<TriggerHit>& hits = frameHits_;
  hits.clear();
  if (!triggers.empty()) {
    // The x extents of two shapes must meet before they are tested, as a sweep along x tests them.
    auto spanLo = [](const ColliderShape& sh) { return sh.center.x - (sh.circle ? sh.radius : sh.half.x); };
    auto spanHi = [](const ColliderShape& sh) { return sh.center.x + (sh.circle ? sh.radius : sh.half.x); };
    auto consider = [&](const ColliderShape& p, const ColliderShape& q) {
      float plo = spanLo(p), qlo = spanLo(q);
      bool spansMeet = plo <= qlo ? qlo <= spanHi(p) : plo <= spanHi(q);
      if (!spansMeet || p.obj == q.obj || !p.contacts.Contains(q.obj->layer) || !q.contacts.Contains(p.obj->layer) ||
          !Overlap(p, q))
        return;
      if (p.obj->GetId() < q.obj->GetId()) hits.push_back({p.obj->GetId(), q.obj->GetId(), p.obj, q.obj});
      else hits.push_back({q.obj->GetId(), p.obj->GetId(), q.obj, p.obj});
    };
    // Trigger against trigger, each pair once.
    for (size_t i = 0; i < triggers.size(); ++i)
      for (size_t j = i + 1; j < triggers.size(); ++j) consider(triggers[i], triggers[j]);
    // Trigger against every other collider a trigger can touch, placed once per object.
    ForEachShape(bodies, picked_, reach, [&](const ColliderShape& sh) {
      if (!sh.trigger)
        for (const ColliderShape& t : triggers) consider(t, sh);
      return true;
    });
  }
  std::sort(hits.begin(), hits.end(),
            [](const TriggerHit& x, const TriggerHit& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
  hits.erase(std::unique(hits.begin(), hits.end(),
                         [](const TriggerHit& x, const TriggerHit& y) { return x.a == y.a && x.b == y.b; }),
             hits.end());
  // The pairs now touching replace those of the last check; the ones new since then enter. The
  // buffers are kept between frames.
  std::vector<std::pair<uint64_t, uint64_t>>& now = frameTouching_;
  now.clear();
  std::vector<TriggerHit>& entered = frameEntered_;
  entered.clear();
  for (auto& h : hits) {
    now.emplace_back(h.a, h.b);
    if (!std::binary_search(touching_.begin(), touching_.end(), now.back())) entered.push_back(h);
  }
  touching_.swap(now);
  // An object destroyed at once by a handler is forgotten, its pairs with it, and freed: a pair no
  // longer touching is not looked at again.
  auto stillTouching = [this](const TriggerHit& h) {
    return std::binary_search(touching_.begin(), touching_.end(), std::pair<uint64_t, uint64_t>{h.a, h.b});
  };
  for (const TriggerHit& h : entered) {
    if (!stillTouching(h)) continue;
    Object* a = h.oa;
    Object* b = h.ob;
    // An earlier handler may have hidden or destroyed one of them.
    if (!a->IsActiveInHierarchy() || !b->IsActiveInHierarchy()) continue;
    a->OnTriggerEnter2D(*b);
    if (stillTouching(h) && a->IsActiveInHierarchy() && b->IsActiveInHierarchy()) b->OnTriggerEnter2D(*a);
  }
}

const std::vector<Physics2D::Body>& Physics2D::ActiveBodies() const {
  if (activeBodiesVersion_ != scene_.hierarchyVersion_ || activeBodiesOf_ != bodiesVersion_) {
    activeBodies_.clear();
    for (const Body& b : bodies_)
      if (b.obj->IsActiveInHierarchy()) activeBodies_.push_back(b);
    activeBodiesVersion_ = scene_.hierarchyVersion_;
    activeBodiesOf_ = bodiesVersion_;
  }
  return activeBodies_;
}

void Physics2D::Register(Object* obj, Component* collider) {
  Body b{obj, collider->kind() == Component::Kind::CircleCollider ? static_cast<CircleCollider*>(collider) : nullptr,
         collider->kind() == Component::Kind::BoxCollider ? static_cast<BoxCollider*>(collider) : nullptr};
  if (!b.circle && !b.box) return;
  // After every collider of an older object or of this one, before those of newer objects; the
  // object's own lie just before that place (a new object's at the end), where a second
  // registration of the same collider would be found.
  auto pos = std::upper_bound(bodies_.begin(), bodies_.end(), obj->GetId(),
                              [](uint64_t id, const Body& x) { return id < x.obj->GetId(); });
  for (auto it = pos; it != bodies_.begin() && (it - 1)->obj->GetId() == obj->GetId();) {
    --it;
    if (it->obj == obj && it->circle == b.circle && it->box == b.box) return;
  }
  bodies_.insert(pos, b);
  ++bodiesVersion_;
}

void Physics2D::Forget(const Object* obj) {
  bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [obj](const Body& b) { return b.obj == obj; }),
                bodies_.end());
  ++bodiesVersion_;
  uint64_t id = obj->GetId();
  touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                 [id](const std::pair<uint64_t, uint64_t>& p) { return p.first == id || p.second == id; }),
                  touching_.end());
}

}  // namespace eng
