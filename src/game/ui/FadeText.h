// FadeText, the floating damage number, and the templates of the three floating texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tweens.h"

namespace eng {
class Label;
class Scene;
}  // namespace eng

class ObjectPoolManager;

// Rises 0.4 units in 0.3 s; after 0.4 s of real time fades out over 0.4 s of game time and goes back
// to its pool.
class FadeText : public eng::Object {
  public:
    static constexpr const char* kPath = "Prefabs/FadeText";

    eng::Label* text = nullptr;
    eng::Ease ease = eng::Ease::OutQuad;  // of the rise
    std::vector<eng::Color> colors;       // by element number; empty = the game manager's typeColors

    // Text `str` in colour `type` (an unknown type shows white).
    void SetInfo(const std::string& str, int type);

    void OnEnable() override;
    void OnDisable() override;

  private:
    // The rise, stepped by the wait before the fade rather than by a tween of its own: it moves
    // exactly as a 0.3 s tween of localPosition.y by +0.4 with `ease` made in OnEnable would (its
    // start read at its first step, in the frame it was made with no time passed, game time after).
    struct Rise {
        double elapsed = 0;
        uint64_t madeFrame = 0;
        float from = 0, change = 0;
        eng::Ease ease = eng::Ease::OutQuad;
        bool started = false, done = false;
    };
    // One frame's step of the rise; false once it has reached its end.
    bool StepRise();
    // Steps the rest of the rise from a tween of its own (linked to the text), one step a frame.
    void KeepRising();
    Rise rise_;
};

namespace FloatingTexts {
inline constexpr const char* kGradeTextPath = "Prefabs/GradeText";
inline constexpr const char* kUnionTextPath = "Prefabs/UnionText";
// Registers the "FadeText", "GradeText" and "UnionText" templates and makes the two world text
// layers canvas150 and canvas250 of `pools`.
void Register(eng::Scene& scene, ObjectPoolManager& pools);
}  // namespace FloatingTexts
