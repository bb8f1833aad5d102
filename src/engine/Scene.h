// The scene: owns its objects and runs one frame of them in a fixed order.
//
// Frame order (Scene::Frame, one step of the rules, after the app has begun the step on the clock and
// the input frame; a drawn frame runs as many steps as its time owes, see Clock):
//   1. input      Input::BeginFrame (done by the app loop, or by Step() in tests)
//   2. UI routing touches that begin on an interactable button, slider, scroll view or raycast-target
//                 image go to the interface; a button clicks when its touch ends over it
//   3. Update     every object active in the hierarchy, in hierarchy order (world tree, then canvas
//                 tree, parents before children); objects not yet started get Start() first (all
//                 Starts of the frame, then all Updates). Objects made during this phase wait for
//                 the next frame.
//   4. routines   game and real waits, next-frame waits and conditions, in start order
//   5. LateUpdate same order as Update
//   6. tweens     tweens, delayed calls and the camera shake
//   7. triggers   OnTriggerEnter2D for colliders that began to overlap
//   8. end of frame routines waiting for the end of the frame
//   9. destroys   objects passed to Destroy() during the frame: OnDisable (if they were active when
//                 Destroy was called), OnDestroy, then freed, children with them
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/Context.h"
#include "engine/Object.h"
#include "engine/Physics2D.h"
#include "engine/PoolManager.h"
#include "engine/Routine.h"
#include "engine/Tweens.h"

namespace eng {

class Button;
class Slider;
class ScrollView;

namespace scene_detail {
// Whether T leaves a hook as Object's own empty one, so the frame need not call it. An override that
// cannot be named from here (not public, overloaded) counts as an override.
template <class T>
constexpr bool KeepsEmptyUpdate = requires { requires std::is_same_v<decltype(&T::Update), void (Object::*)()>; };
template <class T>
constexpr bool KeepsEmptyLateUpdate =
    requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Object::*)()>; };
}  // namespace scene_detail

class Scene {
 public:
  // `context` is the app's shared services; nullptr gives the scene its own (for unit tests).
  explicit Scene(Context* context = nullptr, std::string name = "Scene");
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  std::string name;

  // ---- services
  Context& ctx() { return *ctx_; }
  Clock& clock() { return ctx_->clock; }
  const Clock& clock() const { return ctx_->clock; }
  Input& input() { return ctx_->input; }
  Random& random() { return ctx_->random; }
  Prefs& prefs() { return ctx_->prefs; }
  Resources& resources() { return ctx_->resources; }
  Camera& camera() { return camera_; }
  const Camera& camera() const { return camera_; }
  Tweens& tweens() { return tweens_; }
  PoolManager& pools() { return pools_; }
  Physics2D& physics() { return physics_; }
  RoutineRunner& routines() { return routines_; }

  // ---- objects
  Object* WorldRoot() const { return worldRoot_; }
  Object* CanvasRoot() const { return canvasRoot_; }

  // Makes a T (constructed from args) named `name` as the last child of `parent` (nullptr = the
  // world root), active, then calls Awake() and, if it is active in the hierarchy, OnEnable().
  template <class T, class... Args>
  T* Create(std::string objName, Object* parent = nullptr, Args&&... args) {
    auto obj = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = obj.get();
    raw->hasUpdate_ = !scene_detail::KeepsEmptyUpdate<T>;
    raw->hasLateUpdate_ = !scene_detail::KeepsEmptyLateUpdate<T>;
    Adopt(std::move(obj), std::move(objName), parent);
    return raw;
  }
  // Schedules `obj` and its subtree for destruction at the end of the frame. From now on they get no
  // Update, their routines stop and their tweens die. Safe during any iteration; repeat calls and
  // nullptr are ignored; the two roots cannot be destroyed.
  void Destroy(Object* obj);
  // Destroys `obj` and its subtree now (not from inside that object's own hooks).
  void DestroyImmediate(Object* obj);
  // Objects alive (not yet freed), roots excluded.
  int ObjectCount() const { return static_cast<int>(objects_.size()) - 2; }
  // The first object (in hierarchy order) named `name`, or nullptr.
  Object* FindObject(const std::string& objName) const;
  // Every object in hierarchy order (world tree, then canvas tree), roots excluded.
  std::vector<Object*> AllObjects(bool activeOnly = false) const;

