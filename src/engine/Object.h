// Scene objects: hierarchy, transform, active state, lifecycle hooks, components and routines.
#pragma once

#include <cassert>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"

namespace eng {

class Scene;
class Object;

// Base of the parts an object owns (visuals, colliders). Owned by the object, destroyed with it.
//
// The engine's own kinds (final classes) say what they are with `kind()`, so that Object::Get, the
// draw list and the colliders tell them apart without a dynamic_cast; every other component is Other.
class Component {
 public:
  enum class Kind : uint8_t { Other, Sprite, Image, Label, Button, Slider, ScrollView, CanvasGroup, CircleCollider, BoxCollider };
  virtual ~Component() = default;
  Object* owner = nullptr;  // set by Object::Add
  Kind kind() const { return kind_; }

 protected:
  Component() = default;
  explicit Component(Kind kind) : kind_(kind) {}

 private:
  Kind kind_ = Kind::Other;
};

namespace component_detail {
// Whether T is one of the engine's own kinds: a final class that names its kind.
template <class T>
constexpr bool HasKind = requires { { T::kKind } -> std::convertible_to<Component::Kind>; } && std::is_final_v<T>;
}  // namespace component_detail

// A scene object. Game classes derive from it and override the lifecycle hooks. Create objects with
// Scene::Create<T>(...) and destroy them with Scene::Destroy(obj); the scene owns them.
//
// Lifecycle: Awake() right after creation; OnEnable() whenever the object becomes active in the
// hierarchy (also at creation when it is); Start() once, before its first Update while active;
// Update()/LateUpdate() every frame while active in the hierarchy; OnDisable() when it stops being
// active in the hierarchy (deactivated directly or through a parent, or destroyed while active);
// OnDestroy() when the deferred destruction happens at the end of the frame.
//
// Layout: what the frame, the transforms and the collider queries read of every object (the
// transform, the layer, the parent, the scene and the active state) comes first, within 64 bytes;
// names and lists follow.
class Object {
 public:
  Object() = default;
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // ---- transform, relative to the parent (world units under the world root, canvas units under the
  //      canvas root). Pivots are the centre of an object's rectangle.
  Vec3 localPosition{};
  Vec3 localScale{1, 1, 1};
  float localRotation = 0;      // degrees about z, counter-clockwise

  // ---- classification
  int layer = 0;                // 0..31, for layer masks

 private:
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool started_ = false;
  bool destroyed_ = false;
  // Whether the object's class overrides Update / LateUpdate (set by Scene::Create); the frame
  // visits only those that do.
  bool hasUpdate_ = true;
  bool hasLateUpdate_ = true;

 public:
  // UI only: the point of the canvas (0..1 each way, 0,0 bottom left) that localPosition is measured
  // from, so interface pieces keep to the screen edges at any aspect. Applies to direct children of
  // the canvas root; deeper UI objects are placed relative to their parent.
  Vec2 uiAnchor{0.5f, 0.5f};

  // ---- identity
  std::string name;
  std::string tag;              // free text, e.g. "Cat"; compared by the game's queries
  std::string poolKey;          // the pool this object came from ("" when not pooled)

  uint64_t GetId() const { return id_; }       // creation order, unique within the scene
  Scene& GetScene() const { return *scene_; }
  bool IsUI() const;                           // under the canvas root
  bool IsDestroyed() const { return destroyed_; }

  // ---- lifecycle hooks
  virtual void Awake() {}
  virtual void Start() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter2D(Object& /*other*/) {}

  // ---- active state
  bool activeSelf() const { return activeSelf_; }
  // Active itself and every ancestor active (and not destroyed). Kept up to date on every change
  // of an active flag, a parent or a destruction, as the frame asks it of every object.
  bool IsActiveInHierarchy() const {
    assert(activeInHierarchy_ == ComputeActiveInHierarchy());
    return activeInHierarchy_;
  }
  // Shows or hides this object and its subtree; raises OnEnable/OnDisable on every object whose
  // active-in-hierarchy state changes, and stops the routines of those that become inactive.
  void SetActive(bool active);
  bool HasStarted() const { return started_; }

