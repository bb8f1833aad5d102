// The floating damage number and the floating-text templates.
#include "game/ui/FadeText.h"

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

void FadeText::OnEnable() {
    auto& tweens = GetScene().tweens();
    tweens.MoveLocalY(this, 0.4f, 0.3f).Relative().Ease(ease).Link(this);
    if (!text) return;
    // The wait before the fade is a delayed call on real time; the fade is a tween like any other and
    // counts game time.
    tweens
        .DelayedCall(
            0.4f,
            [this] {
                GetScene().tweens().Fade(text, 0.0f, 0.4f).Link(this).OnComplete([this] {
                    if (auto* pool = ObjectPoolManager::Instance) pool->Despawn(this);
                });
            },
            /*realTime=*/true)
        .Link(this);
}

void FadeText::OnDisable() {
    GetScene().tweens().KillTweens(this);
    if (text) text->color = eng::Color::White();
    localScale = {1, 1, 1};
}

namespace FloatingTexts {

namespace {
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
