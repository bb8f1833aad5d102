// The "watch an advert" button of the advert panels: a yellow button with the advert badge at its left.
#pragma once

#include <functional>
#include <string>

#include "game/ui/UiKit.h"

namespace ads {

ui::ButtonParts MakeAdButton(eng::Scene& scene, eng::Object* parent, const std::string& name, eng::Vec2 size,
                             std::function<void()> onClick, const std::string& text, float fontSize);

}  // namespace ads
