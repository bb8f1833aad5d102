// The app-events service.
#include "game/ads/FbManager.h"

#include "engine/Scene.h"
#include "game/core/GameClock.h"

// Logs the app's activation once the app-events library is initialised, at once or from its
// callback, and stops game time while the library's own screen hides the game.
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
    clock_.SetTimeScale(isGameShown ? 1.0f : 0.0f);
}
