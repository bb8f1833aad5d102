// The floating damage number and the floating-text templates.
#include "game/ui/FadeText.h"

#include "engine/Clock.h"
#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/ui/SceneServices.h"
#include "game/ui/ObjectPoolManager.h"
#include "game/ui/UiKit.h"

void FadeText::SetInfo(const std::string& str, int type) {
    if (!text) return;
    text->SetText(str);
    const std::vector<eng::Color>* palette = &colors;
    if (palette->empty()) palette = &SceneServices::TypeColors();
    text->color = (type >= 0 && type < static_cast<int>(palette->size()))
                      ? (*palette)[static_cast<size_t>(type)]
                      : eng::Color::White();
}

namespace {
constexpr float kRiseBy = 0.4f;
constexpr float kRiseSeconds = 0.3f;
constexpr float kWaitSeconds = 0.4f;  // real time
constexpr float kFadeSeconds = 0.4f;
}  // namespace

bool FadeText::StepRise() {
    if (rise_.done) return false;
    const eng::Clock& clock = GetScene().clock();
    rise_.elapsed += clock.frameCount == rise_.madeFrame ? 0.0 : clock.deltaTime;
    if (!rise_.started) {
        rise_.started = true;
        rise_.from = localPosition.y;
        rise_.change = (rise_.from + kRiseBy) - rise_.from;
    }
    float p;
    if (rise_.elapsed + 1e-6 >= static_cast<double>(kRiseSeconds)) {
        rise_.done = true;
        p = 1;
    } else {
        p = eng::EaseValue(rise_.ease, static_cast<float>(rise_.elapsed / static_cast<double>(kRiseSeconds)));
    }
    localPosition.y = rise_.from + rise_.change * (0.0f + p);  // as a tween sums it
    return !rise_.done;
}

void FadeText::KeepRising() {
    eng::TweenHandle rising = GetScene().tweens().DelayedCall(0, nullptr).Loops(-1).Link(this);
    rising.OnUpdate([this, rising]() mutable {
        if (!StepRise()) rising.Kill();
    });
}

void FadeText::OnEnable() {
    auto& tweens = GetScene().tweens();
    rise_ = Rise{};
    rise_.madeFrame = GetScene().clock().frameCount;
    rise_.ease = ease;
    if (!text) {
        KeepRising();  // nothing to fade: the rise has a tween of its own
        return;
    }
    // The wait before the fade is on real time and steps the rise (on game time) as it goes; the fade
    // is a tween like any other and counts game time. A rise slower than the wait (a slowed game)
    // goes on by itself once the wait is over.
    tweens
        .DelayedCall(
            kWaitSeconds,
            [this] {
                if (!rise_.done) KeepRising();
                GetScene().tweens().Fade(text, 0.0f, kFadeSeconds).Link(this).OnComplete([this] {
                    if (auto* pool = ObjectPoolManager::Instance) pool->Despawn(this);
                });
            },
            /*realTime=*/true)
        .Link(this)
        .OnUpdate([this] { StepRise(); });
}

void FadeText::OnDisable() {
    GetScene().tweens().KillTweens(this);
    // The fade leaves the label transparent; without this a reused number would start out
    // invisible.
    if (text) text->color = eng::Color::White();
    localScale = {1, 1, 1};
}

namespace FloatingTexts {

namespace {
// Shared look of the three texts; the sizes are in world units, since these labels stand on the
// board.
eng::Label* WorldLabel(eng::Object* obj, float size, int order) {
    auto* label = obj->Add<eng::Label>();
    label->SetFontFamily(ui::kFontFamily);
    label->SetFontSize(size);
    label->SetStyle(eng::TextStyle::Outline);
    label->outlineColor = ui::kInk;
    label->size = {3, 0.8f};
    label->sortingOrder = order;
    return label;
}
}  // namespace

void Register(eng::Scene& scene, ObjectPoolManager& pools) {
    pools.canvas150 = scene.Create<eng::Object>("canvas150", scene.WorldRoot());
    pools.canvas250 = scene.Create<eng::Object>("canvas250", scene.WorldRoot());
    pools.RegisterTemplate(FadeText::kPath, [](eng::Scene& s, eng::Object* holder) -> eng::Object* {
        auto* t = s.Create<FadeText>("FadeText", holder);
        t->text = WorldLabel(t, 0.45f, 250);
        return t;
    });
    pools.RegisterTemplate(kGradeTextPath, [](eng::Scene& s, eng::Object* holder) -> eng::Object* {
        // A plain object with a label: unlike FadeText it has no motion of its own and does not
        // return itself to the pool, so its user must do both.
        auto* t = s.Create<eng::Object>("GradeText", holder);
        WorldLabel(t, 0.32f, 150);
        return t;
    });
    pools.RegisterTemplate(kUnionTextPath, [](eng::Scene& s, eng::Object* holder) -> eng::Object* {
        auto* t = s.Create<eng::Object>("UnionText", holder);
        WorldLabel(t, 0.5f, 250);
        return t;
    });
}

}  // namespace FloatingTexts
