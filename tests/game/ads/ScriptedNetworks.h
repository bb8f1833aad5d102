// Scripted advert networks for tests: each can be told whether it has an advert loaded, and the test
// ends a shown advert as the network would (finished, skipped or failed). Every call is counted.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/AdNetworks.h"
#include "game/ads/AdSystem.h"
#include "harness/Harness.h"

namespace purr::adtest {

struct ScriptedOrbit : ads::OrbitAdsClient {
    bool initialized = true;
    bool ready = false;
    int initCalls = 0;
    int shows = 0;
    std::function<void(ads::ShowResult)> pending;
    void Initialize(const std::string&) override {
        ++initCalls;
        initialized = true;
    }
    bool IsInitialized() const override { return initialized; }
    bool IsReady() const override { return ready; }
    void Show(std::function<void(ads::ShowResult)> onResult) override {
        ++shows;
        ready = false;
        pending = std::move(onResult);
    }
    void End(ads::ShowResult r) {
        auto p = std::move(pending);
        pending = nullptr;
        if (p) p(r);
    }
};

struct ScriptedAdmob : ads::AdmobClient {
    // Whether the next advert created loads.
    bool loads = false;
    int created = 0;
    int shows = 0;
    ads::AdmobHandlers live;  // the handlers of the newest advert
    struct Ad : ads::AdmobRewardedAd {
        ScriptedAdmob* owner;
        bool loaded = false;
        explicit Ad(ScriptedAdmob* o) : owner(o) {}
        void Load() override { loaded = owner->loads; }
        bool IsLoaded() const override { return loaded; }
        void Show() override {
            ++owner->shows;
            loaded = false;
        }
    };
    std::unique_ptr<ads::AdmobRewardedAd> CreateRewardedAd(const std::string&, ads::AdmobHandlers h) override {
        ++created;
        live = std::move(h);
        return std::make_unique<Ad>(this);
    }
    // The shown advert watched to the end and closed.
    void Finish() {
        auto h = live;
        h.userEarnedReward();
        h.closed();
    }
    void Skip() { live.closed(); }
};

struct ScriptedAudience : ads::AudienceClient {
    bool loads = false;
    int created = 0;
    int shows = 0;
    ads::AudienceHandlers live;
    struct Video : ads::AudienceRewardedVideo {
        ScriptedAudience* owner;
        explicit Video(ScriptedAudience* o) : owner(o) {}
        void Load() override {
            if (owner->loads) owner->live.didLoad();
        }
        void Show() override { ++owner->shows; }
        void Dispose() override {}
    };
    std::unique_ptr<ads::AudienceRewardedVideo> CreateRewardedVideo(const std::string&,
                                                                    ads::AudienceHandlers h) override {
        ++created;
        live = std::move(h);
        return std::make_unique<Video>(this);
    }
    void Finish() {
        auto h = live;
        h.complete();
        h.didClose();
    }
    void Fail() { live.didFail(); }
};

// The three scripted networks, handed to the game through the harness.
struct Networks {
    std::shared_ptr<ScriptedOrbit> orbit = std::make_shared<ScriptedOrbit>();
    std::shared_ptr<ScriptedAdmob> admob = std::make_shared<ScriptedAdmob>();
    std::shared_ptr<ScriptedAudience> audience = std::make_shared<ScriptedAudience>();
    HarnessOptions Options(HarnessOptions o = {}) const {
        auto clients = std::make_shared<ads::AdClients>();
        clients->orbit = orbit;
        clients->admob = admob;
        clients->audience = audience;
        o.services.adClients = clients;
        return o;
    }
};

}  // namespace purr::adtest
