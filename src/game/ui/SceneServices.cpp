// The scene's shared services for every subsystem: the audio manager, the pool manager, the scene
// settings kept on the game manager.
#include "game/ui/SceneServices.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/ui/FadeText.h"
#include "game/ui/ObjectPoolManager.h"

namespace SceneServices {

// Passes requests on to the audio, pool and game managers through their Instance pointers. Each
// pointer is checked at the call, so callers may run without the managers and get silence, a null
// object, an empty list or a default colour. The managers hold the state; the two larger helpers
// here place an object over a world position and play the merge number's pop.
void PlaySound(const std::string& key, float volume) {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(key, volume);
}

const std::vector<eng::Color>& TypeColors() {
    // Static because the function returns a reference: a plain local would be gone by the time the
    // caller reads it.
    static const std::vector<eng::Color> none;
    GameManager* gm = GameManager::Instance;
    return gm ? gm->typeColors : none;
}

const std::vector<eng::Color>& RarityColors() {
    static const std::vector<eng::Color> none;
    GameManager* gm = GameManager::Instance;
    return gm ? gm->rarityColors : none;
}

eng::Color TypeColor(int type) {
    GameManager* gm = GameManager::Instance;
    if (!gm || gm->typeColors.empty()) return eng::Color::White();
    // Out-of-range types take the nearest end: with seven colours, 9 gives the last and -1 the
    // first. The empty list is ruled out above, as its upper bound of -1 would lie below the lower
    // one.
    return gm
        ->typeColors[static_cast<size_t>(std::clamp(type, 0, static_cast<int>(gm->typeColors.size()) - 1))];
}

eng::Color GreyColor() {
    return GameManager::Instance ? GameManager::Instance->greyColor : eng::Color::Gray();
}

eng::Object* AddObj(const std::string& key, eng::Object* parent) {
    if (ObjectPoolManager::Instance) return ObjectPoolManager::Instance->AddObj(key, parent);
    return nullptr;
}

eng::Object* AddGradeText() {
    return ObjectPoolManager::Instance ? ObjectPoolManager::Instance->AddGradeText() : nullptr;
}
eng::Object* AddUnionText() {
    return ObjectPoolManager::Instance ? ObjectPoolManager::Instance->AddUnionText() : nullptr;
}

eng::Object* AddFadeText(const std::string& text, eng::Object* target, int colorIndex) {
    if (!ObjectPoolManager::Instance) return nullptr;
    return ObjectPoolManager::Instance->AddFadeText(text, target, colorIndex);
}

void Despawn(eng::Object* obj) {
    if (ObjectPoolManager::Instance) ObjectPoolManager::Instance->Despawn(obj);
}

eng::Object* Canvas150() {
    return ObjectPoolManager::Instance ? ObjectPoolManager::Instance->canvas150 : nullptr;
}
eng::Object* Canvas250() {
    return ObjectPoolManager::Instance ? ObjectPoolManager::Instance->canvas250 : nullptr;
}

void SetLabelText(eng::Object* obj, const std::string& text) {
    if (!obj) return;
    if (auto* label = obj->Get<eng::Label>()) label->SetText(text);
}

void PlaceOverWorld(eng::Object* obj, eng::Vec3 world) {
    if (!obj) return;
    // An object outside the interface already lives in world space and takes the position
    // directly; the others need it converted to canvas units.
    if (!obj->IsUI()) {
        obj->SetPosition(world);
        return;
    }
    eng::Camera& cam = obj->GetScene().camera();
    eng::Vec2 canvas = cam.ScreenToCanvas(cam.WorldToScreen(world));
    obj->SetPosition({canvas.x, canvas.y, 0});
}

bool ArtAvailable() {
    return GameManager::Instance && GameManager::Instance->artAvailable;
}

void PopUnionText(eng::Object* label, std::function<void()> then, bool realTimeWait) {
    if (!label) return;
    eng::Tweens& tw = label->GetScene().tweens();
    eng::Vec3 small =
        GameManager::Instance ? GameManager::Instance->smallVector : eng::Vec3{0.8f, 0.8f, 0.8f};
    tw.Scale(label, 1.5f, 0.2f).OnComplete([label, small, then, realTimeWait, &tw] {
        tw.DelayedCall(
            0.1f,
            [label, small, then, &tw] {
                auto* text = label->Get<eng::Label>();
                if (!text) return;
                tw.Fade(text, 0, 0.2f).OnComplete([label, small, then, text] {
                    // Colour and scale are restored before the label goes back to the pool, or its
                    // next user would get it transparent and at 1.5 times the size.
                    text->color = eng::Color::White();
                    label->localScale = small;
                    Despawn(label);
                    if (then) then();
                });
            },
            realTimeWait);
    });
}

}  // namespace SceneServices