  // ---- hierarchy
  Object* GetParent() const { return parent_; }
  // Moves under `parent` (nullptr = the root of this object's space) as its last child. With
  // keepWorld the world (or canvas) position, rotation and scale stay; otherwise the local ones do.
  void SetParent(Object* parent, bool keepWorld = true);
  const std::vector<Object*>& GetChildren() const { return children_; }
  int GetChildCount() const { return static_cast<int>(children_.size()); }
  Object* GetChild(int i) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped to the valid range
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // A direct child by name, or a path of names "a/b/c"; nullptr when none.
  Object* Find(const std::string& path) const;
  bool IsChildOf(const Object* ancestor) const;  // true for itself too

  // ---- transform in world (or canvas) space
  Affine2 LocalMatrix() const;    // includes the UI anchor offset for children of the canvas root
  Affine2 WorldMatrix() const;    // local → world (or canvas); the two roots never move
  Vec3 GetPosition() const;       // world (canvas for UI) position; z is the sum of local z values
  void SetPosition(Vec3 position);
  float GetRotation() const;      // world rotation in degrees
  void SetRotation(float degrees);
  Vec2 GetLossyScale() const;     // product of the scales up the chain
  // WorldMatrix() and GetLossyScale() in one walk up the parents, with the same results.
  void GetWorldMatrixAndLossyScale(Affine2& matrix, Vec2& lossyScale) const;
  Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }

  // ---- components (owned by the object)
  template <class T, class... Args>
  T* Add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->owner = this;
    components_.push_back(std::move(c));
    OnComponentAdded(raw);
    return raw;
  }
  // The first component of type T (or derived), or nullptr.
  template <class T>
  T* Get() const {
    if constexpr (component_detail::HasKind<T>) {
      for (auto& c : components_)
        if (c->kind() == T::kKind) return static_cast<T*>(c.get());
    } else {
      for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // ---- routines
  // Starts a routine owned by this object; it runs at once up to its first wait. An object that is
  // not active in the hierarchy cannot start routines: the routine is dropped, an error is logged and
  // an empty handle comes back.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

 private:
  friend class Scene;
  void OnComponentAdded(Component* c);
  // Raises OnEnable/OnDisable on the subtree after this object's active-in-hierarchy state may have
  // changed from `wasActive`.
  void HierarchyActiveChanged(bool wasActive);
  // The walk up the parents that IsActiveInHierarchy() stands for.
  bool ComputeActiveInHierarchy() const;
  // Brings activeInHierarchy_ of this object and, where it changes, of its subtree up to date.
  void RefreshActiveInHierarchy();
  // Whether it was active in the hierarchy when the scene's current phase began.
  bool ActiveAtPhaseStart(uint64_t phase) const { return flippedIn_ == phase ? activeAtPhaseStart_ : activeInHierarchy_; }
  void CollectActiveSubtree(std::vector<Object*>& out);
  void DetachFromParent();
  Vec2 AnchorOffset() const;
  float ParentZ() const;
  // The walk of WorldMatrix(), which also takes, when asked, the product of GetLossyScale() and the
  // sum of ParentZ() on the way: the same operations in the same order as each of them alone.
  template <bool kLossyScale, bool kParentZ>
  Affine2 WorldWalk(Vec2& lossyScale, float& parentZ) const;

  uint64_t id_ = 0;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t listedAt_ = 0;  // the scene's list version when its frame lists last took this object in
  uint64_t listStamp_ = 0;  // the stamp of its live entries in the frame's lists (0: none)
  // The frame phase in which its active-in-hierarchy state first changed, and the state it had when
  // that phase began: a phase runs only the objects active when it began (see Scene::Frame).
  uint64_t flippedIn_ = 0;
  bool activeAtPhaseStart_ = false;
  bool awakeDone_ = false;
  bool wasActiveAtDestroy_ = false;
  bool freed_ = false;
};

}  // namespace eng
