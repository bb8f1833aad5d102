// The boost buttons' timers.
#include "game/boosts/BoostBtn.h"

#include <cstdio>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/board/Board.h"
#include "game/boosts/BoostPanel.h"
#include "game/boosts/Boosts.h"
#include "game/combat/Fight.h"
#include "game/core/GameManager.h"
#include "game/ui/UiKit.h"

// Counts down the boost behind one button and switches that boost on or off to match. The
// remaining time lives in myInfo.boostTimes; `time` is a copy that UpdateBooster refreshes, so a
// change has to reach the bank first. Start, a running tick and a matching booster event all lead
// to UpdateBooster, which redraws the timer and then applies the effect chosen by id.
GameEvent BoostBtn::OnBoostTimeOff;

// SetFillText uses the image and label built here without null checks, so both must exist before
// Start runs.
BoostBtn* BoostBtn::Make(eng::Scene& scene, eng::Object* button, int id) {
    auto* b = scene.Create<BoostBtn>("BoostTimer", button);
    b->id = id;
    auto* fill = ui::MakeImage(scene, b, "FillImage", {92, 92}, {1, 1, 1, 0.45f}, "", eng::Shape::RoundedRect);
    b->fillImage = fill->Get<eng::Image>();
    b->fillImage->cornerRadius = 0.3f;
    b->fillImage->fillMethod = eng::FillMethod::Radial;
    b->fillImage->raycastTarget = false;
    b->timerText = ui::MakeLabel(scene, b, "TimerText", "", 28, eng::Color::White(), eng::TextStyle::Outline, {150, 36});
    b->timerText->outlineColor = ui::kInk;
    b->timerText->owner->localPosition = {0, -26, 0};
    fill->SetActive(false);
    b->timerText->owner->SetActive(false);
    return b;
}

void BoostBtn::Awake() {
    tickSubscription_ = GameManager::OnTimeUpdate.Subscribe([this] { OnTimeUpdate(); });
    boosterSubscription_ = BoostPanel::OnGetBooster.Subscribe([this](int boostId) { OnGetBooster(boostId); });
}

// Both handlers capture `this`, so they must be gone before the object is.
void BoostBtn::OnDestroy() {
    GameManager::OnTimeUpdate.Unsubscribe(tickSubscription_);
    BoostPanel::OnGetBooster.Unsubscribe(boosterSubscription_);
}

void BoostBtn::Start() { UpdateBooster(); }

void BoostBtn::OnTimeUpdate() {
    auto* gm = GameManager::Instance;
    // A finished timer stops here. The tick that takes the bank from 1 to 0 still runs
    // UpdateBooster, which switches the boost off once.
    if (!gm || time <= 0 || id < 0 || static_cast<size_t>(id) >= gm->myInfo.boostTimes.size()) return;
    int& banked = gm->myInfo.boostTimes[static_cast<size_t>(id)];
    if (banked > 0) banked -= 1;
    UpdateBooster();
}

void BoostBtn::OnGetBooster(int boostId) {
    if (boostId == id) UpdateBooster();
}

void BoostBtn::UpdateBooster() {
    auto* gm = GameManager::Instance;
    if (!gm || id < 0 || static_cast<size_t>(id) >= gm->myInfo.boostTimes.size()) return;
    time = gm->myInfo.boostTimes[static_cast<size_t>(id)];
    SetFillText();
    // This branch runs again on each tick while time remains, so the On calls are repeated, not
    // made once per boost.
    if (time > 0) {
        switch (id) {
            case 0: gm->boosts().CashBoostOn(); break;
            case 1: gm->boosts().SpeedBoostOn(); break;
            case 2: gm->boosts().FastBoostOn(); break;
            case 3: gm->boosts().MergeBoostOn(); break;
            default: break;
        }
        return;
    }
    switch (id) {
        case 0: gm->fight().cashBoost = false; break;
        case 1: gm->fight().speedBoost = false; break;
        case 3: gm->board().autoMerge = false; break;
        case 2:
            // The flag drops before the event is raised, so listeners already find the boost off.
            gm->boosts().fastBoost = false;
            gm->boosts().FastBoostOff();
            OnBoostTimeOff.Raise();
            break;
        default: break;
    }
}

// 3661 gives 01:01:01. Hours wrap at 24, so 90000 also reads 01:00:00.
std::string BoostBtn::TimeText(int seconds) {
    const float t = static_cast<float>(seconds);
    const int h = static_cast<int>(t / 3600) % 24;
    const int m = static_cast<int>(t / 60) % 60;
    const int s = seconds % 60;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    return buf;
}

void BoostBtn::SetFillText() {
    const bool shown = time > 0;
    fillImage->owner->SetActive(shown);
    timerText->owner->SetActive(shown);
    if (!shown) return;
    // 45 left of a maxtime of 180 fills a quarter; time banked beyond maxtime stays at full, and a
    // maxtime of 0 avoids the division.
    fillImage->fillAmount = maxtime > 0 ? std::min(1.0f, static_cast<float>(time) / maxtime) : 1.0f;
    timerText->SetText(TimeText(time));
}
