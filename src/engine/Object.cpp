// Scene objects: active state and its hooks, hierarchy, transforms and routines.
#include "engine/Object.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace eng {

Object::~Object() = default;

bool Object::IsUI() const {
  const Object* o = this;
  while (o->parent_) o = o->parent_;
  return scene_ && o == scene_->CanvasRoot();
}

bool Object::ComputeActiveInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_ || o->destroyed_) return false;
  return true;
}

void Object::RefreshActiveInHierarchy() {
  bool now = activeSelf_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy_);
  // Unchanged here means unchanged below: each child's state follows from its own and this one.
  if (now == activeInHierarchy_) return;
  if (scene_ && flippedIn_ != scene_->phase_) {
    flippedIn_ = scene_->phase_;
    activeAtPhaseStart_ = activeInHierarchy_;
  }
  activeInHierarchy_ = now;
  for (Object* c : children_) c->RefreshActiveInHierarchy();
}

void Object::CollectActiveSubtree(std::vector<Object*>& out) {
  out.push_back(this);
  for (Object* c : children_)
    if (c->activeSelf_ && !c->destroyed_) c->CollectActiveSubtree(out);
}

void Object::HierarchyActiveChanged(bool wasActive) {
  bool nowActive = IsActiveInHierarchy();
  if (wasActive == nowActive) return;
  auto notify = [&](Object* o) {
    if (nowActive) {
      if (o->IsActiveInHierarchy()) o->OnEnable();
    } else {
      if (o->IsActiveInHierarchy()) return;  // re-activated by an earlier hook
      o->OnDisable();
      if (scene_) {
        scene_->routines().StopAll(o);
        scene_->OnObjectDeactivated(o);
      }
    }
  };
  // A pooled bullet or text has no children: no list to make.
  if (children_.empty()) {
    notify(this);
    return;
  }
  // This object and every descendant that is active itself change with it. Collect first: the hooks
  // may change the hierarchy. The list is one the scene lends (a hook may show or hide another
  // subtree, which borrows another), so that showing a cat with its pieces allocates nothing.
  std::vector<Object*> own;
  std::vector<Object*>& changed = scene_ ? scene_->BorrowList() : own;
  CollectActiveSubtree(changed);
  for (Object* o : changed) notify(o);
  if (scene_) scene_->ReturnList(changed);
}

void Object::SetActive(bool active) {
  if (active == activeSelf_) return;
  bool was = IsActiveInHierarchy();
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  if (scene_) scene_->ActivationChanged(this, was);
  if (destroyed_) return;
  HierarchyActiveChanged(was);
}

Object* Object::GetChild(int i) const {
  if (i < 0 || i >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<size_t>(i)];
}

int Object::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& v = parent_->children_;
  return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Object::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& v = parent_->children_;
  v.erase(std::find(v.begin(), v.end(), this));
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, this);
  if (scene_) scene_->HierarchyChanged();
}

void Object::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Object::SetAsFirstSibling() { SetSiblingIndex(0); }

Object* Object::Find(const std::string& path) const {
  const Object* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Object* next = nullptr;
    for (Object* c : cur->children_)
      if (!c->destroyed_ && c->name == part) { next = c; break; }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Object*>(cur == this ? nullptr : cur);
}

bool Object::IsChildOf(const Object* ancestor) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void Object::DetachFromParent() {
  if (!parent_) return;
  auto& v = parent_->children_;
  // An object is its parent's child once: the first match is the only one.
  auto it = std::find(v.begin(), v.end(), this);
  if (it != v.end()) v.erase(it);
  parent_ = nullptr;
  if (scene_) scene_->HierarchyChanged();
}

Vec2 Object::AnchorOffset() const {
  if (!scene_ || !parent_ || parent_ != scene_->CanvasRoot()) return {};
  Vec2 cs = scene_->CanvasSize();
  return {(uiAnchor.x - 0.5f) * cs.x, (uiAnchor.y - 0.5f) * cs.y};
}

