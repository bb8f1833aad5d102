// Labels that follow the language: the font family (GlyphFontLocalizer) and, for fixed wording, the
// text itself (TextLocalizer). Each is the object that carries its label.
#pragma once

#include "engine/Object.h"
#include "game/localisation/TextManager.h"

namespace eng {
class Label;
}

// Switches its label to the same style preset of the family the current language needs. It follows
// every language change while shown; a hidden label catches up when it is shown again.
class GlyphFontLocalizer : public eng::Object {
  public:
    // The language whose family the label now carries; -1 (None: the family it was authored in).
    int CurrentFontLanguage = static_cast<int>(Language::None);
    bool init = false;  // the first refresh has run

    ~GlyphFontLocalizer() override;

    // The label it drives (its own).
    eng::Label* Glyph() const;
    void UpdateFont();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    int subscription_ = 0;
};

// A label with fixed wording: fills itself with one row of the text table when it first runs and
// again each time it is shown. It does not follow a language change while shown.
class TextLocalizer : public GlyphFontLocalizer {
  public:
    TextType Type = TextType::other;
    int Index = 0;
    bool textInit = false;  // the first fill has run

    void UpdateText();

    void OnEnable() override;
    void Start() override;
};