  // ---- canvas: a scaler like a phone's interface canvas. The canvas size is the screen size divided
  // by 2^lerp(log2(w / refW), log2(h / refH), match); match 1 keeps the canvas `refH` (1080) high.
  // With `canvasExpand` the match is ignored: the screen is divided by min(w / refW, h / refH), so the
  // canvas is at least the reference size both ways and the extra room lies along one pair of edges.
  Vec2 referenceResolution{1920, 1080};
  float canvasMatch = 1;
  bool canvasExpand = false;
  Vec2 CanvasSize() const {
    // Asked for by every anchored interface object's transform: the last answer, while nothing it
    // came from changed.
    const CanvasCache& c = canvasCache_;
    if (c.w == camera_.screenWidth && c.h == camera_.screenHeight && c.match == canvasMatch &&
        c.expand == canvasExpand && c.ref == referenceResolution)
      return c.size;
    return WorkOutCanvasSize();
  }
  // Brings the camera's screen and canvas sizes up to date (the app calls it every frame).
  void SetScreenSize(int width, int height);

  // ---- frame
  // Runs phases 2..9 of the frame order above: one step of the rules (see Clock).
  void Frame();
  // For tests without an app: a frame of `realDelta` real seconds. Runs the steps it owes (none, one
  // or several, see Clock), each beginning the input frame and running Frame(); returns how many.
  int Step(double realDelta = 1.0 / 60.0);

  // ---- interface input
  // Whether a touch at `screenPos` lands on a raycast-target image or label of the interface.
  bool IsPointerOverUI(Vec2 screenPos) const;
  // Whether the touch with this id is currently held by the interface (began on it).
  bool IsTouchOnUI(int touchId) const;
  // The topmost raycast-target object under `screenPos`, or nullptr. With a touch floor set, a
  // touch that lands on no button or slider goes to the nearest button whose rectangle, grown
  // to the floor each way around its centre, holds it, if that button is drawn above what the
  // touch landed on (a panel's shade keeps the buttons under it out of reach): neighbours closer
  // than the floor share the space between them at its middle.
  Object* RaycastUI(Vec2 screenPos) const;
  // The touch floor in screen pixels, for every scene of the app (0 = off).
  void SetMinTouchSize(float screenPx) { ctx_->minTouchPx = screenPx; }
  float MinTouchSize() const { return ctx_->minTouchPx; }

  // ---- app events, delivered to every object active in the hierarchy, in hierarchy order
  void SendApplicationPause(bool paused);
  void SendApplicationFocus(bool focused);
  void SendApplicationQuit();

  // Destroys every object (OnDisable/OnDestroy run); the scene is empty afterwards.
  void Shutdown();

