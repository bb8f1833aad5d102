// Reward flights and counters: coins, stars and diamonds flying home (FlyProc), the stars of a stage
// clear (StarProc) and the big announcement (BigTextProc). Stars and diamonds are credited at once;
// cash only when its flight has landed, through the cash counter.
#include "game/ui/Rewards.h"

#include <memory>
#include <string>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/core/GameManager.h"
#include "game/core/NumberFormat.h"
#include "game/core/SafeMath.h"
#include "game/ui/MainScreen.h"
#include "game/ui/PanelStack.h"
#include "game/ui/RewardView.h"
#include "game/ui/SceneServices.h"
#include "game/ui/UiKit.h"

namespace {

// Canvas position of an object of either space.
eng::Vec3 CanvasPos(eng::Scene& scene, const eng::Object* obj) {
    if (!obj) return {};
    // Interface objects already sit in canvas space and pass through unchanged. A world object
    // goes world, then screen, then canvas, and its depth is dropped to 0, so both kinds can be
    // the ends of one flight.
    if (obj->IsUI()) return obj->GetPosition();
    auto& cam = scene.camera();
    const eng::Vec2 screen = cam.WorldToScreen(obj->GetPosition().xy());
    const eng::Vec2 canvas = cam.ScreenToCanvas(screen);
    return {canvas.x, canvas.y, 0};
}

// Settles a flight that another one takes over, so its reward is never lost.
void TakeOver(std::shared_ptr<RewardView::Flight>& slot) {
    if (slot && !slot->settled) {
        // Marked before settle runs, so the reward is paid once: a piece of the old flight that
        // still lands finds settled true and leaves the count alone.
        slot->settled = true;
        if (slot->settle) slot->settle();
    }
    // The slot gets a new object instead of a reset one. Callbacks of the old flight hold their
    // own shared pointer to the old object, so they cannot count down the new flight.
    slot = std::make_shared<RewardView::Flight>();
}

// Where stars (id 1) and diamonds (id 2) land and their "+amount" rises: the main screen's counter of
// that money, so the reward is seen going where it is counted; the shop button without the counters.
eng::Object* MoneyLanding(GameManager& gm, int id) {
    if (gm.panelStack().mainScreen) {
        eng::Label* counter = id == 1   ? gm.panelStack().mainScreen->starText
                              : id == 2 ? gm.panelStack().mainScreen->diamondText
                                        : nullptr;
        // The counter's parent is returned, not the label, so the pop scales the whole group.
        // Another id, a missing counter or a counter without a parent falls through to shopBtn.
        if (counter && counter->owner->GetParent()) return counter->owner->GetParent();
    }
    return gm.rewards().shopBtn;
}

// One label serves successive rewards, so its running tweens are killed before it is placed again.
// It starts 50 above the landing and climbs 50 more in half a second: for a landing at y 400 it
// goes from 450 to 500, then is hidden and put back at 400.
void RisePlusLabel(GameManager& gm, eng::Label* label, int value, eng::Object* landing) {
    auto& tweens = gm.GetScene().tweens();
    eng::Object* obj = label->owner;
    tweens.KillTweens(obj);
    const eng::Vec3 home = CanvasPos(gm.GetScene(), landing);
    obj->SetPosition(home + eng::Vec3{0, 50, 0});
    label->SetText("+" + NumberFormat::MoneyForm(value));
    obj->SetActive(true);
    tweens.Move(obj, {0, 50, 0}, 0.5f).Relative().Ease(gm.plusCashEase).OnComplete([obj, home] {
        obj->SetActive(false);
        obj->SetPosition(home);
    });
}

// The main screen's star and diamond counters show the record once a flight has landed (the record
// was credited when it took off).
void ShowStarsAndDiamonds(GameManager& gm) {
    if (!gm.panelStack().mainScreen) return;
    // The text comes from the totals in myInfo and not from the flight's own amount, so it is
    // right even when several rewards were credited in the meantime.
    if (gm.panelStack().mainScreen->starText)
        gm.panelStack().mainScreen->starText->SetText(NumberFormat::MoneyForm(gm.myInfo.star));
    if (gm.panelStack().mainScreen->diamondText)
        gm.panelStack().mainScreen->diamondText->SetText(NumberFormat::MoneyForm(gm.myInfo.diamond));
}

// The scale jumps to 1.3 and shrinks to 1 in 0.2 s. Both are absolute values, so pops in quick
// succession do not add up, and the landing is expected to rest at scale 1.
void PopLanding(GameManager& gm, eng::Object* landing) {
    if (!landing) return;
    auto& tweens = gm.GetScene().tweens();
    landing->localScale = {1.3f, 1.3f, 1};
    tweens.Scale(landing, eng::Vec3{1, 1, 1}, 0.2f);
}

}  // namespace

