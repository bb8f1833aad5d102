// The board's pooled effects.
#include "game/combat/PooledEffect.h"

#include <algorithm>

#include "engine/PoolManager.h"
#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "engine/Visuals.h"
#include "game/ui/SceneServices.h"
#include "game/ui/UiKit.h"

void PooledEffect::Awake() {
    sprite_ = Add<eng::Sprite>();
    sprite_->shape = eng::Shape::Circle;
    sprite_->sortingOrder = 140;
}

void PooledEffect::OnEnable() {
    sprite_->picture = picture;
    baseColor_ = SceneServices::ArtAvailable() ? eng::Color::White() : color.WithAlpha(0.8f);
    sprite_->size = {size, size};
    elapsed_ = 0;
    Show(0);
}

void PooledEffect::Show(float t) {
    // Grows from half size with an ease-out and fades with an ease-in, as a scale and a fade tween would.
    float s = 0.5f + 0.7f * eng::EaseValue(eng::Ease::OutQuad, t);
    localScale = {s, s, 1};
    sprite_->color = baseColor_.WithAlpha(baseColor_.a * (1 - eng::EaseValue(eng::Ease::InQuad, t)));
}

// Animated here rather than by two tweens each: a busy fight has dozens of effects at once, and the
// late step leaves the frame step to kinds that follow their enemy.
void PooledEffect::LateUpdate() {
    elapsed_ += GetScene().clock().deltaTime;
    float t = duration > 0 ? std::min(1.0f, elapsed_ / duration) : 1.0f;
    Show(t);
    if (t >= 1) GetScene().pools().Despawn(this);
}

void PooledEffect::Register(eng::Scene& scene, const std::string& key, const std::string& picture,
                            eng::Color color, float size) {
    if (scene.pools().HasTemplate(key)) return;
    scene.pools().RegisterTemplate(key, [=](eng::Scene& s, eng::Object* holder) -> eng::Object* {
        auto* fx = s.Create<PooledEffect>(key, holder);
        fx->picture = picture;
        fx->color = color;
        fx->size = size;
        return fx;
    });
}

void PooledEffect::RegisterCashText(eng::Scene& scene, const std::string& key) {
    if (scene.pools().HasTemplate(key)) return;
    scene.pools().RegisterTemplate(key, [key](eng::Scene& s, eng::Object* holder) -> eng::Object* {
        auto* obj = s.Create<eng::Object>(key, holder);
        auto* label = obj->Add<eng::Label>();
        label->SetFontFamily(ui::kFontFamily);
        label->SetFontSize(0.42f);
        label->SetStyle(eng::TextStyle::Outline);
        label->color = eng::Color::FromBytes(255, 221, 87);
        label->outlineColor = ui::kInk;
        label->size = {2.4f, 0.6f};
        label->sortingOrder = 250;
        return obj;
    });
}
