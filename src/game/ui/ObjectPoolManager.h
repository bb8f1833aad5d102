// ObjectPoolManager: pooled objects by key over the engine's pools, templates loaded on first use,
// and the three floating texts.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/PoolManager.h"

namespace eng {
class Camera;
}

class FadeText;

class ObjectPoolManager : public eng::Object {
  public:
    static ObjectPoolManager* Instance;
    static constexpr const char* kMissingManager = "No Object Pool Manager found in scene.";
    // Every pool is made with at least this many objects and grows by this many when it runs dry.
    static constexpr int kPoolMinSize = 20;
    static constexpr int kPoolGrowAmount = 5;

    eng::PoolManager* apManagerScript = nullptr;  // the engine's pools of this scene
    eng::Object* canvas150 = nullptr;             // the world text layer for labels that follow cats
    eng::Object* canvas250 = nullptr;             // the raised world text layer
    eng::Camera* camera = nullptr;
    eng::Vec3 offSet{0, 0.3f, 0};  // added to a target's position for a fade text

    // Templates by resource path: AddObj(path) loads the template of `path` on first use and names its
    // pool after the path's file name without folder and extension.
    void RegisterTemplate(const std::string& path, eng::PoolManager::Factory factory);
    bool HasTemplate(const std::string& path) const;
    // The pool key of a path: "Prefabs/Effect/unionEffect.prefab" -> "unionEffect".
    static std::string KeyOf(const std::string& path);

    // A live object of the pool named after `path`, or none when no template exists. The pool is made
    // on first use (kPoolMinSize objects, growing by kPoolGrowAmount), also for a template the game
    // registered with the engine's pools directly.
    eng::Object* AddObj(const std::string& path, eng::Object* parentNode = nullptr);
    // A "FadeText" with text `str` in colour `type`, on canvas250 at the target's position + offSet.
    FadeText* AddFadeText(const std::string& str, const eng::Object* target, int type);
    eng::Object* AddGradeText();
    eng::Object* AddUnionText();
    void Despawn(eng::Object* obj);
    void Despawn(eng::Object* obj, float time);

    // Pass-throughs to the pools; false, 0 or none when the pool manager is missing.
    bool InitializeSpawn(const std::string& name, int minSize = kPoolMinSize, int growAmount = kPoolGrowAmount);
    eng::Object* Spawn(const std::string& name, eng::Object* parent = nullptr);
    int GetActiveCount(const std::string& name) const;
    int GetAvailableCount(const std::string& name) const;
    bool DespawnPool(const std::string& name);
    bool DespawnAll();
    bool RemovePool(const std::string& name);
    bool RemoveAll();

    void Awake() override;
    void OnDestroy() override;

  private:
    bool MakePool(const std::string& path);
    std::map<std::string, eng::PoolManager::Factory> templates_;  // by resource path
    std::set<std::string> prepared_;                              // pool keys made with the settings
    std::unordered_map<std::string, std::string> keyOfPath_;     // KeyOf of the paths AddObj was given
};
