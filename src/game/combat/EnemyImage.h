// An enemy's hit-point bar: a frame and a fill that follow the enemy.
#pragma once

#include "engine/Object.h"

namespace eng {
class Image;
}

class EnemyImage : public eng::Object {
  public:
    eng::Image* fillImage = nullptr;  // fill amount 0..1
    eng::Image* image = nullptr;      // the frame

    // Offset of the bar above its enemy, world units.
    static constexpr float kOffsetY = 0.62f;

    void Awake() override;
    void SetElement(int type, bool boss);
};
