// The rewarded-advert service: fallback orders, each network's show operation and notifications,
// the reward routines and the house advert when no network has an advert.
#include "game/ads/AdSystem.h"

#include <string_view>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/ads/HouseAd.h"
#include "game/core/GameClock.h"
#include "game/core/GameManager.h"
#include "game/core/SceneSettings.h"
#include "game/shop/WarningPanel.h"

// Runs one advert at a time on behalf of a stored reward. ShowAd keeps the reward and walks the
// fallback order until a network's show method returns true, which ends the search; the house
// advert comes last. Results come back later as notifications, which start routines that run the
// stored reward, set the time scale back to 1, or do both. Settings have to be read before a
// network is initialised, because they supply the identifiers. Advert objects that get replaced
// wait in a retired list until the next Update.
AdSystem* AdSystem::Instance = nullptr;

// The enum has int as its underlying type, so the cast is valid for any number. A value without a
// case, such as 9, reaches the empty list at the end, which ShowAd takes as a sign to stop.
std::vector<AdNetwork> AdSequenceOrder(int adSequence) {
    using N = AdNetwork;
    switch (static_cast<AdSequence>(adSequence)) {
        case AdSequence::Orbitads: return {N::Orbit};
        case AdSequence::Admob: return {N::Admob};
        case AdSequence::Admob_Facebook: return {N::Admob, N::Facebook};
        case AdSequence::Admob_Orbitads: return {N::Admob, N::Orbit};
        case AdSequence::Admob_Facebook_Orbitads: return {N::Admob, N::Facebook, N::Orbit};
        case AdSequence::Facebook: return {N::Facebook};
        case AdSequence::Facebook_Admob: return {N::Facebook, N::Admob};
        case AdSequence::Facebook_Orbitads: return {N::Facebook, N::Orbit};
        case AdSequence::Facebook_Admob_Orbitads: return {N::Facebook, N::Admob, N::Orbit};
    }
    return {};
}

namespace {

// A key that is absent leaves its member as it was, so the defaults in the class hold for each
// setting separately.
void ReadSettings(AdSystem& ad, eng::Scene& scene) {
    auto text = scene.resources().ReadText(SceneSettings::kResourcePath);
    if (!text) return;  // reported by the game manager
    std::vector<ContentError> errors;
    SceneSettings s = SceneSettings::FromText(*text, SceneSettings::kResourcePath, errors);
    if (!s.Has("ads")) return;  // no advert settings: the defaults
    if (auto v = s.Get<bool>("ads.Live")) ad.Live = *v;
    if (auto v = s.Get<int>("ads.adSequence")) ad.adSequence = *v;
    if (auto v = s.Get<std::vector<std::string>>("ads.networks")) {
        // A list in the settings replaces the old one instead of adding to it; an empty list
        // therefore switches every network off and leaves only the house advert.
        ad.presentNetworks.clear();
        for (const auto& name : *v) {
            if (name == "Orbitads") ad.presentNetworks.push_back(AdNetwork::Orbit);
            else if (name == "Admob") ad.presentNetworks.push_back(AdNetwork::Admob);
            else if (name == "Facebook") ad.presentNetworks.push_back(AdNetwork::Facebook);
            else ErrorLog::Report({SceneSettings::kResourcePath, "ads.networks", "unknown network '" + name + "'"});
        }
    }
    if (auto v = s.Get<std::string>("ads.orbitGameId")) ad.orbitGameId = *v;
    if (auto v = s.Get<std::string>("ads.admobLiveUnit")) ad.admobLiveUnit = *v;
    if (auto v = s.Get<std::string>("ads.admobTestUnit")) ad.admobTestUnit = *v;
    if (auto v = s.Get<std::string>("ads.facebookPlacement")) ad.facebookPlacement = *v;
    if (auto v = s.Get<bool>("ads.houseAds")) ad.houseAds = *v;
    // Only a value above 0 and up to 60 is taken: 60 is accepted, while 0 or 90 leaves the default
    // of 5 seconds.
    if (auto v = s.Get<float>("ads.houseAdSeconds"); v && *v > 0 && *v <= 60) ad.houseAdSeconds = *v;
    if (auto v = s.Get<std::vector<std::string>>("ads.houseGames")) ad.houseGames = *v;
}

}  // namespace

