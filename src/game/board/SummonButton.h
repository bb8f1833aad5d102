// The summon button: price and grade, the mask while cash is short, the lesson's highlight; it stands
// over the map's summon place (where the recycle bin appears in its stead).
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/ui/Anchors.h"

namespace eng {
class Label;
class Image;
class Button;
}  // namespace eng

class Board;

class SummonButton : public ui::BoardAnchor {
  public:
    explicit SummonButton(Board& board) : board_(board) {}

    eng::Image* image = nullptr;
    eng::Button* button = nullptr;
    eng::Label* priceText = nullptr;
    eng::Label* gradeText = nullptr;
    eng::Image* gradeRing = nullptr;   // the ring a summoned cat's grade wears, round the cat picture
    eng::Object* mask = nullptr;       // greys the button while cash is short
    eng::Object* highlight = nullptr;  // the lesson's ring round the button
    // worldAnchor (from BoardAnchor): the map's summon place; the button follows it every frame.

    static constexpr float kSize = 190;  // canvas units

    void Awake() override;
    // The grade new summons get: its number, and its ring round the cat (none below grade 3).
    void ShowGrade(int grade);

  private:
    Board& board_;  // its press is the board's summon
};
