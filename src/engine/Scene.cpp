// The scene: object ownership, the frame in its fixed order, deferred destruction and app events.
#include "engine/Scene.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/Visuals.h"

namespace eng {

Scene::Scene(Context* context, std::string sceneName)
    : name(std::move(sceneName)),
      ownContext_(context ? nullptr : std::make_unique<Context>()),
      ctx_(context ? context : ownContext_.get()),
      routines_(ctx_->clock),
      tweens_(ctx_->clock),
      pools_(*this),
      physics_(*this) {
  auto makeRoot = [&](const char* rootName) {
    auto obj = std::make_unique<Object>();
    Object* raw = obj.get();
    raw->scene_ = this;
    raw->id_ = nextId_++;
    raw->name = rootName;
    raw->awakeDone_ = true;
    raw->started_ = true;
    objects_.push_back(std::move(obj));
    return raw;
  };
  worldRoot_ = makeRoot("World");
  canvasRoot_ = makeRoot("Canvas");
  canvasRoot_->layer = 5;
  SetScreenSize(camera_.screenWidth, camera_.screenHeight);
}

Scene::~Scene() { Shutdown(); }

void Scene::Adopt(std::unique_ptr<Object> obj, std::string objName, Object* parent) {
  Object* raw = obj.get();
  raw->scene_ = this;
  raw->id_ = nextId_++;
  raw->name = std::move(objName);
  if (!parent || parent->scene_ != this || parent->freed_) parent = worldRoot_;
  raw->parent_ = parent;
  parent->children_.push_back(raw);
  raw->RefreshActiveInHierarchy();
  if (parent->IsUI() && raw->layer == 0) raw->layer = 5;  // interface objects live on the UI layer
  objects_.push_back(std::move(obj));
  HierarchyChanged();
  // Colliders added in the constructor, before the object knew its scene.
  for (auto& c : raw->components_) raw->OnComponentAdded(c.get());
  raw->awakeDone_ = true;
  raw->Awake();
  if (raw->IsActiveInHierarchy()) raw->OnEnable();
}

void Scene::Destroy(Object* obj) {
  if (!obj || obj->scene_ != this || obj == worldRoot_ || obj == canvasRoot_ || obj->destroyed_) return;
  std::vector<Object*> sub;
  std::vector<Object*> stack{obj};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    sub.push_back(o);
    for (Object* c : o->children_) stack.push_back(c);
  }
  for (Object* o : sub) {
    if (o->destroyed_) continue;
    o->wasActiveAtDestroy_ = o->IsActiveInHierarchy();
  }
  for (Object* o : sub) o->destroyed_ = true;
  obj->RefreshActiveInHierarchy();
  HierarchyChanged();
  for (Object* o : sub) {
    routines_.StopAll(o);
    tweens_.KillTweens(o);
    OnObjectDeactivated(o);
  }
  pendingDestroy_.push_back(obj);
}

void Scene::DestroyImmediate(Object* obj) {
  if (!obj || obj->scene_ != this || obj == worldRoot_ || obj == canvasRoot_ || obj->freed_) return;
  Destroy(obj);
  // Only this object's batch: other pending destroys wait for the end of the frame.
  auto it = std::find(pendingDestroy_.begin(), pendingDestroy_.end(), obj);
  std::vector<Object*> rest;
  if (it != pendingDestroy_.end()) {
    rest.assign(pendingDestroy_.begin(), pendingDestroy_.end());
    rest.erase(std::find(rest.begin(), rest.end(), obj));
    pendingDestroy_ = {obj};
  }
  FlushDestroys();
  pendingDestroy_ = std::move(rest);
}

