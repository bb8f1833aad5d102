// The pool manager of the game: templates on first use, floating texts, pass-throughs.
#include "game/ui/ObjectPoolManager.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/ui/FadeText.h"

ObjectPoolManager* ObjectPoolManager::Instance = nullptr;

void ObjectPoolManager::Awake() {
    if (!Instance) Instance = this;
    apManagerScript = &GetScene().pools();
    camera = &GetScene().camera();
}

void ObjectPoolManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string ObjectPoolManager::KeyOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = file.find_last_of('.');
    if (dot != std::string::npos && dot > 0) file = file.substr(0, dot);
    return file;
}

void ObjectPoolManager::RegisterTemplate(const std::string& path, eng::PoolManager::Factory factory) {
    templates_[path] = std::move(factory);
}

bool ObjectPoolManager::HasTemplate(const std::string& path) const {
    return templates_.count(path) > 0;
}

bool ObjectPoolManager::MakePool(const std::string& path) {
    if (!apManagerScript) {
        eng::Log::Error(kMissingManager);
        return false;
    }
    auto it = templates_.find(path);
    if (it == templates_.end()) {
        // A path given by its key alone finds a template registered under a longer path.
        for (auto t = templates_.begin(); t != templates_.end() && it == templates_.end(); ++t)
            if (KeyOf(t->first) == path) it = t;
    }
    if (it == templates_.end()) return false;
    std::string key = KeyOf(path);
    apManagerScript->RegisterTemplate(key, it->second);
    // Pre-filled, so bursts of hits and kills create nothing during play; an empty pool grows by 5.
    return apManagerScript->InitializeSpawn(key, kPoolMinSize, kPoolGrowAmount);
}

eng::Object* ObjectPoolManager::AddObj(const std::string& path, eng::Object* parentNode) {
    // A fight asks for the same few paths many times a frame: each one's key is worked out once.
    auto known = keyOfPath_.find(path);
    if (known == keyOfPath_.end()) known = keyOfPath_.emplace(path, KeyOf(path)).first;
    const std::string& key = known->second;
    if (!prepared_.count(key)) {
        // The first use makes the pool: from a template registered here by path, or from one the
        // board and combat code gave the engine directly (cats, effects, marks). Either way it is
        // pre-filled to 20 and grows by 5. Without a pool manager, making one reports it missing.
        bool engineTemplate = apManagerScript && apManagerScript->HasTemplate(key);
        bool made = engineTemplate ? apManagerScript->InitializeSpawn(key, kPoolMinSize, kPoolGrowAmount)
                                   : MakePool(path);
        if (!made) return nullptr;
        prepared_.insert(key);
    }
    return apManagerScript->Spawn(key, parentNode);
}

FadeText* ObjectPoolManager::AddFadeText(const std::string& str, const eng::Object* target, int type) {
    auto* obj = AddObj(FadeText::kPath, canvas250);
    auto* text = dynamic_cast<FadeText*>(obj);
    if (!text) return nullptr;
    if (target) text->SetPosition(target->GetPosition() + offSet);
    text->SetInfo(str, type);
    return text;
}

eng::Object* ObjectPoolManager::AddGradeText() {
    return AddObj(FloatingTexts::kGradeTextPath, canvas150);
}

eng::Object* ObjectPoolManager::AddUnionText() {
    return AddObj(FloatingTexts::kUnionTextPath, canvas250);
}

void ObjectPoolManager::Despawn(eng::Object* obj) {
    if (!obj || !apManagerScript) return;
    apManagerScript->Despawn(obj);
}

void ObjectPoolManager::Despawn(eng::Object* obj, float time) {
    if (!obj || !apManagerScript) return;
    apManagerScript->Despawn(obj, time);
}

bool ObjectPoolManager::InitializeSpawn(const std::string& name, int minSize, int growAmount) {
    if (!apManagerScript) {
        eng::Log::Error(kMissingManager);
        return false;
    }
    if (!apManagerScript->HasTemplate(name)) {
        auto it = templates_.find(name);
        if (it == templates_.end()) return false;
        apManagerScript->RegisterTemplate(KeyOf(name), it->second);
    }
    if (!apManagerScript->InitializeSpawn(KeyOf(name), minSize, growAmount)) return false;
    prepared_.insert(KeyOf(name));  // made with the caller's settings: the first AddObj keeps them
    return true;
}

eng::Object* ObjectPoolManager::Spawn(const std::string& name, eng::Object* parent) {
    return apManagerScript ? apManagerScript->Spawn(name, parent) : nullptr;
}

int ObjectPoolManager::GetActiveCount(const std::string& name) const {
    return apManagerScript ? apManagerScript->GetActiveCount(name) : 0;
}

int ObjectPoolManager::GetAvailableCount(const std::string& name) const {
    return apManagerScript ? apManagerScript->GetAvailableCount(name) : 0;
}

bool ObjectPoolManager::DespawnPool(const std::string& name) {
    if (!apManagerScript) return false;
    apManagerScript->DespawnPool(name);
    return true;
}

bool ObjectPoolManager::DespawnAll() {
    if (!apManagerScript) return false;
    apManagerScript->DespawnAll();
    return true;
}

bool ObjectPoolManager::RemovePool(const std::string& name) {
    prepared_.erase(name);
    return apManagerScript ? apManagerScript->RemovePool(name) : false;
}

bool ObjectPoolManager::RemoveAll() {
    if (!apManagerScript) return false;
    prepared_.clear();
    apManagerScript->RemoveAll();
    return true;
}