AdSystem* AdSystem::Make(eng::Scene& scene, const ads::AdClients& clients) {
    return scene.Create<AdSystem>("AdSystem", scene.CanvasRoot(), clients);
}

// Tells only whether the settings list the network; callers also check that its client is linked.
bool AdSystem::Present(AdNetwork n) const {
    for (AdNetwork p : presentNetworks)
        if (p == n) return true;
    return false;
}

void AdSystem::Awake() {
    Instance = this;
    ReadSettings(*this, GetScene());
    houseAd = HouseAd::Make(GetScene(), GetScene().CanvasRoot(), houseGames);
    if (Present(AdNetwork::Orbit) && clients_.orbit) clients_.orbit->Initialize(orbitGameId);
    if (Present(AdNetwork::Admob) && clients_.admob) {
        // The unit has to be chosen before the request, which reads admobID.
        admobID = Live ? admobLiveUnit : admobTestUnit;
        AdmobRequestVideo();
    }
    if (Present(AdNetwork::Facebook) && clients_.audience) FacebookInit();
}

// The shared flag drops first, so an Orbit or house advert result that comes later finds it false
// and leaves the destroyed service alone.
void AdSystem::OnDestroy() {
    *alive_ = false;
    if (rewardedVideoAd) rewardedVideoAd->Dispose();
    rewardedVideoAd.reset();
    rewardedAd.reset();
    retired_.clear();
    // A newer service may have taken Instance already, and then it keeps its place.
    if (Instance == this) Instance = nullptr;
}

// With adSequence 7 and no video loaded, ShowFacebookAd starts a load and returns false, then
// Orbit is tried, then the house advert. The load begun on the way can serve a later call.
void AdSystem::ShowAd(GiveReward reward) {
    RewardCallBack = std::move(reward);
    const auto order = AdSequenceOrder(adSequence);
    if (order.empty()) return;
    for (AdNetwork n : order) {
        bool started = false;
        switch (n) {
            case AdNetwork::Orbit: started = ShowOrbitAds(); break;
            case AdNetwork::Admob: started = ShowAdmob(); break;
            case AdNetwork::Facebook: started = ShowFacebookAd(); break;
        }
        if (started) return;
    }
    if (ShowHouseAd()) return;
    AdLoadFail();
}

bool AdSystem::ShowOrbitAds() {
    auto* orbit = Present(AdNetwork::Orbit) ? clients_.orbit.get() : nullptr;
    if (!orbit) return false;
    if (!orbit->IsInitialized()) {
        // Initialisation is only started here, so this call falls through to the next network.
        orbit->Initialize(orbitGameId);
        return false;
    }
    if (!orbit->IsReady()) return false;
    // The callback holds a weak pointer, so it neither keeps the flag alive nor touches the
    // service once the flag is gone or false.
    std::weak_ptr<bool> alive = alive_;
    orbit->Show([this, alive](ads::ShowResult r) {
        if (auto a = alive.lock(); a && *a) OnAdsShowResultCallBack(r);
    });
    return true;
}

bool AdSystem::ShowAdmob() {
    if (!Present(AdNetwork::Admob) || !clients_.admob) return false;
    if (rewardedAd && rewardedAd->IsLoaded()) {
        rewardedAd->Show();
        return true;
    }
    // Nothing is loaded, so a fresh request replaces the old one for a later call.
    AdmobRequestVideo();
    return false;
}

bool AdSystem::ShowFacebookAd() {
    if (!Present(AdNetwork::Facebook) || !clients_.audience) return false;
    if (!isLoaded || !rewardedVideoAd) {
        FacebookInit();
        return false;
    }
    rewardedVideoAd->Show();
    // A video is shown once; until the next didLoad, a further call goes to FacebookInit.
    isLoaded = false;
    return true;
}

// False only when house adverts are off or the card was not made, which sends ShowAd on to
// AdLoadFail.
bool AdSystem::ShowHouseAd() {
    if (!houseAds || !houseAd) return false;
    if (houseAd->IsShowing()) return true;  // the advert under way pays the newest reward
    std::weak_ptr<bool> alive = alive_;
    houseAd->Show(houseAdSeconds, [this, alive](ads::ShowResult r) {
        if (auto a = alive.lock(); a && *a) OnAdsShowResultCallBack(r);
    });
    return true;
}

