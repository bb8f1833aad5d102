// The advert button.
#include "game/ui/AdButton.h"

#include "engine/Object.h"
#include "engine/Visuals.h"

namespace ads {

ui::ButtonParts MakeAdButton(eng::Scene& scene, eng::Object* parent, const std::string& name, eng::Vec2 size,
                             std::function<void()> onClick, const std::string& text, float fontSize) {
    auto parts = ui::MakeButton(scene, parent, name, size, eng::Color::FromBytes(0xff, 0xc8, 0x3d), "ui/button",
                                std::move(onClick), text, fontSize);
    // The badge scales with the height: a 300 by 100 button gets a 70 unit badge, and its label
    // moves 35 right to make room.
    const float badge = size.y * 0.7f;
    parts.label->owner->localPosition = {badge / 2, 0, 0};
    auto* icon = ui::MakeImage(scene, parts.object, "AdBadge", {badge, badge}, eng::Color::FromBytes(0xf0, 0x6a, 0x5a),
                               "ui/ad", eng::Shape::Circle);
    // Leaves 18 units between the button's left edge and the badge: at 300 wide, the centre is
    // -150 + 35 + 18 = -97.
    icon->localPosition = {-size.x / 2 + badge / 2 + 18, 0, 0};
    icon->Get<eng::Image>()->raycastTarget = false;
    return parts;
}

}  // namespace ads
