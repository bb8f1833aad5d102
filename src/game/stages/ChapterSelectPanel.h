// One chapter entry of the chapter panel: its stage range, progress, lock and name.
#pragma once

#include "engine/Object.h"

namespace eng {
class Image;
class Label;
}  // namespace eng
class ChapterPanel;

class ChapterSelectPanel : public eng::Object {
  public:
    eng::Label* progressText = nullptr;   // "count/n"
    eng::Label* stageText = nullptr;      // "start~end Stage"
    eng::Label* nameText = nullptr;       // the chapter's name
    eng::Image* progressImage = nullptr;  // the progress fill
    eng::Object* lockImage = nullptr;     // shown while the chapter is still ahead
    int startStage = 1;
    int endStage = 1;
    int chapter = 0;
    ChapterPanel* panel = nullptr;

    // Refreshes the labels, the fill and the lock from the record.
    void TextSet();
    // A press on the entry: the current chapter's entry closes the panel; the others do nothing.
    void PointerDown();

    void OnEnable() override;
};