void AdSystem::AdLoadFail() {
    // The warning's advert case: the "other" row 15 message and the "shop" row 0 button, no close cross.
    if (auto* warning = WarningPanel::Instance) warning->SetInfo(2);
    // No advert started, so no closing routine will come to do this.
    ResetTimeScale();
}

void AdSystem::AdmobRequestVideo() {
    if (!clients_.admob) return;
    ads::AdmobHandlers h;
    h.opening = [this] { HandleRewardedAdOpening(); };
    h.failedToLoad = [this] { HandleRewardedAdFailedToLoad(); };
    h.failedToShow = [this] { HandleRewardedAdFailedToShow(); };
    h.userEarnedReward = [this] { HandleUserEarnedReward(); };
    h.closed = [this] { HandleRewardedAdClosed(); };
    // The advert object belongs to the service: its notifications cannot outlive it. The one it
    // replaces may be the one notifying right now, so it goes at the next frame.
    if (rewardedAd) retired_.push_back(std::move(rewardedAd));
    rewardedAd = clients_.admob->CreateRewardedAd(admobID, std::move(h));
    if (rewardedAd) rewardedAd->Load();
}

void AdSystem::FacebookInit() {
    if (!clients_.audience) return;
    if (rewardedVideoAd) {
        rewardedVideoAd->Dispose();
        // The shared pointer to void takes over the deleter, so the right destructor still runs
        // when the list is cleared.
        retired_.push_back(std::move(rewardedVideoAd));
    }
    // Cleared before Load, so that a didLoad arriving during that call is not wiped out.
    isLoaded = false;
    ads::AudienceHandlers h;
    h.didLoad = [this] { FacebookDidLoad(); };
    // Events of no interest get empty functions, because calling an unset std::function throws.
    h.didFailWithError = [] {};
    h.willLogImpression = [] {};
    h.didClick = [] {};
    h.didSucceed = [] {};
    h.didFail = [this] { FacebookDidFail(); };
    h.didClose = [this] { FacebookDidClose(); };
    h.activityDestroyed = [this] { FacebookActivityDestroyed(); };
    h.complete = [this] { FacebookComplete(); };
    rewardedVideoAd = clients_.audience->CreateRewardedVideo(facebookPlacement, std::move(h));
    if (rewardedVideoAd) rewardedVideoAd->Load();
}

// Skipped and Failed are treated alike: the game resumes and no reward is paid.
void AdSystem::OnAdsShowResultCallBack(ads::ShowResult result) {
    if (result == ads::ShowResult::Finished)
        StartRoutine(FinishedCor());
    else
        StartRoutine(ClosingCor());
}

void AdSystem::HandleUserEarnedReward() { StartRoutine(DelayedRewardCor()); }

// The next advert is requested at once. The closing one may be the caller here, which is why the
// request retires it instead of destroying it.
void AdSystem::HandleRewardedAdClosed() {
    AdmobRequestVideo();
    StartRoutine(ClosingCor());
}

void AdSystem::FacebookComplete() { StartRoutine(DelayedRewardCor()); }

void AdSystem::FacebookDidClose() { FacebookInit(); }

void AdSystem::FacebookDidFail() { StartRoutine(ClosingCor()); }

void AdSystem::FacebookActivityDestroyed() { StartRoutine(ClosingCor()); }

// The reward runs before the closing, so the time scale ends at 1 even if the reward changes it.
eng::Routine AdSystem::FinishedCor() {
    if (RewardCallBack) RewardCallBack();
    co_await ClosingCor();
}

// The wait runs on game time: at time scale 0 it stands still until a closing routine sets the
// scale to 1.
eng::Routine AdSystem::DelayedRewardCor() {
    co_await eng::WaitSeconds(0.1);
    if (RewardCallBack) RewardCallBack();
}

eng::Routine AdSystem::ClosingCor() {
    co_await eng::EndOfFrame();
    ResetTimeScale();
}

// Without a game manager the scene's clock is set directly, with a fixed step of 0.02 s, or 50
// steps per second.
void AdSystem::ResetTimeScale() {
    if (auto* gm = GameManager::Instance) {
        gm->clock().SetTimeScale(1);
    } else {
        GetScene().clock().timeScale = 1;
        GetScene().clock().fixedDeltaTime = 0.02f;
    }
}

void AdSystem::Update() { retired_.clear(); }