float Object::ParentZ() const {
  float z = 0;
  for (const Object* o = parent_; o; o = o->parent_) z += o->localPosition.z;
  return z;
}

namespace {
// {x, y, z}, with x and y put together in a register: built field by field, the compiler stores the
// two and loads them back as one, which the processor cannot forward (a stall on every position read).
inline Vec3 InRegisters(float x, float y, float z) {
  typedef float Pair __attribute__((vector_size(8)));
  const Pair xy = {x, y};
  Vec3 v;
  std::memcpy(&v, &xy, sizeof xy);
  v.z = z;
  return v;
}

// LocalMatrix() written out where the world matrix walks the parents, which every position read
// does; `canvasRoot` is the scene's, read once per walk.
inline Affine2 LocalOf(const Object& o, const Object* parent, const Object* canvasRoot, Vec2 anchor,
                       Vec2 canvasSize) {
  // The offset is added even when it is zero, exactly as LocalMatrix() does.
  Vec2 offset = parent == canvasRoot ? Vec2{(anchor.x - 0.5f) * canvasSize.x, (anchor.y - 0.5f) * canvasSize.y} : Vec2{};
  Vec2 t = o.localPosition.xy() + offset;
  if (o.localRotation == 0) {
    // The common case: no trigonometry.
    Affine2 m;
    m.a = o.localScale.x; m.d = o.localScale.y; m.tx = t.x; m.ty = t.y;
    return m;
  }
  return Affine2::TRS(t, o.localRotation, o.localScale.xy());
}
}  // namespace

Affine2 Object::LocalMatrix() const {
  Vec2 t = localPosition.xy() + AnchorOffset();
  if (localRotation == 0) {
    // The common case: no trigonometry.
    Affine2 m;
    m.a = localScale.x; m.d = localScale.y; m.tx = t.x; m.ty = t.y;
    return m;
  }
  return Affine2::TRS(t, localRotation, localScale.xy());
}

template <bool kLossyScale, bool kParentZ>
Affine2 Object::WorldWalk(Vec2& lossyScale, float& parentZ) const {
  // The scale is multiplied from this object up to its root, the z added from the parent up; the
  // matrix leaves the root out (the two roots are the origins of their spaces).
  Vec2 s{1, 1};
  float z = 0;
  if constexpr (kLossyScale) {
    s.x *= localScale.x;
    s.y *= localScale.y;
  }
  Affine2 m;
  const Object* canvasRoot = scene_ ? scene_->CanvasRoot() : nullptr;
  // Only a direct child of the canvas root has an anchor offset; the canvas size is asked for then.
  auto local = [canvasRoot, this](const Object& o) {
    return o.parent_ == canvasRoot ? LocalOf(o, o.parent_, canvasRoot, o.uiAnchor, scene_->CanvasSize())
                                   : LocalOf(o, o.parent_, canvasRoot, {}, {});
  };
  if (parent_) m = scene_ ? local(*this) : LocalMatrix();
  for (const Object* o = parent_; o; o = o->parent_) {
    if (scene_ && o->parent_) m = local(*o) * m;
    if constexpr (kLossyScale) {
      s.x *= o->localScale.x;
      s.y *= o->localScale.y;
    }
    if constexpr (kParentZ) z += o->localPosition.z;
  }
  if constexpr (kLossyScale) lossyScale = s;
  if constexpr (kParentZ) parentZ = z;
  return m;
}

Affine2 Object::WorldMatrix() const {
  Vec2 s;
  float z;
  return WorldWalk<false, false>(s, z);
}

void Object::GetWorldMatrixAndLossyScale(Affine2& matrix, Vec2& lossyScale) const {
  float z;
  matrix = WorldWalk<true, false>(lossyScale, z);
}

