// Object pools: growing from templates, handing out idle objects and taking them back.
#include "engine/PoolManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"

namespace eng {

PoolManager::PoolManager(Scene& scene) : scene_(scene) {}
PoolManager::~PoolManager() = default;

Object* PoolManager::Holder() {
  if (!holder_) {
    holder_ = scene_.Create<Object>("Pool");
    holder_->SetActive(false);
  }
  return holder_;
}

void PoolManager::RegisterTemplate(const std::string& key, Factory factory) {
  pools_[key].factory = std::move(factory);
}

bool PoolManager::HasTemplate(const std::string& key) const {
  auto it = pools_.find(key);
  return it != pools_.end() && it->second.factory;
}

bool PoolManager::Grow(Pool& pool, const std::string& key, int count) {
  if (!pool.factory) return false;
  for (int i = 0; i < count; ++i) {
    Object* holder = Holder();
    Object* o = pool.factory(scene_, holder);
    if (!o) {
      Log::Error("Pool template made nothing: " + key);
      return false;
    }
    if (o->GetParent() != holder) o->SetParent(holder, false);
    o->SetActive(false);
    o->poolKey = key;
    pool.available.push_back(o);
  }
  return true;
}

bool PoolManager::InitializeSpawn(const std::string& key, int minSize, int growAmount) {
  auto it = pools_.find(key);
  if (it == pools_.end() || !it->second.factory) return false;
  Pool& pool = it->second;
  pool.growAmount = std::max(1, growAmount);
  int have = static_cast<int>(pool.available.size() + pool.liveCount);
  if (have < minSize) return Grow(pool, key, minSize - have);
  return true;
}

Object* PoolManager::Spawn(const std::string& key, Object* parent) {
  auto it = pools_.find(key);
  if (it == pools_.end() || !it->second.factory) return nullptr;
  Pool& pool = it->second;
  if (pool.available.empty()) Grow(pool, key, pool.growAmount);
  if (pool.available.empty()) return nullptr;
  Object* o = pool.available.front();
  pool.available.pop_front();
  o->poolSerial_ = nextSerial_++;
  o->livePool_ = &pool;
  pool.live.push_back({o, o->poolSerial_});
  ++pool.liveCount;
  o->SetParent(parent ? parent : scene_.WorldRoot(), false);
  o->SetActive(true);
  return o;
}

bool PoolManager::Despawn(Object* obj) {
  if (!obj || obj->poolKey.empty() || obj->IsDestroyed()) return false;
  auto it = pools_.find(obj->poolKey);
  if (it == pools_.end()) return false;
  Pool& pool = it->second;
  if (obj->livePool_ != &pool) return false;  // already back (or never handed out)
  obj->livePool_ = nullptr;
  --pool.liveCount;
  pool.available.push_back(obj);
  ++obj->poolSerial_;  // its entry in the live list is dead now
  if (pool.live.size() > 2 * pool.liveCount + 16)
    pool.live.erase(std::remove_if(pool.live.begin(), pool.live.end(), [](const Pool::Live& e) { return !e.Standing(); }),
                    pool.live.end());
  obj->SetActive(false);
  obj->SetParent(Holder(), false);
  return true;
}

void PoolManager::Despawn(Object* obj, float seconds) {
  if (!obj) return;
  if (obj->poolSerial_ == 0) return;  // never handed out by a pool, or its pool is gone
  const uint64_t serial = obj->poolSerial_, id = obj->GetId();
  Pending& pending = delayed_[obj];
  if (pending.count == 0 || pending.id != id) pending = {id, 0};
  ++pending.count;
  // Not linked to the object: the game may kill the object's own tweens without cancelling this.
  scene_.tweens().DelayedCall(seconds, [this, obj, serial, id] {
    auto it = delayed_.find(obj);
    if (it == delayed_.end() || it->second.id != id) return;  // freed meanwhile
    if (--it->second.count == 0) delayed_.erase(it);
    if (obj->poolSerial_ == serial) Despawn(obj);
  });
}

int PoolManager::GetActiveCount(const std::string& key) const {
  auto it = pools_.find(key);
  return it == pools_.end() ? 0 : static_cast<int>(it->second.liveCount);
}

int PoolManager::GetAvailableCount(const std::string& key) const {
  auto it = pools_.find(key);
  return it == pools_.end() ? 0 : static_cast<int>(it->second.available.size());
}

void PoolManager::DespawnPool(const std::string& key) {
  auto it = pools_.find(key);
  if (it == pools_.end()) return;
  for (Object* o : LiveOf(it->second)) Despawn(o);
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
  auto leave = [this](Object* o) {
    o->poolSerial_ = 0;
    o->livePool_ = nullptr;
    o->poolKey.clear();
    scene_.Destroy(o);
  };
  for (Object* o : LiveOf(pool)) leave(o);
  for (Object* o : pool.available) leave(o);
  return true;
}

void PoolManager::RemoveAll() {
  std::vector<std::string> keys;
  for (auto& [k, p] : pools_) keys.push_back(k);
  for (auto& k : keys) RemovePool(k);
}

std::vector<Object*> PoolManager::LiveOf(const Pool& pool) {
  std::vector<Object*> out;
  out.reserve(pool.liveCount);
  for (const Pool::Live& e : pool.live)
    if (e.Standing()) out.push_back(e.obj);
  return out;
}

void PoolManager::Forget(Object* obj) {
  if (obj == holder_) holder_ = nullptr;
  obj->poolSerial_ = 0;
  if (!delayed_.empty()) delayed_.erase(obj);
  if (obj->poolKey.empty()) return;
  auto it = pools_.find(obj->poolKey);
  if (it == pools_.end()) return;
  auto& p = it->second;
  p.live.erase(std::remove_if(p.live.begin(), p.live.end(), [obj](const Pool::Live& e) { return e.obj == obj; }),
               p.live.end());
  if (obj->livePool_ == &p) --p.liveCount;
  obj->livePool_ = nullptr;
  p.available.erase(std::remove(p.available.begin(), p.available.end(), obj), p.available.end());
}

}  // namespace eng
