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
  int have = static_cast<int>(pool.available.size() + pool.live.size());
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
  pool.live.push_back(o);
  spawnSerial_[o] = nextSerial_++;
  o->SetParent(parent ? parent : scene_.WorldRoot(), false);
  o->SetActive(true);
  return o;
}

bool PoolManager::Despawn(Object* obj) {
  if (!obj || obj->poolKey.empty() || obj->IsDestroyed()) return false;
  auto it = pools_.find(obj->poolKey);
  if (it == pools_.end()) return false;
  Pool& pool = it->second;
  auto pos = std::find(pool.live.begin(), pool.live.end(), obj);
  if (pos == pool.live.end()) return false;  // already back (or never handed out)
  pool.live.erase(pos);
  pool.available.push_back(obj);
  ++spawnSerial_[obj];
  obj->SetActive(false);
  obj->SetParent(Holder(), false);
  return true;
}

void PoolManager::Despawn(Object* obj, float seconds) {
  if (!obj) return;
  auto it = spawnSerial_.find(obj);
  if (it == spawnSerial_.end()) return;
  uint64_t serial = it->second;
  // Not linked to the object: the game may kill the object's own tweens without cancelling this.
  scene_.tweens().DelayedCall(seconds, [this, obj, serial] {
    auto now = spawnSerial_.find(obj);
    if (now != spawnSerial_.end() && now->second == serial) Despawn(obj);
  });
}

int PoolManager::GetActiveCount(const std::string& key) const {
  auto it = pools_.find(key);
  return it == pools_.end() ? 0 : static_cast<int>(it->second.live.size());
}

int PoolManager::GetAvailableCount(const std::string& key) const {
  auto it = pools_.find(key);
  return it == pools_.end() ? 0 : static_cast<int>(it->second.available.size());
}

void PoolManager::DespawnPool(const std::string& key) {
  auto it = pools_.find(key);
  if (it == pools_.end()) return;
  auto live = it->second.live;
  for (Object* o : live) Despawn(o);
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
  for (Object* o : pool.live) { spawnSerial_.erase(o); o->poolKey.clear(); scene_.Destroy(o); }
  for (Object* o : pool.available) { spawnSerial_.erase(o); o->poolKey.clear(); scene_.Destroy(o); }
  return true;
}

void PoolManager::RemoveAll() {
  std::vector<std::string> keys;
  for (auto& [k, p] : pools_) keys.push_back(k);
  for (auto& k : keys) RemovePool(k);
}

void PoolManager::Forget(Object* obj) {
  if (obj == holder_) holder_ = nullptr;
  spawnSerial_.erase(obj);
  if (obj->poolKey.empty()) return;
  auto it = pools_.find(obj->poolKey);
  if (it == pools_.end()) return;
  auto& p = it->second;
  p.live.erase(std::remove(p.live.begin(), p.live.end(), obj), p.live.end());
  p.available.erase(std::remove(p.available.begin(), p.available.end(), obj), p.available.end());
}

}  // namespace eng