Vec3 Object::GetPosition() const {
  Vec2 s;
  float parentZ = 0;
  const Vec2 p = WorldWalk<false, true>(s, parentZ).Apply({0, 0});
  return InRegisters(p.x, p.y, parentZ + localPosition.z);
}

namespace {
// Under a root (or as one) the parent matrix is the identity: its inverse is worked out once, at
// start-up (not as a function's static, whose guard every position write would check).
const Affine2 kIdentityInverse = Affine2{}.Inverse();
}  // namespace

void Object::SetPosition(Vec3 position) {
  const bool underRoot = !parent_ || !parent_->parent_;
  Affine2 inverse = underRoot ? kIdentityInverse : parent_->WorldMatrix().Inverse();
  Vec2 local = inverse.Apply(position.xy()) - AnchorOffset();
  localPosition = {local.x, local.y, position.z - ParentZ()};
}

float Object::GetRotation() const {
  float r = 0;
  for (const Object* o = this; o; o = o->parent_) r += o->localRotation;
  return r;
}

void Object::SetRotation(float degrees) { localRotation = degrees - (parent_ ? parent_->GetRotation() : 0.0f); }

Vec2 Object::GetLossyScale() const {
  Vec2 s{1, 1};
  for (const Object* o = this; o; o = o->parent_) { s.x *= o->localScale.x; s.y *= o->localScale.y; }
  return s;
}

void Object::SetParent(Object* parent, bool keepWorld) {
  if (!scene_) return;
  if (!parent) parent = IsUI() ? scene_->CanvasRoot() : scene_->WorldRoot();
  if (parent == this || parent->IsChildOf(this)) {
    Log::Error("SetParent refused: '" + name + "' cannot become a child of its own subtree");
    return;
  }
  if (!parent_) return;  // a root stays a root
  bool was = IsActiveInHierarchy();
  // The world transform is read before the move only when it is to be kept.
  Affine2 world;
  float worldZ = 0, worldRot = 0;
  if (keepWorld) {
    world = WorldMatrix();
    worldZ = ParentZ() + localPosition.z;
    worldRot = GetRotation();
  }
  {
    // As DetachFromParent, without telling the scene twice.
    auto& v = parent_->children_;
    auto it = std::find(v.begin(), v.end(), this);
    if (it != v.end()) v.erase(it);
  }
  parent_ = parent;
  parent->children_.push_back(this);
  RefreshActiveInHierarchy();
  // A hidden object (a pooled one going back to its holder or out to its place) changes none of the
  // frame's lists until it is shown again.
  if (!was && !IsActiveInHierarchy()) scene_->MovedWhileInactive(this);
  else scene_->HierarchyChanged();
  if (keepWorld) {
    Affine2 local = parent->WorldMatrix().Inverse() * world;
    Vec2 t = Vec2{local.tx, local.ty} - AnchorOffset();
    float sx = std::sqrt(local.a * local.a + local.b * local.b);
    float sy = sx > 1e-12f ? local.Determinant() / sx : std::sqrt(local.c * local.c + local.d * local.d);
    localPosition = {t.x, t.y, worldZ - ParentZ()};
    localRotation = worldRot - parent->GetRotation();
    localScale = {sx, sy, localScale.z};
  }
  if (!destroyed_) HierarchyActiveChanged(was);
}

void Object::OnComponentAdded(Component* c) {
  const bool collider = c->kind() == Component::Kind::CircleCollider || c->kind() == Component::Kind::BoxCollider;
  if (scene_ && collider) scene_->physics().Register(this, c);
}

RoutineHandle Object::StartRoutine(Routine routine) {
  if (!scene_ || !IsActiveInHierarchy()) {
    Log::Error("Routine not started: '" + name + "' is not active");
    return {};
  }
  return scene_->routines().Start(this, std::move(routine));
}

void Object::StopRoutine(RoutineHandle& handle) {
  handle.Stop();
  handle = {};
}

void Object::StopAllRoutines() {
  if (scene_) scene_->routines().StopAll(this);
}

}  // namespace eng
