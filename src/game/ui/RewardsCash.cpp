// The cash counter: a rising label with the amount, then the counter pops and the cash is credited.
#include "game/ui/Rewards.h"

#include "game/core/GameManager.h"

#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "engine/Visuals.h"
#include "game/core/NumberFormat.h"
#include "game/core/SafeMath.h"
#include "game/ui/MainScreen.h"
#include "game/ui/PanelStack.h"
#include "game/ui/UiKit.h"

namespace {
// Credits cash together with a short show at the counter: a label rises, the counter swells, the
// total changes, the counter shrinks back. The labels form a small pool shared by all calls, and a
// label's active flag tells whether it is in use. A call that finds no free label or no counter
// skips the show and credits directly.
constexpr int kPlusCashLabels = 6;
constexpr float kRise = 50;
}  // namespace

void Rewards::CashTextProc(int cash) {
    eng::Label* counter = panelStack_.mainScreen ? panelStack_.mainScreen->cashText : nullptr;
    eng::Scene& scene = gm_.GetScene();
    // Built on the first call that finds a counter, because the labels copy its parent, position
    // and anchor. They rest 40 below it and rise 50, ending 10 above.
    if (plusCashTexts.empty() && counter) {
        for (int i = 0; i < kPlusCashLabels; ++i) {
            auto* label =
                ui::MakeLabel(scene, counter->owner->GetParent(), "PlusCash", "", 36,
                              eng::Color::FromBytes(255, 221, 87), eng::TextStyle::Outline, {220, 50});
            label->outlineColor = ui::kInk;
            label->owner->localPosition = counter->owner->localPosition + eng::Vec3(0, -40, 0);
            label->owner->uiAnchor = counter->owner->uiAnchor;
            label->owner->SetActive(false);
            plusCashTexts.push_back(label);
        }
    }
    eng::Label* label = nullptr;
    for (eng::Label* l : plusCashTexts)
        if (!l->owner->activeSelf()) {
            label = l;
            break;
        }
    if (!label || !counter) {
        // Every label is rising already (or there is no counter): the cash is credited at once rather
        // than lost.
        SafeMath::AddTo(gm_.myInfo.cash, cash);
        if (counter) counter->SetText(NumberFormat::MoneyForm(gm_.myInfo.cash));
        return;
    }
    eng::Object* obj = label->owner;
    eng::Object* counterObj = counter->owner;
    label->SetText(NumberFormat::MoneyForm(cash));
    obj->SetActive(true);
    // A reference to the scene's own tweens, so the callbacks may capture it by reference and use
    // it after this method returns.
    eng::Tweens& tw = scene.tweens();
    tw.MoveLocalY(obj, kRise, 0.15f)
        .Relative()
        .Ease(gm_.plusCashEase)
        .OnComplete([this, obj, counterObj, counter, cash, &tw] {
            tw.Scale(counterObj, 1.5f, 0.1f)
                .Ease(gm_.CashEase)
                .OnComplete([this, obj, counterObj, counter, cash, &tw] {
                    // The total changes only here, about 0.25 s after the call: 100 with 30 more
                    // stays 100 until the swell ends.
                    SafeMath::AddTo(gm_.myInfo.cash, cash);
                    counter->SetText(NumberFormat::MoneyForm(gm_.myInfo.cash));
                    tw.Scale(counterObj, 1.0f, 0.1f).Ease(gm_.CashEase);
                    // Undoes the relative rise, or the label would start 50 higher at each use;
                    // hiding it then frees it for the next call.
                    obj->localPosition.y -= kRise;
                    obj->SetActive(false);
                });
        });
}