void Scene::FlushDestroys() {
  while (!pendingDestroy_.empty()) {
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    HierarchyChanged();
    std::vector<Object*> all;
    std::unordered_set<Object*> seen;
    for (Object* r : batch) {
      if (r->freed_ || seen.count(r)) continue;
      std::vector<Object*> stack{r};
      std::vector<Object*> sub;
      while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (!seen.insert(o).second) continue;
        sub.push_back(o);
        // Push children in reverse so the subtree comes out in hierarchy order.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
      }
      for (Object* o : sub) {
        if (!o->destroyed_) {  // made under a destroyed parent after Destroy was called
          o->wasActiveAtDestroy_ = false;
          o->destroyed_ = true;
          o->RefreshActiveInHierarchy();
        }
        all.push_back(o);
      }
    }
    for (Object* o : all)
      if (o->wasActiveAtDestroy_) o->OnDisable();
    for (Object* o : all) o->OnDestroy();
    // The hooks may have moved a doomed object under a living parent, or made new objects under a
    // doomed one: the first leave their new parent now, the second are rescued to the root and
    // destroyed in the next round, so no living object keeps a pointer to a freed one.
    for (Object* o : all) {
      Object* root = o->IsUI() ? canvasRoot_ : worldRoot_;
      if (o->parent_ && !seen.count(o->parent_)) o->DetachFromParent();
      auto kids = o->children_;
      for (Object* c : kids) {
        if (seen.count(c)) continue;
        c->DetachFromParent();
        c->parent_ = root;
        root->children_.push_back(c);
        c->destroyed_ = false;
        c->RefreshActiveInHierarchy();
        Destroy(c);
      }
    }
    for (Object* o : all) {
      routines_.StopAll(o);
      tweens_.KillTweens(o);
      tweens_.Forget(o);
      pools_.Forget(o);
      physics_.Forget(o);
      OnObjectDeactivated(o);
    }
    for (Object* o : all) o->freed_ = true;
    for (Object* o : all) o->children_.clear();
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<Object>& p) { return p->freed_; }),
                   objects_.end());
    HierarchyChanged();
  }
}

Object* Scene::FindObject(const std::string& objName) const {
  for (Object* o : AllObjects(false))
    if (o->name == objName) return o;
  return nullptr;
}

void Scene::Collect(Object* root, std::vector<Object*>& out, bool activeOnly) const {
  for (Object* c : root->children_) {
    if (c->destroyed_) continue;
    if (activeOnly && !c->activeSelf_) continue;
    out.push_back(c);
    if (!c->children_.empty()) Collect(c, out, activeOnly);
  }
}

void Scene::CollectActive(Object* root, std::vector<Object*>& out) const { Collect(root, out, true); }

void Scene::CollectFrameLists(Object* root, FrameLists& out, uint64_t stamp, bool withRoot) {
  auto take = [&](Object* c) {
    if (stamp) {
      c->listedAt_ = listVersion_;
      c->listStamp_ = stamp;
    }
    const uint64_t s = c->listStamp_;
    if (!c->started_) out.start.push_back({c, s});
    if (c->hasUpdate_) out.update.push_back({c, s});
    if (c->hasLateUpdate_) out.late.push_back({c, s});
  };
  if (withRoot) take(root);
  for (Object* c : root->children_) {
    if (c->destroyed_ || !c->activeSelf_) continue;
    take(c);
    if (!c->children_.empty()) CollectFrameLists(c, out, stamp);
  }
}

bool Scene::ListShownAtRootEnds() {
  std::vector<Object*>& shown = shownAtRootEnd_;
  // Those hidden again meanwhile wait until they are shown once more; an object is taken in once.
  shown.erase(std::remove_if(shown.begin(), shown.end(), [](Object* o) { return !o->IsActiveInHierarchy(); }),
              shown.end());
  std::sort(shown.begin(), shown.end());
  shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
  auto isShown = [&shown](Object* o) { return std::binary_search(shown.begin(), shown.end(), o); };
  size_t underRoots = 0;
  for (Object* root : {worldRoot_, canvasRoot_}) {
    // The shown ones under this root must be its last children: each one's subtree then follows the
    // whole of the root's tree as it was listed.
    size_t mine = 0;
    for (Object* o : shown) mine += o->parent_ == root;
    const auto& kids = root->children_;
    if (mine > kids.size()) return false;
    for (size_t i = kids.size() - mine; i < kids.size(); ++i)
      if (!isShown(kids[i])) return false;
    underRoots += mine;
  }
  // One shown under any other parent has no kept place in the lists.
  if (underRoots != shown.size()) return false;
  for (Object* root : {worldRoot_, canvasRoot_}) {
    const bool world = root == worldRoot_;
    const auto& kids = root->children_;
    for (size_t i = kids.size() - std::min(kids.size(), shown.size()); i < kids.size(); ++i) {
      Object* o = kids[i];
      if (!isShown(o)) continue;
      FrameLists part;
      CollectFrameLists(o, part, ++listStamp_, true);
      auto put = [world](std::vector<Listed>& list, size_t& worldEnd, const std::vector<Listed>& add) {
        if (add.empty()) return;
        list.insert(world ? list.begin() + static_cast<std::ptrdiff_t>(worldEnd) : list.end(), add.begin(), add.end());
        if (world) worldEnd += add.size();
      };
      put(lists_.start, lists_.worldStart, part.start);
      put(lists_.update, lists_.worldUpdate, part.update);
      put(lists_.late, lists_.worldLate, part.late);
    }
  }
  return true;
}

