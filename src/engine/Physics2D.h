// 2D collider queries: circle and box colliders, overlap and ray queries, layer masks, trigger-enter.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {

class Scene;

// A set of layers (bit i = layer i).
struct LayerMask {
  uint32_t value = 0xFFFFFFFFu;
  static constexpr LayerMask Bit(int layer) {
    return {layer >= 0 && layer < 32 ? (1u << layer) : 0u};
  }
  static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
  static constexpr LayerMask Nothing() { return {0u}; }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u); }
  constexpr LayerMask operator|(LayerMask o) const { return {value | o.value}; }
  constexpr bool operator==(const LayerMask&) const = default;
};

// Names of layers. "Default" is 0, "UI" is 5; the game defines its own at start-up.
class Layers {
 public:
  static void Define(int layer, const std::string& name);
  // The layer of `name`, or −1 when no layer has that name.
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);
  // A mask of the named layers (unknown names add nothing).
  static LayerMask GetMask(std::initializer_list<std::string> names);
};

// A circle of `radius` world units (scaled by the larger of the object's world scales) at the
// object's position + offset.
//
// `contactLayers` are the layers of the objects it can touch for the trigger check: a pair counts
// only when each object is on the other's contact layers (everything by default). The queries do
// not look at it.
class CircleCollider final : public Component {
 public:
  static constexpr Kind kKind = Kind::CircleCollider;
  CircleCollider() : Component(kKind) {}
  float radius = 0.5f;
  Vec2 offset{};
  bool isTrigger = false;
  bool enabled = true;
  LayerMask contactLayers = LayerMask::Everything();
};

// An axis-aligned box of `size` (scaled by the object's world scale; rotation is ignored).
// Its `contactLayers` as a circle's.
class BoxCollider final : public Component {
 public:
  static constexpr Kind kKind = Kind::BoxCollider;
  BoxCollider() : Component(kKind) {}
  Vec2 size{1, 1};
  Vec2 offset{};
  bool isTrigger = false;
  bool enabled = true;
  LayerMask contactLayers = LayerMask::Everything();
};

namespace physics_detail {
// One collider placed in world space, as the queries and the trigger check test it.
struct Shape {
  Object* obj;
  bool circle;
  bool trigger;
  Vec2 center;
  float radius;  // circle
  Vec2 half;     // box half extents
  LayerMask contacts;  // the collider's contact layers
};
}  // namespace physics_detail

struct RaycastHit2D {
  Object* object = nullptr;
  Vec2 point{};
  float distance = 0;
  explicit operator bool() const { return object != nullptr; }
};

// Queries over every enabled collider of the scene's objects that are active in the hierarchy and not
// destroyed. Results are ordered by object creation id (oldest first); an object with several
// colliders appears once.
class Physics2D {
 public:
  explicit Physics2D(Scene& scene) : scene_(scene) {}

  std::vector<Object*> OverlapCircleAll(Vec2 center, float radius, LayerMask mask = LayerMask::Everything()) const;
  // Whether OverlapCircleAll(center, radius, mask) would list `obj`: the same test of its colliders,
  // for a caller that knows the few objects it looks for (a cat among the enemies in play).
  bool OverlapsCircle(const Object& obj, Vec2 center, float radius, LayerMask mask = LayerMask::Everything()) const;
  // The first object (by creation id) whose collider contains `point`, or nullptr.
  Object* OverlapPoint(Vec2 point, LayerMask mask = LayerMask::Everything()) const;
  std::vector<Object*> OverlapPointAll(Vec2 point, LayerMask mask = LayerMask::Everything()) const;
  // The nearest collider along the ray within `distance`. Distance 0 is the zero-length ray used for
  // picking: the first collider (by creation id) containing `origin`. A ray starting inside a collider
  // hits it at distance 0.
  RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask = LayerMask::Everything()) const;

  // Raises OnTriggerEnter2D on both objects of every pair of overlapping colliders (at least one a
  // trigger, each object on the other's contact layers) that did not overlap at the previous check;
  // the older object is called first. Pairs are handled in order of (older id, newer id). The scene
  // calls this once per frame.
  void CheckTriggers();
  // Forgets an object's colliders and pairs (when it is destroyed).
  void Forget(const Object* obj);
  // Called when a collider is added to an object; queries look only at registered colliders.
  void Register(Object* obj, Component* collider);

 private:
  Scene& scene_;
  std::vector<std::pair<uint64_t, uint64_t>> touching_;  // sorted (older id, newer id)
  struct Body {
    Object* obj;
    CircleCollider* circle;  // one of the two is set
    BoxCollider* box;
  };
  std::vector<Body> bodies_;  // colliders by their object's creation id, then in order added
  // The bodies whose object was active in the hierarchy when the scene's tree last changed, in the
  // same order. An object only becomes active through a change of the tree, so every body that can
  // be active is in it; the queries still check each one, as it may have been hidden since.
  const std::vector<Body>& ActiveBodies() const;
  uint64_t bodiesVersion_ = 0;  // bumped when a collider is registered or forgotten
  mutable std::vector<Body> activeBodies_;
  mutable uint64_t activeBodiesVersion_ = 0;
  mutable uint64_t activeBodiesOf_ = ~uint64_t{0};
  mutable std::vector<uint32_t> picked_;  // a query's working list, kept so it allocates nothing
  // Working lists of the trigger check, kept so a frame allocates nothing.
  struct TriggerHit {
    uint64_t a, b;  // older id, newer id
    Object* oa;
    Object* ob;
  };
  std::vector<physics_detail::Shape> frameTriggers_;
  std::vector<TriggerHit> frameHits_;
  std::vector<TriggerHit> frameEntered_;
  std::vector<std::pair<uint64_t, uint64_t>> frameTouching_;
};

}  // namespace eng
