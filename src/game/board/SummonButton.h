// The summon button: price and grade, the mask while cash is short, the lesson's highlight; it stands
// over the map's summon place (where the recycle bin appears in its stead).
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

namespace eng {
class Label;
class Image;
class Button;
}  // namespace eng

class SummonButton : public eng::Object {
  public:
    eng::Image* image = nullptr;
    eng::Button* button = nullptr;
    eng::Label* priceText = nullptr;
    eng::Label* gradeText = nullptr;
    eng::Object* mask = nullptr;       // greys the button while cash is short
    eng::Object* highlight = nullptr;  // the lesson's ring round the button
    eng::Vec3 worldAnchor{};           // the map's summon place

    static constexpr float kSize = 190;  // canvas units

    void Awake() override;
    void LateUpdate() override;
    // Keeps the button over its world place (also right after the map changed).
    void Place();
};
