// The label localisers: font family by language, fixed wording from the text table.
#include "game/localisation/GlyphFontLocalizer.h"

#include "engine/Log.h"
#include "engine/Visuals.h"

// Keeps a label's font family, and for fixed wording its text, matched to TextManager's language.
// While enabled, a localiser is subscribed to UpdateTextFont; OnDisable ends that, and a later
// OnEnable catches up. OnEnable leaves the first refresh to Start, which then sets the flags that
// let later enables refresh. The destructor drops a subscription still open, because its handler
// holds this object's pointer.
GlyphFontLocalizer::~GlyphFontLocalizer() {
    if (subscription_) TextManager::UpdateTextFont.Unsubscribe(subscription_);
}

eng::Label* GlyphFontLocalizer::Glyph() const {
    return const_cast<GlyphFontLocalizer*>(this)->Get<eng::Label>();
}

void GlyphFontLocalizer::UpdateFont() {
    const int language = TextManager::currentLanguage;
    if (CurrentFontLanguage == language) return;
    const TextManager* tm = TextManager::Instance;
    eng::Label* label = Glyph();
    // Returns before CurrentFontLanguage is changed, so a later call tries the same switch again.
    if (!tm || !label) return;  // nothing to follow yet
    const FontSettingsData& settings = tm->Settings;
    if (!settings.IsSameFont(CurrentFontLanguage, language)) {
        auto found = settings.Get(CurrentFontLanguage, {label->GetFontFamily(), label->GetStyle()}, language);
        if (!found) {
            eng::Log::Info("Somethig went wrong " + name);
        } else {
            label->SetFontFamily(found->first);
            label->SetStyle(found->second.style);
        }
    }
    // Recorded also when both languages share a family and the label stayed as it was, since the
    // next switch searches from this language.
    CurrentFontLanguage = language;
}

void GlyphFontLocalizer::OnEnable() {
    if (!subscription_) subscription_ = TextManager::UpdateTextFont.Subscribe([this] { UpdateFont(); });
    // Also a label made hidden and first shown during a frame, which is drawn in that frame before
    // it first runs: otherwise it would show the language's text in the family it was made in.
    if (init || Glyph()) UpdateFont();
}

void GlyphFontLocalizer::Start() {
    if (!(init && CurrentFontLanguage != static_cast<int>(Language::None))) UpdateFont();
    init = true;
}

void GlyphFontLocalizer::OnDisable() {
    if (subscription_) TextManager::UpdateTextFont.Unsubscribe(subscription_);
    subscription_ = 0;
}

void TextLocalizer::UpdateText() {
    eng::Label* label = Glyph();
    if (!label) return;
    const TextManager* tm = TextManager::Instance;
    // Stays empty without a text manager, which clears the label.
    std::string text;
    if (tm) {
        switch (Type) {
            case TextType::cat: text = tm->GetCat(Index); break;
            case TextType::upgrade: text = tm->GetUpgrade(Index); break;
            case TextType::shop: text = tm->GetShop(Index); break;
            case TextType::tutorial: text = tm->GetTutorial(Index); break;
            case TextType::chapter: text = tm->GetChapterName(Index); break;
            case TextType::other: text = tm->GetOther(Index); break;
        }
    }
    label->SetText(text);
}

void TextLocalizer::OnEnable() {
    GlyphFontLocalizer::OnEnable();
    if (textInit) UpdateText();
}

void TextLocalizer::Start() {
    GlyphFontLocalizer::Start();
    UpdateText();
    textInit = true;
}