// Has to run before the first flight, as it makes the pieces and labels that the flights reuse. It
// appends to flyObjs and starObjs, so it is meant to run once per view.
void RewardView::Build(GameManager& gm) {
    eng::Scene& scene = GetScene();
    // An anchor is made only where none is set, so one assigned earlier is kept. This one hangs in
    // the top right corner, the cash one in the top left.
    if (!gm.rewards().shopBtn) {
        gm.rewards().shopBtn = scene.Create<eng::Object>("ShopBtnAnchor", scene.CanvasRoot());
        gm.rewards().shopBtn->uiAnchor = {1, 1};
        gm.rewards().shopBtn->localPosition = {-120, -60, 0};
    }
    if (!gm.rewards().cashPos) {
        gm.rewards().cashPos = scene.Create<eng::Object>("CashPos", scene.CanvasRoot());
        gm.rewards().cashPos->uiAnchor = {0, 1};
        gm.rewards().cashPos->localPosition = {120, -60, 0};
    }
    // The pieces rest hidden under this object, which sits above the rest of the interface.
    for (int i = 0; i < kFlyPieces; ++i) {
        // MakeImage fixes shape and colour here; FlyProc later swaps only the picture to suit the
        // kind of money.
        auto* piece = ui::MakeImage(scene, this, "Fly" + std::to_string(i), {56, 56}, eng::Color::White(),
                                    moneySprites[0], eng::Shape::Circle);
        piece->Get<eng::Image>()->raycastTarget = false;
        piece->SetActive(false);
        flyObjs.push_back(piece->Get<eng::Image>());
    }
    // The stars rest where they are earned: at the reward gauge beside the stage row.
    auto* starHome = scene.Create<eng::Object>("StarHome", scene.CanvasRoot());
    starHome->uiAnchor = {0.5f, 1.0f};
    starHome->localPosition = {362, -46, 0};
    for (int i = 0; i < kStarPieces; ++i) {
        // The stars are children of starHome, so local position zero is their resting place, and
        // StarProc resets them to it.
        auto* star = ui::MakeImage(scene, starHome, "Star" + std::to_string(i), {56, 56},
                                   eng::Color::FromBytes(255, 214, 60), moneySprites[1], eng::Shape::Circle);
        star->Get<eng::Image>()->raycastTarget = false;
        star->SetActive(false);
        starObjs.push_back(star);
    }
    shopValueText = ui::MakeLabel(scene, this, "ShopValueText", "", 40, eng::Color::White(),
                                  eng::TextStyle::Outline, {260, 56});
    // The icon is a child of the label's object and so moves, shows and hides with it. FlyProc
    // sets its picture for stars or diamonds.
    auto* icon = ui::MakeImage(scene, shopValueText->owner, "Icon", {40, 40}, eng::Color::White(),
                               moneySprites[2], eng::Shape::Circle);
    icon->localPosition = {-100, 0, 0};
    shopValueIcon = icon->Get<eng::Image>();
    shopValueIcon->raycastTarget = false;
    shopValueText->owner->SetActive(false);
    starValueText = ui::MakeLabel(scene, this, "StarValueText", "", 40, eng::Color::FromBytes(255, 230, 90),
                                  eng::TextStyle::Outline, {260, 56});
    starValueText->owner->SetActive(false);
    bigText = ui::MakeLabel(scene, this, "BigText", "", 110, eng::Color::White(), eng::TextStyle::Outline,
                            {1400, 160});
    bigText->owner->localPosition = {0, 120, 0};
    bigText->owner->SetActive(false);
    // Kept because BigTextProc fades the label's own outline colour and needs the full one to
    // start from and return to.
    bigTextOutline = bigText->outlineColor;
}

