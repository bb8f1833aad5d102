// Object pools: growing from templates, handing out idle objects and taking them back.
#include "engine/PoolManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace eng {

// Keeps reusable objects per key: a factory makes them, they wait inactive under one shared
// holder, and spawning and despawning move them between a pool's idle queue and its live list. A
// slot per object, shared by all pools, records its pool, whether it is live and a serial that
// tells one use from the next. A key needs its factory registered before it can grow or spawn.
// Destroyed objects must pass through Forget, or the lists would keep dangling pointers.
PoolManager::PoolManager(Scene& scene) : scene_(scene) {}
PoolManager::~PoolManager() = default;

Object* PoolManager::Holder() {
  if (!holder_) {
    holder_ = scene_.Create<Object>("Pool");
    holder_->SetActive(false);
  }
  return holder_;
}

// Registering a key again replaces only its factory; objects already made stay in the pool.
void PoolManager::RegisterTemplate(const std::string& key, Factory factory) {
  pools_[key].factory = std::move(factory);
}

bool PoolManager::HasTemplate(const std::string& key) const {
  auto it = pools_.find(key);
  return it != pools_.end() && it->second.factory;
}

// When the factory fails partway, the objects already made still join the pool, though the result
// is false.
bool PoolManager::Grow(Pool& pool, const std::string& key, int count) {
  if (!pool.factory) return false;
  // The records are made after the objects, so that a pool's objects lie together in memory as the
  // factory made them.
  std::vector<Object*> made;
  made.reserve(static_cast<size_t>(std::max(0, count)));
  bool ok = true;
  for (int i = 0; i < count; ++i) {
    Object* holder = Holder();
    Object* o = pool.factory(scene_, holder);
    if (!o) {
      Log::Error("Pool template made nothing: " + key);
      ok = false;
      break;
    }
    if (o->GetParent() != holder) o->SetParent(holder, false);
    o->SetActive(false);
    o->poolKey = key;
    made.push_back(o);
  }
  for (Object* o : made) {
    Slot& slot = slots_[o];
    slot.pool = &pool;
    // The idle entry carries the slot's address, so Spawn needs no lookup; it must go whenever the
    // slot is erased.
    pool.available.push_back({o, &slot});
  }
  return ok;
}

bool PoolManager::InitializeSpawn(const std::string& key, int minSize, int growAmount) {
  auto it = pools_.find(key);
  if (it == pools_.end() || !it->second.factory) return false;
  Pool& pool = it->second;
  pool.growAmount = std::max(1, growAmount);
  // Live objects count towards the minimum: with minSize 10, 3 idle and 4 live, 3 more are made.
  int have = static_cast<int>(pool.available.size() + pool.LiveCount());
  if (have < minSize) return Grow(pool, key, minSize - have);
  return true;
}

Object* PoolManager::Spawn(const std::string& key, Object* parent) {
  auto it = pools_.find(key);
  if (it == pools_.end() || !it->second.factory) return nullptr;
  Pool& pool = it->second;
  if (pool.available.empty()) Grow(pool, key, pool.growAmount);
  if (pool.available.empty()) return nullptr;
  // Taken from the front while Despawn adds at the back, so the object idle longest is reused
  // first.
  auto [o, found] = pool.available.front();
  pool.available.pop_front();
  Slot& slot = *found;
  slot.pool = &pool;
  // Serials rise with each spawn, so appending keeps the live list sorted for DropLive's binary
  // search.
  slot.serial = nextSerial_++;
  slot.live = true;
  pool.live.push_back({o, slot.serial});
  // Moved out of the inactive holder first, so that activation happens under the final parent.
  o->SetParent(parent ? parent : scene_.WorldRoot(), false);
  o->SetActive(true);
  return o;
}

std::vector<Object*> PoolManager::Pool::Live() const {
  std::vector<Object*> out;
  out.reserve(LiveCount());
  for (const LiveEntry& e : live)
    if (e.obj) out.push_back(e.obj);
  return out;
}