void Scene::RefreshFrameLists() {
  if (activeListVersion_ == listVersion_ && !shownAtRootEnd_.empty()) {
    if (!ListShownAtRootEnds()) ++listVersion_;
    shownAtRootEnd_.clear();
    // The entries left dead by objects taken in again are dropped by a new build once they could
    // make up half the lists.
    if (lists_.start.size() + lists_.update.size() + lists_.late.size() > 2 * lists_.built + 64) ++listVersion_;
  }
  if (activeListVersion_ == listVersion_) {
#ifndef NDEBUG
    // Kept lists may hold hidden objects and dead entries, never miss a shown one, and keep the
    // hierarchy order.
    auto shown = [](const std::vector<Listed>& v, bool unstartedOnly) {
      std::vector<Object*> out;
      for (const Listed& e : v)
        if (e.Live() && e.obj->IsActiveInHierarchy() && (!unstartedOnly || !e.obj->started_)) out.push_back(e.obj);
      return out;
    };
    FrameLists fresh;
    CollectFrameLists(worldRoot_, fresh, 0);
    CollectFrameLists(canvasRoot_, fresh, 0);
    assert(shown(lists_.update, false) == shown(fresh.update, false));
    assert(shown(lists_.late, false) == shown(fresh.late, false));
    assert(shown(lists_.start, true) == shown(fresh.start, true));
#endif
    return;
  }
  shownAtRootEnd_.clear();
  lists_.start.clear();
  lists_.update.clear();
  lists_.late.clear();
  const uint64_t stamp = ++listStamp_;
  CollectFrameLists(worldRoot_, lists_, stamp);
  lists_.worldStart = lists_.start.size();
  lists_.worldUpdate = lists_.update.size();
  lists_.worldLate = lists_.late.size();
  CollectFrameLists(canvasRoot_, lists_, stamp);
  lists_.built = lists_.start.size() + lists_.update.size() + lists_.late.size();
  activeListVersion_ = listVersion_;
}

bool Scene::SubtreeListed(const Object* obj) const {
  if (!obj->started_) return false;
  // A started object without an Update or a LateUpdate is in none of the lists, wherever it stands.
  if (obj->listedAt_ != listVersion_ && (obj->hasUpdate_ || obj->hasLateUpdate_)) return false;
  for (const Object* c : obj->children_)
    if (!c->destroyed_ && c->activeSelf_ && !SubtreeListed(c)) return false;
  return true;
}

void Scene::ActivationChanged(Object* obj, bool wasActive) {
  ++hierarchyVersion_;
  const bool nowActive = obj->IsActiveInHierarchy();
  // Lists already due to be built again need nothing more; a hidden object may stay in them.
  if (activeListVersion_ != listVersion_ || wasActive == nowActive || !nowActive) return;
  if (SubtreeListed(obj)) return;
  // Shown as the last child of a root (a pooled object handed out to the world): its subtree joins
  // the kept lists at the end of that root's part before the next phase; anything else builds them anew.
  const Object* p = obj->parent_;
  if ((p == worldRoot_ || p == canvasRoot_) && p->children_.back() == obj) shownAtRootEnd_.push_back(obj);
  else ++listVersion_;
}

