// One icon of the five-stage row: its picture by element, its stage-number label, its element and
// the stage it shows.
#pragma once

#include "engine/Object.h"

namespace eng {
class Image;
class Label;
}  // namespace eng

class StageDesc : public eng::Object {
  public:
    eng::Image* image = nullptr;  // the icon picture
    eng::Label* text = nullptr;   // the stage number
    int id = 0;                   // the element of that stage: 0 none, 1..6
    int stage = 0;                // the stage number shown
};
