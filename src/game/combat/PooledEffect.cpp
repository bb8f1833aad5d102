// The board's pooled effects.
#include "game/combat/PooledEffect.h"

#include "engine/PoolManager.h"
#include "engine/Scene.h"
#include "engine/Tweens.h"
#include "engine/Visuals.h"
#include "game/board/BoardAccess.h"
#include "game/ui/UiKit.h"

void PooledEffect::Awake() {
    sprite_ = Add<eng::Sprite>();
    sprite_->shape = eng::Shape::Circle;
    sprite_->sortingOrder = 140;
}

void PooledEffect::OnEnable() {
    sprite_->picture = picture;
    sprite_->color = Board::ArtAvailable() ? eng::Color::White() : color.WithAlpha(0.8f);
    sprite_->size = {size, size};
    localScale = {0.5f, 0.5f, 1};
    auto& tw = GetScene().tweens();
    tw.Scale(this, 1.2f, duration).Ease(eng::Ease::OutQuad);
    tw.Fade(sprite_, 0, duration).Ease(eng::Ease::InQuad).OnComplete([this] {
        GetScene().pools().Despawn(this);
    });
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
