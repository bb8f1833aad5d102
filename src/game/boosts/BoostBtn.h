// BoostBtn: one boost's main-screen button. Its fill and "00:00:00" label show the banked time; every
// wall-clock second it takes one second off that boost while time is left, and it switches the boost's
// effect on while there is time and off when there is none.
#pragma once

#include "engine/Object.h"
#include "game/core/GameEvent.h"

namespace eng {
class Image;
class Label;
class Scene;
}  // namespace eng

class BoostBtn : public eng::Object {
  public:
    int id = 0;                        // the boost: 0 cash, 1 speed, 2 fast, 3 merge
    eng::Image* fillImage = nullptr;   // over the button: the share of maxtime left
    eng::Label* timerText = nullptr;   // the time left
    float maxtime = 3600;              // the time that shows as a full fill
    int time = 0;                      // the button's copy of boostTimes[id]
    // Raised when the fast boost is found without time (the settings' fast switch shows off).
    static GameEvent OnBoostTimeOff;

    // The fill and label on the main-screen button object `button` of boost `id`.
    static BoostBtn* Make(eng::Scene& scene, eng::Object* button, int id);

    // Reads the banked time, shows it, and switches the boost on (time left) or off.
    void UpdateBooster();
    // The wall-clock tick: one second less while time is left.
    void OnTimeUpdate();
    // An advert added time to boost `boostId`.
    void OnGetBooster(int boostId);
    // Fill = time / maxtime and the label "hh:mm:ss", both only while time is left.
    void SetFillText();
    // The label of `seconds` as the buttons show it: 3599 is "00:59:59", 3600 "01:00:00".
    static std::string TimeText(int seconds);

    void Awake() override;      // subscribes to the tick and to the boost panel's rewards
    void Start() override;      // the first UpdateBooster
    void OnDestroy() override;  // unsubscribes

  private:
    int tickSubscription_ = 0;
    int boosterSubscription_ = 0;
};
