// The three rewarded-video advert networks as the advert service sees them: one small interface per
// network, holding only the operations the service uses. A phone build links each network's own
// library behind its interface; the desktop and browser builds link none, and tests link scripted
// ones. Every notification must reach the service on the game's main thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ads {

// How an Orbit advert (or the game's own house advert) ended.
enum class ShowResult { Failed, Skipped, Finished };

// The Orbit network: initialised with the game identifier; shows its default placement.
class OrbitAdsClient {
  public:
    virtual ~OrbitAdsClient() = default;
    virtual void Initialize(const std::string& gameId) = 0;
    virtual bool IsInitialized() const = 0;
    // An advert of the default placement is ready to show.
    virtual bool IsReady() const = 0;
    // Shows the default placement; `onResult` is called once when it ends.
    virtual void Show(std::function<void(ShowResult)> onResult) = 0;
};

// The AdMob notifications of one rewarded advert.
struct AdmobHandlers {
    std::function<void()> opening, failedToLoad, failedToShow, userEarnedReward, closed;
};

// One AdMob rewarded advert for one unit identifier.
class AdmobRewardedAd {
  public:
    virtual ~AdmobRewardedAd() = default;
    // Builds a default request and loads it.
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class AdmobClient {
  public:
    virtual ~AdmobClient() = default;
    // A new rewarded advert for `unitId` with its five notifications subscribed.
    virtual std::unique_ptr<AdmobRewardedAd> CreateRewardedAd(const std::string& unitId,
                                                              AdmobHandlers handlers) = 0;
};

// The Audience Network notifications of one rewarded video.
struct AudienceHandlers {
    std::function<void()> didLoad, didFailWithError, willLogImpression, didClick, didSucceed, didFail,
        didClose, activityDestroyed, complete;
};

// One Audience Network rewarded video for the placement identifier (without reward data).
class AudienceRewardedVideo {
  public:
    virtual ~AudienceRewardedVideo() = default;
    virtual void Load() = 0;
    virtual void Show() = 0;
    virtual void Dispose() = 0;
};

class AudienceClient {
  public:
    virtual ~AudienceClient() = default;
    // A new rewarded video registered with the service, its notifications set.
    virtual std::unique_ptr<AudienceRewardedVideo> CreateRewardedVideo(const std::string& placementId,
                                                                       AudienceHandlers handlers) = 0;
};

// The networks a build links. A missing one (null) can never start an advert.
struct AdClients {
    std::shared_ptr<OrbitAdsClient> orbit;
    std::shared_ptr<AdmobClient> admob;
    std::shared_ptr<AudienceClient> audience;
};

// The app-events library of the Audience Network's maker (not the advert network): initialise it
// with two callbacks, ask whether it is initialised, log the app-activation event.
class AppEventsClient {
  public:
    virtual ~AppEventsClient() = default;
    virtual bool IsInitialized() const = 0;
    // `onInit` runs when initialisation ends; `onHide(isGameShown)` when the library's own screen
    // hides the game or gives it back.
    virtual void Init(std::function<void()> onInit, std::function<void(bool)> onHide) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace ads
