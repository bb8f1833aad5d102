// AdSystem, the rewarded-advert service: every reward the player earns by watching an advert goes
// through ShowAd. It tries the networks of its fallback order and, when none has an advert, shows the
// game's own house advert; the caller's reward runs only after an advert was watched to the end.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/ads/AdNetworks.h"

namespace eng {
class Scene;
}  // namespace eng

class HouseAd;

// The reward handed to ShowAd: no arguments, no result.
using GiveReward = std::function<void()>;

// Which networks ShowAd tries, in order.
enum class AdSequence : int {
    Orbitads = 0,
    Admob = 1,
    Admob_Facebook = 2,
    Admob_Orbitads = 3,
    Admob_Facebook_Orbitads = 4,
    Facebook = 5,
    Facebook_Admob = 6,
    Facebook_Orbitads = 7,
    Facebook_Admob_Orbitads = 8,
};

enum class AdNetwork { Orbit, Admob, Facebook };

// The networks of a fallback order; empty for a value outside 0..8.
std::vector<AdNetwork> AdSequenceOrder(int adSequence);

class AdSystem : public eng::Object {
  public:
    static AdSystem* Instance;  // the live service, set when it is created

    GiveReward RewardCallBack;  // the pending reward; each ShowAd replaces it
    // Scene settings (Scene/InGame.json, "ads").
    bool Live = false;                            // false: AdMob's test unit, true: the production unit
    int adSequence = static_cast<int>(AdSequence::Admob_Facebook_Orbitads);
    std::vector<AdNetwork> presentNetworks;       // the networks this game uses where they are linked
    std::string orbitGameId;
    std::string admobLiveUnit;
    std::string admobTestUnit;
    std::string facebookPlacement;
    bool houseAds = true;                         // the game's own advert when no network has one
    float houseAdSeconds = 5;                     // the house advert's countdown (real seconds)
    std::vector<std::string> houseGames;          // names of the sibling games the house advert shows

    // Network state.
    std::unique_ptr<ads::AdmobRewardedAd> rewardedAd;         // null until first requested
    std::string admobID;                                      // the AdMob unit in use
    std::unique_ptr<ads::AudienceRewardedVideo> rewardedVideoAd;
    bool isLoaded = false;                                    // an Audience Network video is loaded
    HouseAd* houseAd = nullptr;

    // The service on the canvas with the networks the build links (none: every advert is a house
    // advert). Reads its settings from the scene settings.
    static AdSystem* Make(eng::Scene& scene, const ads::AdClients& clients);

    // Stores the reward, then tries the networks of adSequence in order, stopping at the first that
    // starts an advert; with none, the house advert; without that either, AdLoadFail(). An adSequence
    // outside 0..8 stores the reward and does nothing else.
    void ShowAd(GiveReward reward);
    bool ShowOrbitAds();
    bool ShowAdmob();
    bool ShowFacebookAd();
    // The house advert; true when one is showing (a second ShowAd during it only replaces the reward).
    bool ShowHouseAd();
    // No advert could start: the shop's warning in its advert case, and the time scale back to 1.
    void AdLoadFail();

    // Notifications.
    void OnAdsShowResultCallBack(ads::ShowResult result);  // Orbit, and the house advert
    void HandleRewardedAdOpening() {}
    void HandleRewardedAdFailedToLoad() {}
    void HandleRewardedAdFailedToShow() {}
    void HandleUserEarnedReward();
    void HandleRewardedAdClosed();
    void FacebookDidLoad() { isLoaded = true; }
    void FacebookComplete();
    void FacebookDidClose();
    void FacebookDidFail();
    void FacebookActivityDestroyed();

    void AdmobRequestVideo();  // a new AdMob advert for admobID, loaded
    void FacebookInit();       // a new Audience Network video, loaded

    explicit AdSystem(ads::AdClients clients) : clients_(std::move(clients)) {}
    void Awake() override;      // reads the settings, initialises the networks
    void Update() override;     // lets go of replaced advert objects
    void OnDestroy() override;

  private:
    eng::Routine FinishedCor();       // Orbit and house adverts: the reward at once, then the closing
    eng::Routine DelayedRewardCor();  // AdMob and Audience Network: the reward after 0.1 s of game time
    eng::Routine ClosingCor();        // at the end of the frame, the time scale back to 1
    void ResetTimeScale();
    bool Present(AdNetwork n) const;

    ads::AdClients clients_;
    // Replaced advert objects, kept until the next frame (one may be notifying as it is replaced).
    std::vector<std::shared_ptr<void>> retired_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for callbacks that outlive us
};