// Each flight counts its pieces down in a shared Flight object, and its settle function runs once:
// when the last piece lands, or earlier if the next FlyProc takes the slot over. For cash, settle
// is what credits the money; for stars and diamonds it only updates the display.
void Rewards::FlyProc(int value, int id, eng::Object* startPos) {
    if (!rewardView) return;
    RewardView& view = *rewardView;
    eng::Scene& scene = gm_.GetScene();
    auto& tweens = scene.tweens();
    auto& rnd = scene.random();

    eng::Object* landing = cashPos;
    // Credited before TakeOver below, so if that settles an older flight, the counters it redraws
    // already include this amount. With 15 stars and 3 more flying, the older flight shows 18.
    if (id == 1) SafeMath::AddTo(gm_.myInfo.star, value);
    if (id == 2) SafeMath::AddTo(gm_.myInfo.diamond, value);
    if (id == 1 || id == 2) {
        SceneServices::PlaySound("ShopValue");
        view.shopValueIcon->picture = view.moneySprites[id];
        landing = MoneyLanding(gm_, id);
    }

    // A flight still in the air is settled now, because its pieces are about to be reused. For
    // cash this starts CashTextProc with the old amount at once.
    TakeOver(view.flyFlight);
    auto flight = view.flyFlight;
    flight->remaining = static_cast<int>(view.flyObjs.size());
    flight->settle = [this, value, id, landing] {
        PopLanding(gm_, landing);
        // CashTextProc credits the amount, raises its own label and redraws the counter, so cash
        // needs nothing from the steps below.
        if (id == 0) {
            CashTextProc(value);
            return;
        }
        ShowStarsAndDiamonds(gm_);
        if (rewardView) RisePlusLabel(gm_, rewardView->shopValueText, value, landing);
    };
    // Without pieces no landing would ever bring the count to zero, so the flight is settled on
    // the spot through TakeOver.
    if (flight->remaining == 0) {
        TakeOver(view.flyFlight);
        return;
    }

    // Both ends are worked out once, at takeoff; the pieces do not follow an object that moves
    // later.
    const eng::Vec3 start = CanvasPos(scene, startPos);
    const eng::Vec3 home = CanvasPos(scene, landing);
    for (eng::Image* img : view.flyObjs) {
        eng::Object* piece = img->owner;
        // The piece may still be flying for the flight just taken over; its old tweens would pull
        // against the new ones.
        tweens.KillTweens(piece);
        img->picture = view.moneySprites[(id >= 0 && id <= 2) ? id : 0];
        piece->SetPosition(start);
        piece->localRotation = 0;
        piece->SetActive(true);
        tweens.Rotate(piece, static_cast<float>(rnd.Range(-400, 400)), 1.5f).Relative().Ease(gm_.flyEase);
        const eng::Vec3 scatter{static_cast<float>(rnd.Range(-300, 300)),
                                static_cast<float>(rnd.Range(-300, 300)), 0};
        // A separate return time for each piece makes them land one by one. With the 0.4 s scatter
        // before it, a piece lands about 0.8 to 1.7 s after takeoff.
        const float back = rnd.Range(0.4f, 1.3f);
        tweens.Move(piece, scatter, 0.4f)
            .Relative()
            .Ease(gm_.flyEase)
            .OnComplete([this, piece, home, back, flight] {
                // The return starts only when the scatter has ended, since it is an absolute move
                // to home from wherever the piece then is.
                gm_.GetScene()
                    .tweens()
                    .Move(piece, home, back)
                    .Ease(gm_.flyEase2)
                    .OnComplete([piece, flight] {
                        piece->SetActive(false);
                        if (flight->settled) return;
                        // Only the landing that takes the count to zero settles: with three pieces
                        // it goes 2, 1, 0 and the third one pays.
                        if (--flight->remaining == 0) {
                            flight->settled = true;
                            flight->settle();
                        }
                    });
            });
    }
}