 private:
  friend class Object;
  friend class Physics2D;  // keeps its list of active colliders by the tree's version
  void Adopt(std::unique_ptr<Object> obj, std::string objName, Object* parent);
  Vec2 WorkOutCanvasSize() const;  // CanvasSize() afresh, kept for the next ask
  void RouteUI();
  void FlushDestroys();
  void FreeSubtree(Object* obj);
  void CollectActive(Object* root, std::vector<Object*>& out) const;
  void Collect(Object* root, std::vector<Object*>& out, bool activeOnly) const;
  void OnObjectDeactivated(Object* obj);
  // Called on every change of the hierarchy's shape (creation, destruction, a move, the sibling
  // order): the frame's lists and the colliders' list are rebuilt before their next use.
  void HierarchyChanged() {
    ++hierarchyVersion_;
    ++listVersion_;
  }
  // Called when an object's active flag changed, after its active-in-hierarchy state was brought up to
  // date. A hidden object may stay in the frame's lists (the loops skip what is not active), so only
  // one that became active and was not in them when they were last built makes them be built again.
  void ActivationChanged(Object* obj, bool wasActive);
  // Called when an object not active in the hierarchy (before and after) moved to another parent:
  // nothing of the frame's lists changes until it is shown, and then it is not in them.
  void MovedWhileInactive(Object* obj);
  // Whether every object of `obj`'s subtree that is active in the hierarchy has started and is in
  // the frame's lists where it belongs (or in none, having neither an Update nor a LateUpdate).
  bool SubtreeListed(const Object* obj) const;
  // Brings the frame's lists up to date: of the objects active in the hierarchy, in hierarchy order
  // (as AllObjects(true)), those not started yet, those with an Update and those with a LateUpdate.
  // Kept between frames; the hooks left empty are not worth a visit to every object.
  void RefreshFrameLists();
  // An entry of the frame's lists. It stands while its stamp is its object's: an object taken in
  // again (shown at the end of a root after a move) or moved while hidden leaves its old entry dead.
  struct Listed {
    Object* obj;
    uint64_t stamp;
    bool Live() const { return stamp == obj->listStamp_; }
  };
  struct FrameLists {
    std::vector<Listed> start, update, late;
    // How many entries of each list come from the world tree (the canvas tree's follow).
    size_t worldStart = 0, worldUpdate = 0, worldLate = 0;
    size_t built = 0;  // entries in all three when last built
  };
  // Adds the objects of `root`'s subtree (with `root` itself when `withRoot`) to `out` at the end of
  // each list; `stamp`, when not zero, marks them as held (Object::listedAt_, Object::listStamp_).
  void CollectFrameLists(Object* root, FrameLists& out, uint64_t stamp, bool withRoot = false);
  // Takes into kept lists the objects shown at the end of a root since they were built (a pooled
  // object handed out to the world root's end): their subtrees go where a new build would put them.
  // Returns false when the tree changed in a way only a new build follows.
  bool ListShownAtRootEnds();

  struct UIPointer {
    int touchId = -1;
    Object* target = nullptr;   // button / slider / scroll view object, or a plain blocker
    Object* scroll = nullptr;   // enclosing scroll view, which takes over when the touch drags
    Vec2 startPos{};
    bool dragging = false;
  };

  std::unique_ptr<Context> ownContext_;
  Context* ctx_;
  Camera camera_;
  RoutineRunner routines_;
  Tweens tweens_;
  PoolManager pools_;
  Physics2D physics_;
  std::vector<std::unique_ptr<Object>> objects_;  // in creation order
  Object* worldRoot_ = nullptr;
  Object* canvasRoot_ = nullptr;
  std::vector<Object*> pendingDestroy_;
  std::vector<UIPointer> pointers_;
  uint64_t nextId_ = 1;
  bool shutDown_ = false;
  struct CanvasCache {
    int w = -1, h = -1;
    float match = -1;
    bool expand = false;
    Vec2 ref{};
    Vec2 size{};
  };
  mutable CanvasCache canvasCache_;
  uint64_t hierarchyVersion_ = 1;  // every change of the tree or of an active flag (the colliders)
  uint64_t listVersion_ = 1;       // the changes the frame's lists must be built again for
  uint64_t phase_ = 1;             // counts the Update and LateUpdate phases begun (Object::flippedIn_)
  uint64_t activeListVersion_ = 0;
  uint64_t listStamp_ = 0;            // the last stamp given to list entries
  FrameLists lists_;
  std::vector<Object*> shownAtRootEnd_;  // shown since the lists were built, for ListShownAtRootEnds
  // Working lists lent to the walks of a subtree whose hooks run (Object::HierarchyActiveChanged)
  // and given back emptied, their memory kept: one per walk under way, as a hook may begin another.
  // Walks nest, so the lists are lent and given back as a stack.
  std::vector<std::unique_ptr<std::vector<Object*>>> walkLists_;
  size_t walkListsLent_ = 0;
  std::vector<Object*>& BorrowList() {
    if (walkListsLent_ == walkLists_.size()) walkLists_.push_back(std::make_unique<std::vector<Object*>>());
    return *walkLists_[walkListsLent_++];
  }
  void ReturnList(std::vector<Object*>& list) {
    assert(walkListsLent_ > 0 && &list == walkLists_[walkListsLent_ - 1].get());
    list.clear();
    --walkListsLent_;
  }
};

}  // namespace eng
