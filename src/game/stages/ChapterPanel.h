// The chapter screen: a horizontal list of the twenty chapters with their progress, the frame on the
// current one, and the scroll to the next chapter that changes the map when a chapter is won.
#pragma once

#include <vector>

#include "engine/Object.h"

namespace eng {
class Label;
class ScrollView;
}  // namespace eng
class ChapterSelectPanel;
class GameManager;

class ChapterPanel : public eng::Object {
  public:
    std::vector<ChapterSelectPanel*> chapterSelectPanels;  // one per chapter, in order
    eng::Object* content = nullptr;                        // the scrolled content
    eng::Object* outLineObj = nullptr;                     // the frame on the current chapter's entry
    eng::Label* titleText = nullptr;
    eng::ScrollView* Scroll = nullptr;

    static constexpr float kEntryWidth = 330;
    static constexpr float kEntryGap = 30;

    // Builds the screen (hidden) with one entry per chapter range of the scene settings.
    void Build(GameManager& gm);
    // Shows the panel and scrolls on to the next chapter, which then becomes the current one.
    void OpenNextChapter();
    // Scrolls from the start to entry `id`; a second after the scroll the next chapter begins.
    void ContentXMove(int id);
    void xBtnClick();
    // Refreshes every entry's labels.
    void TextSet();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void PlaceOutline();
};
