// Short pooled effects of the board and the fight (a death puff, the merge burst) and the rising
// "+cash" label of a kill: each plays once and returns itself to its pool.
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {
class Scene;
class Sprite;
}  // namespace eng

class PooledEffect : public eng::Object {
  public:
    std::string picture;
    eng::Color color = eng::Color::White();
    float size = 1;
    float duration = 0.35f;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    // Registers a template for `key` that makes this effect (if the key has none yet).
    static void Register(eng::Scene& scene, const std::string& key, const std::string& picture,
                         eng::Color color, float size);
    // The "+cash" label of a kill: an interface label the death places and moves itself.
    static void RegisterCashText(eng::Scene& scene, const std::string& key);

  private:
    void Show(float t);  // the look at progress t (0..1) of the animation
    eng::Sprite* sprite_ = nullptr;
    eng::Color baseColor_ = eng::Color::White();
    float elapsed_ = 0;
};
