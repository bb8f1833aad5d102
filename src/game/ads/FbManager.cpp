// The app-events service.
#include "game/ads/FbManager.h"

#include "engine/Scene.h"
#include "game/core/GameClock.h"
#include "game/core/GameManager.h"

void FbManager::Awake() {
    if (!client_) client_ = std::make_shared<LocalAppEvents>();
    if (client_->IsInitialized()) {
        client_->ActivateApp();
        return;
    }
    client_->Init([this] { InitCallback(); }, [this](bool shown) { OnHideOrbit(shown); });
}

void FbManager::InitCallback() {
    if (client_->IsInitialized()) client_->ActivateApp();
}

void FbManager::OnHideOrbit(bool isGameShown) {
    if (auto* gm = GameManager::Instance)
        gm->clock().SetTimeScale(isGameShown ? 1.0f : 0.0f);
    else
        GetScene().clock().timeScale = isGameShown ? 1.0f : 0.0f;
}
