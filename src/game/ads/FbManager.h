// FbManager: the app-events service. When created it logs the app's activation with the app-events
// library, initialising the library first if needed; while the library's own screen hides the game,
// the game stands still. Builds without that library use LocalAppEvents, a quiet stand-in that
// initialises at once and only counts what it was told.
#pragma once

#include <memory>

#include "engine/Object.h"
#include "game/ads/AdNetworks.h"

// The stand-in for builds without the app-events library.
class LocalAppEvents : public ads::AppEventsClient {
  public:
    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInit, std::function<void(bool)> /*onHide*/) override {
        initialized_ = true;
        if (onInit) onInit();
    }
    void ActivateApp() override { ++activations; }
    int activations = 0;

  private:
    bool initialized_ = false;
};

class GameClock;

class FbManager : public eng::Object {
  public:
    // `clock`: the game's time stops while a network's advert covers the game.
    FbManager(std::shared_ptr<ads::AppEventsClient> client, GameClock& clock)
        : client_(std::move(client)), clock_(clock) {}
    void Awake() override;
    void InitCallback();
    void OnHideOrbit(bool isGameShown);
    ads::AppEventsClient* client() const { return client_.get(); }

  private:
    std::shared_ptr<ads::AppEventsClient> client_;
    GameClock& clock_;
};
