// Object pools by key, filled from templates the game registers.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Object;
class Scene;

// Each key has a template: a factory that makes one fresh object. The factory must create the object
// under `holder` (an inactive object that keeps idle pooled objects), so the object is born inactive
// in the hierarchy: Awake runs at creation, OnEnable only when it is spawned.
//
// Spawn hands out an idle object (the oldest returned first), moves it under the given parent, gives
// it the pool's key and activates it; when none is idle the pool grows by its grow amount. Despawn
// deactivates the object (stopping its routines) and takes it back. A pooled object that is destroyed
// leaves its pool.
class PoolManager {
 public:
  using Factory = std::function<Object*(Scene& scene, Object* holder)>;

  explicit PoolManager(Scene& scene);
  ~PoolManager();
  PoolManager(const PoolManager&) = delete;
  PoolManager& operator=(const PoolManager&) = delete;

  // Sets (or replaces) the template of `key`. Replacing keeps the objects already made.
  void RegisterTemplate(const std::string& key, Factory factory);
  bool HasTemplate(const std::string& key) const;
  // Makes sure `key` has at least `minSize` objects and grows by `growAmount` (at least 1) when dry.
  // Returns false when `key` has no template.
  bool InitializeSpawn(const std::string& key, int minSize, int growAmount = 1);

  // A live object from the pool `key` under `parent` (nullptr = the world root), or nullptr when
  // `key` has no template (or its factory made nothing).
  Object* Spawn(const std::string& key, Object* parent = nullptr);
  // Returns `obj` to its pool at once. Returns false (and does nothing) for nullptr, for an object
  // not made by a pool, or for one already returned.
  bool Despawn(Object* obj);
  // Returns `obj` to its pool after `seconds` of game time, unless it was returned (and perhaps
  // spawned again) in the meantime.
  void Despawn(Object* obj, float seconds);

  int GetActiveCount(const std::string& key) const;
  int GetAvailableCount(const std::string& key) const;
  // Returns every live object of `key` (or of every pool) to its pool.
  void DespawnPool(const std::string& key);
  void DespawnAll();
  // Destroys every object of `key` (live or idle) and forgets its template.
  bool RemovePool(const std::string& key);
  void RemoveAll();

  // Called by the scene when a pooled object is destroyed.
  void Forget(Object* obj);

 private:
  // A spawned object with the serial it was spawned with; the list is in spawn order, so by serial.
  struct LiveEntry {
    Object* obj;  // nullptr once returned, until the list is compacted
    uint64_t serial;
  };
  struct Slot;
  struct Idle {
    Object* obj;
    Slot* slot;  // its record in slots_ (whose elements stay where they are)
  };
  struct Pool {
    Factory factory;
    int growAmount = 1;
    std::deque<Idle> available;      // idle, oldest returned first (taken from the front)
    std::vector<LiveEntry> live;     // spawned, in spawn order, with holes left by returns
    size_t holes = 0;
    size_t LiveCount() const { return live.size() - holes; }
    std::vector<Object*> Live() const;
  };
  // What is kept for each pooled object: its pool, and a serial that changes on every spawn and
  // return, for delayed returns; `live` while it is handed out.
  struct Slot {
    Pool* pool = nullptr;
    uint64_t serial = 0;
    bool live = false;
  };
  bool Grow(Pool& pool, const std::string& key, int count);
  Object* Holder();
  static void DropLive(Pool& pool, uint64_t serial);

  Scene& scene_;
  std::map<std::string, Pool> pools_;
  std::unordered_map<const Object*, Slot> slots_;  // every object a pool made and still holds
  uint64_t nextSerial_ = 1;
  Object* holder_ = nullptr;
};

}  // namespace eng
