// The save notice: one line across the top of the screen that tells the player about their save (a
// damaged save kept aside at the start, a save that fails while playing), in their language.
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Tweens.h"

namespace eng {
class Label;
class Scene;
}  // namespace eng

// The "other" rows of the notices; "{0}" in the row is replaced by the file or the reason.
inline constexpr int kSaveKeptAsideRow = 46;  // "A damaged save was kept aside as {0}"
inline constexpr int kSaveFailsRow = 47;      // "Saving fails: {0}"

class SaveNotice : public eng::Object {
  public:
    static constexpr float kShownSeconds = 8.0f;  // real seconds

    eng::Label* text = nullptr;

    static SaveNotice* Make(eng::Scene& scene, eng::Object* parent);
    // Shows text row `row` with `detail` in place of "{0}" for kShownSeconds (a newer notice replaces
    // the one shown).
    void Show(int row, const std::string& detail);
    // What `row` reads with `detail` in place of "{0}", in the loaded language.
    static std::string Compose(int row, const std::string& detail);

  private:
    eng::TweenHandle hide_;
};