void PoolManager::DropLive(Pool& pool, uint64_t serial) {
  // The list is in serial order: the entry is found by halving, and left as a hole (so that the
  // order of the others stays as it is) until holes are most of the list.
  auto& v = pool.live;
  auto pos = std::lower_bound(v.begin(), v.end(), serial, [](const LiveEntry& e, uint64_t s) { return e.serial < s; });
  if (pos == v.end() || pos->serial != serial || !pos->obj) return;
  pos->obj = nullptr;
  ++pool.holes;
  // A list of nothing but holes is cleared at any size. Otherwise 51 holes in 100 entries compact
  // it to 49, while 50 holes, or 31 in a list of 40, leave it alone.
  if (pool.holes == v.size()) {
    v.clear();
    pool.holes = 0;
  } else if (pool.holes >= 32 && pool.holes * 2 > v.size()) {
    v.erase(std::remove_if(v.begin(), v.end(), [](const LiveEntry& e) { return !e.obj; }), v.end());
    pool.holes = 0;
  }
}

bool PoolManager::Despawn(Object* obj) {
  if (!obj || obj->poolKey.empty() || obj->IsDestroyed()) return false;
  auto it = slots_.find(obj);
  if (it == slots_.end() || !it->second.live) return false;  // already back (or never handed out)
  Slot& slot = it->second;
  Pool& pool = *slot.pool;
  // Must come before the serial changes below, since the live entry is found by it.
  DropLive(pool, slot.serial);
  slot.live = false;
  pool.available.push_back({obj, &slot});
  // Outdates pending delayed despawns: one that captured serial 5 now finds 6, or a later number
  // after a respawn, and does nothing.
  ++slot.serial;
  obj->SetActive(false);
  obj->SetParent(Holder(), false);
  return true;
}

void PoolManager::Despawn(Object* obj, float seconds) {
  if (!obj) return;
  auto it = slots_.find(obj);
  if (it == slots_.end() || it->second.serial == 0) return;  // never handed out
  uint64_t serial = it->second.serial;
  // Not linked to the object: the game may kill the object's own tweens without cancelling this.
  scene_.tweens().DelayedCall(seconds, [this, obj, serial] {
    // Until the serial matches, the pointer is only a lookup key, so an object forgotten in the
    // meantime is not dereferenced.
    auto now = slots_.find(obj);
    if (now != slots_.end() && now->second.serial == serial) Despawn(obj);
  });
}

int PoolManager::GetActiveCount(const std::string& key) const {
  auto it = pools_.find(key);
  return it == pools_.end() ? 0 : static_cast<int>(it->second.LiveCount());
}

int PoolManager::GetAvailableCount(const std::string& key) const {
  auto it = pools_.find(key);
  return it == pools_.end() ? 0 : static_cast<int>(it->second.available.size());
}

void PoolManager::DespawnPool(const std::string& key) {
  auto it = pools_.find(key);
  if (it == pools_.end()) return;
  // Live returns a copy, which matters because each Despawn punches holes in the list or compacts
  // it.
  for (Object* o : it->second.Live()) Despawn(o);
}

void PoolManager::DespawnAll() {
  std::vector<std::string> keys;
  for (auto& [k, p] : pools_) keys.push_back(k);
  for (auto& k : keys) DespawnPool(k);
}

bool PoolManager::RemovePool(const std::string& key) {
  auto it = pools_.find(key);
  if (it == pools_.end()) return false;
  Pool pool = std::move(it->second);
  pools_.erase(it);
  // The slot goes before Destroy, so a Forget for this object stops at its lookup instead of
  // following the slot to the pool erased above.
  for (Object* o : pool.Live()) { slots_.erase(o); o->poolKey.clear(); scene_.Destroy(o); }
  for (const Idle& idle : pool.available) { slots_.erase(idle.obj); idle.obj->poolKey.clear(); scene_.Destroy(idle.obj); }
  return true;
}

void PoolManager::RemoveAll() {
  // Keys are copied first because RemovePool erases from the map being walked.
  std::vector<std::string> keys;
  for (auto& [k, p] : pools_) keys.push_back(k);
  for (auto& k : keys) RemovePool(k);
}

void PoolManager::Forget(Object* obj) {
  if (obj == holder_) holder_ = nullptr;
  auto it = slots_.find(obj);
  if (it == slots_.end()) return;
  // Copied because the erase below ends the slot's life while its pool and serial are still
  // needed.
  Slot slot = it->second;
  slots_.erase(it);
  Pool& p = *slot.pool;
  if (slot.live) DropLive(p, slot.serial);
  p.available.erase(std::remove_if(p.available.begin(), p.available.end(), [obj](const Idle& i) { return i.obj == obj; }),
                    p.available.end());
}

}  // namespace eng