// Works like FlyProc but with its own flight slot, pieces and label, so a stage clear and a coin
// flight can overlap without settling each other. The stars start from their resting place, and
// without a view the total is still credited.
void Rewards::StarProc(int value) {
    if (!rewardView) {
        SafeMath::AddTo(gm_.myInfo.star, value);
        return;
    }
    RewardView& view = *rewardView;
    eng::Scene& scene = gm_.GetScene();
    auto& tweens = scene.tweens();
    auto& rnd = scene.random();

    eng::Object* landing = MoneyLanding(gm_, 1);
    view.starValueText->owner->SetPosition(CanvasPos(scene, landing) + eng::Vec3{0, 50, 0});
    SceneServices::PlaySound("ShopValue");
    SafeMath::AddTo(gm_.myInfo.star, value);

    TakeOver(view.starFlight);
    auto flight = view.starFlight;
    flight->remaining = static_cast<int>(view.starObjs.size());
    flight->settle = [this, value, landing] {
        PopLanding(gm_, landing);
        ShowStarsAndDiamonds(gm_);
        if (rewardView) RisePlusLabel(gm_, rewardView->starValueText, value, landing);
    };
    const eng::Vec3 home = CanvasPos(scene, landing);
    for (eng::Object* star : view.starObjs) {
        tweens.KillTweens(star);
        // A star whose flight was cut short can be anywhere on its path, so position and rotation
        // are reset before it is shown.
        star->localPosition = {0, 0, 0};
        star->localRotation = 0;
        star->SetActive(true);
        tweens.Rotate(star, static_cast<float>(rnd.Range(-400, 400)), 1.5f).Relative().Ease(gm_.flyEase);
        // Random(0, -400) counts down from 0 to -399: the stars scatter right and downward.
        const eng::Vec3 scatter{static_cast<float>(rnd.Range(0, 500)), -static_cast<float>(rnd.Range(0, 400)),
                                0};
        // With the 0.4 s scatter, the stars land about 1.1 to 1.6 s after takeoff.
        const float back = rnd.Range(0.7f, 1.2f);
        tweens.Move(star, scatter, 0.4f)
            .Relative()
            .Ease(gm_.flyEase)
            .OnComplete([this, star, home, back, flight] {
                gm_.GetScene()
                    .tweens()
                    .Move(star, home, back)
                    .Ease(gm_.flyEase2)
                    .OnComplete([this, star, flight] {
                        // The spin lasts 1.5 s and can outlive the landing, so it is stopped
                        // before the star is hidden and sent back to its rest.
                        gm_.GetScene().tweens().KillTweens(star);
                        star->SetActive(false);
                        star->localPosition = {0, 0, 0};
                        if (flight->settled) return;
                        if (--flight->remaining == 0) {
                            flight->settled = true;
                            flight->settle();
                        }
                    });
            });
    }
}

void Rewards::BigTextProc(const std::string& str) {
    if (!rewardView) return;
    eng::Label* label = rewardView->bigText;
    eng::Object* obj = label->owner;
    auto& tweens = gm_.GetScene().tweens();
    tweens.KillTweens(obj);
    // An announcement can interrupt an earlier one in mid-growth or mid-fade, so scale, letter
    // colour and outline are all set afresh before the text is shown.
    obj->localScale = {0.2f, 0.2f, 1};
    label->color = eng::Color::White();
    label->outlineColor = rewardView->bigTextOutline;
    label->SetText(str);
    obj->SetActive(true);
    // Grows in 0.2 s, stays a second, fades over a second, then waits white and hidden for the next one.
    tweens.Scale(obj, eng::Vec3{1, 1, 1}, 0.2f).OnComplete([this, label, obj] {
        gm_.GetScene()
            .tweens()
            .DelayedCall(1.0f,
                         [this, label, obj] {
                             // The outline fades with the letters, or it would be left behind.
                             const eng::Color outline = rewardView->bigTextOutline;
                             gm_.GetScene()
                                 .tweens()
                                 .Value(1, 0, 1.0f,
                                        [label, outline](float a) {
                                            label->color.a = a;
                                            // The outline's own alpha is scaled, not replaced, so
                                            // a half-transparent outline stays in proportion: 0.8
                                            // at half fade becomes 0.4.
                                            label->outlineColor = outline.WithAlpha(outline.a * a);
                                        })
                                 .Link(obj)
                                 .OnComplete([label, obj, outline] {
                                     label->color = eng::Color::White();
                                     label->outlineColor = outline;
                                     obj->SetActive(false);
                                 });
                         })
            .Link(obj);
    });
}