void Scene::MovedWhileInactive(Object* obj) {
  ++hierarchyVersion_;
  obj->listedAt_ = 0;  // wherever it stood in the lists, it is not there now
  obj->listStamp_ = 0;
}

std::vector<Object*> Scene::AllObjects(bool activeOnly) const {
  std::vector<Object*> out;
  out.reserve(objects_.size());
  Collect(worldRoot_, out, activeOnly);
  Collect(canvasRoot_, out, activeOnly);
  return out;
}

Vec2 Scene::WorkOutCanvasSize() const {
  float w = static_cast<float>(std::max(1, camera_.screenWidth));
  float h = static_cast<float>(std::max(1, camera_.screenHeight));
  float scale;
  if (canvasExpand) {
    scale = std::min(w / referenceResolution.x, h / referenceResolution.y);
  } else {
    float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    scale = std::exp2(Lerp(lw, lh, Clamp01(canvasMatch)));
  }
  canvasCache_ = {camera_.screenWidth, camera_.screenHeight, canvasMatch, canvasExpand, referenceResolution,
                  {w / scale, h / scale}};
  return canvasCache_.size;
}

void Scene::SetScreenSize(int width, int height) {
  camera_.screenWidth = width;
  camera_.screenHeight = height;
  camera_.canvasSize = CanvasSize();
}

void Scene::Frame() {
  camera_.canvasSize = CanvasSize();
  RouteUI();

  // The lists are taken once per phase: objects made or shown during a phase wait for the next one.
  // They are only rebuilt by RefreshFrameLists(), between the loops, so the hooks cannot change them
  // under them. After its loop no object of the start list is left to start but those a hook hid,
  // and hiding one changes the tree, which rebuilds the lists: the start list is emptied.
  //
  // The lists may also hold objects hidden since they were built (the loops skip them), so showing
  // a hidden pooled object again, or hiding one, needs no new lists; a phase runs an object only if it
  // was active when the phase began, as if the lists had been built then.
  RefreshFrameLists();
  uint64_t phase = ++phase_;
  for (const Listed& e : lists_.start) {
    Object* o = e.obj;
    if (e.Live() && !o->started_ && o->IsActiveInHierarchy()) {
      o->started_ = true;
      o->Start();
    }
  }
  lists_.start.clear();
  lists_.worldStart = 0;
  for (const Listed& e : lists_.update) {
    Object* o = e.obj;
    if (e.Live() && o->started_ && o->IsActiveInHierarchy() && o->ActiveAtPhaseStart(phase)) o->Update();
  }

  routines_.ResumeFrame();

  RefreshFrameLists();
  phase = ++phase_;
  for (const Listed& e : lists_.late) {
    Object* o = e.obj;
    if (e.Live() && o->started_ && o->IsActiveInHierarchy() && o->ActiveAtPhaseStart(phase)) o->LateUpdate();
  }

  tweens_.Update();
  camera_.UpdateShake(clock().deltaTime, random());
  physics_.CheckTriggers();
  routines_.ResumeEndOfFrame();
  FlushDestroys();
}

int Scene::Step(double realDelta) {
  clock().AddFrame(realDelta);
  int steps = 0;
  while (clock().BeginStep()) {
    input().BeginFrame();
    Frame();
    ++steps;
  }
  return steps;
}

void Scene::SendApplicationPause(bool paused) {
  for (Object* o : AllObjects(true))
    if (o->IsActiveInHierarchy()) o->OnApplicationPause(paused);
}

void Scene::SendApplicationFocus(bool focused) {
  for (Object* o : AllObjects(true))
    if (o->IsActiveInHierarchy()) o->OnApplicationFocus(focused);
}

void Scene::SendApplicationQuit() {
  for (Object* o : AllObjects(true))
    if (o->IsActiveInHierarchy()) o->OnApplicationQuit();
}

void Scene::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  for (Object* root : {worldRoot_, canvasRoot_}) {
    auto kids = root->children_;
    for (Object* c : kids) Destroy(c);
  }
  FlushDestroys();
  routines_.StopEverything();
  tweens_.KillAll();
  pointers_.clear();
  objects_.clear();
  HierarchyChanged();
  worldRoot_ = canvasRoot_ = nullptr;
}

}  // namespace eng
