// The explanation panel of the tutorial: a picture, a title and a text about one topic (elements,
// cat cards, recycling) or about one boss's skill. The game pauses while it shows.
#pragma once

#include <string>
#include <vector>

#include "game/ui/Panel.h"

namespace eng {
class Image;
class Label;
class Scene;
}  // namespace eng

class TutorialPanel : public Panel {
  public:
    struct TutorialData {
        std::string sprite;
    };
    struct BossData {
        std::string bossSprite;
        std::string bossFillSprite;
    };

    int id = 0;
    eng::Image* itemImage = nullptr;
    eng::Label* titleText = nullptr;
    eng::Label* descText = nullptr;
    eng::Label* okText = nullptr;
    eng::Image* bossFillImage = nullptr;  // the boss's element badge
    eng::Image* bossImage = nullptr;
    std::vector<TutorialData> tutorialDatas;  // by explanation id: 0 elements, 1 cat cards, 2 recycling
    std::vector<BossData> bossDatas;          // by boss id: the bosses of stages 25, 30, 35, 40, 205, 305

    // The hidden, armed panel under `parent`.
    static TutorialPanel* Make(eng::Scene& scene, eng::Object* parent);

    // Explanation `id`: 0 elements ("tutorial" rows 1 and 3), 1 cat cards (4 and 5), 2 recycling (6 and
    // 7); any other id keeps the texts. Shows the panel.
    void SetInfo(int id);
    // The skill of boss `id` ("tutorial" row 2 and row id + 8). Shows the panel.
    void SetBoss(int id);

    void OnEnable() override;
};
