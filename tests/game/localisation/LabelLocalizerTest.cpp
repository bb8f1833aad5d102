// Labels follow the language on the real scene: the font family switches keeping the style preset,
// hidden labels catch up when shown, fixed-wording labels refill when shown, the font table's lookups.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/localisation/FontSettingsData.h"
#include "game/localisation/GlyphFontLocalizer.h"
#include "game/localisation/TextManager.h"
#include "game/ui/UiKit.h"
#include "harness/Harness.h"

namespace purr {
namespace {

// Exercises how labels take their font and wording from the current language, on a full harness
// scene. The tests load a language through the shared TextManager instance and then read family,
// style and text back from labels that were visible, hidden or not yet created at that moment. The
// order of loading, hiding, showing and running a frame is what tells the cases apart. The last
// two tests leave labels aside and query the font table itself, first the shipped one and then a
// small one with faulty records.
int L(Language l) {
    return static_cast<int>(l);
}

// Looks for a fragment in each logged line, so a test can pin the file and record named in a
// report without fixing the rest of its wording.
bool LoggedContaining(Harness& h, const std::string& part) {
    for (const auto& line : h.LogLines())
        if (line.text.find(part) != std::string::npos) return true;
    return false;
}

// Three labels of the default family, one of each preset, on their own holder.
struct Labels {
    explicit Labels(Harness& h) {
        holder = h.scene().Create<eng::Object>("LabelHolder", h.scene().CanvasRoot());
        plain = ui::MakeLabel(h.scene(), holder, "Plain", "a", 30, ui::kInk, eng::TextStyle::Plain);
        outline = ui::MakeLabel(h.scene(), holder, "Outline", "b", 30, ui::kInk, eng::TextStyle::Outline);
        shadow = ui::MakeLabel(h.scene(), holder, "Shadow", "c", 30, ui::kInk, eng::TextStyle::Shadow);
        // One frame lets the new labels run for the first time, so they have settled on the
        // current language before a test changes it.
        h.RunFrames(1);
    }
    // The objects are made in the harness's scene and only pointed to here, so the harness must
    // outlive this struct.
    eng::Object* holder;
    eng::Label* plain;
    eng::Label* outline;
    eng::Label* shadow;
};

TEST(LabelLocalizerTest, FamilyFollowsTheLanguageAndKeepsTheStylePreset) {
    Harness h;
    Labels l(h);
    // The cast is unchecked: it relies on MakeLabel giving each label an owner of this type.
    auto* localizer = static_cast<GlyphFontLocalizer*>(l.outline->owner);
    EXPECT_EQ(localizer->CurrentFontLanguage, L(Language::English));

    TextManager::Instance->LoadText(L(Language::French));  // same family: only the language is noted
    EXPECT_EQ(l.outline->GetFontFamily(), "CookieRun");
    EXPECT_EQ(localizer->CurrentFontLanguage, L(Language::French));

    // Each step starts from the family the previous one left, so the lookup is tried from JP to TC
    // and from TC to SC, and Russian proves the way back to CookieRun.
    struct Step {
        Language language;
        const char* family;
    };
    for (Step s : {Step{Language::Japanese, "JP"}, Step{Language::ChineseTraditional, "TC"},
                   Step{Language::ChineseSimplified, "SC"}, Step{Language::Russian, "CookieRun"}}) {
        TextManager::Instance->LoadText(L(s.language));
        for (auto [label, style] : {std::pair{l.plain, eng::TextStyle::Plain},
                                    std::pair{l.outline, eng::TextStyle::Outline},
                                    std::pair{l.shadow, eng::TextStyle::Shadow}}) {
            EXPECT_EQ(label->GetFontFamily(), s.family) << TextManager::LanguageName(L(s.language));
            EXPECT_EQ(label->GetStyle(), style) << label->owner->name;
        }
    }
    EXPECT_TRUE(h.ErrorLines().empty());
}

TEST(LabelLocalizerTest, HiddenLabelCatchesUpWhenShownAgain) {
    Harness h;
    TextManager::Instance->LoadText(L(Language::Korean));
    Labels l(h);
    l.holder->SetActive(false);
    TextManager::Instance->LoadText(L(Language::ChineseSimplified));
    EXPECT_EQ(l.shadow->GetFontFamily(), "CookieRun");  // hidden: not listening
    l.holder->SetActive(true);
    // No frame has run since SetActive, so the catching up happens within that call.
    EXPECT_EQ(l.shadow->GetFontFamily(), "SC");
    EXPECT_EQ(l.shadow->GetStyle(), eng::TextStyle::Shadow);

    // A label made while hidden takes the family when it first runs.
    l.holder->SetActive(false);
    auto* late = ui::MakeLabel(h.scene(), l.holder, "Late", "d", 30, ui::kInk, eng::TextStyle::Outline);
    l.holder->SetActive(true);
    h.RunFrames(1);
    EXPECT_EQ(late->GetFontFamily(), "SC");

    // One made hidden and first shown in the middle of a frame (the stage's big announcement) has the
    // family at once, as it is drawn in that frame before it first runs.
    auto* announcement = ui::MakeLabel(h.scene(), l.holder, "Announcement", "第22关", 110, ui::kInk, eng::TextStyle::Outline);
    // Only the label's own object is hidden, while its holder stays active; the frame after this
    // passes without it.
    announcement->owner->SetActive(false);
    h.RunFrames(1);
    announcement->owner->SetActive(true);
    // Read straight after showing: a frame run in between would hide a family that arrives too
    // late.
    EXPECT_EQ(announcement->GetFontFamily(), "SC");
    EXPECT_EQ(announcement->GetStyle(), eng::TextStyle::Outline);
}

TEST(LabelLocalizerTest, APresetTheTableDoesNotKnowIsLoggedAndTheLabelKeepsItsFont) {
    Harness h;
    auto* label = ui::MakeLabel(h.scene(), nullptr, "Stray", "e", 30);
    // No font record names this family, so the change of language below has nothing to translate
    // it from.
    label->SetFontFamily("Handwriting");
    h.RunFrames(1);
    TextManager::Instance->LoadText(L(Language::Japanese));
    EXPECT_EQ(label->GetFontFamily(), "Handwriting");
    // The line names the family and the style that were looked up; Plain is what MakeLabel gives
    // when no style is passed.
    EXPECT_TRUE(h.HasLogLine("못찾 Handwriting Plain"));
    EXPECT_TRUE(h.HasLogLine("Somethig went wrong Stray"));
}

TEST(LabelLocalizerTest, FixedWordingFillsWhenShownButNotWhileVisible) {
    Harness h;
    auto* holder = h.scene().Create<eng::Object>("Holder", h.scene().CanvasRoot());
    // The label is bound to row 0 of "other" rather than to a text, which is what lets it refill
    // in another language.
    auto* label = ui::MakeTextLabel(h.scene(), holder, "Prompt", TextType::other, 0, 40);
    h.RunFrames(1);
    EXPECT_EQ(label->GetText(), "Touch to start");
    TextManager::Instance->LoadText(L(Language::German));
    EXPECT_EQ(label->GetText(), "Touch to start");  // stays until shown again
    EXPECT_EQ(label->GetFontFamily(), "CookieRun");
    // Hiding and showing the parent is enough to refill the label; the label itself is never
    // touched.
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_EQ(label->GetText(), "Tippen zum Starten");
    TextManager::Instance->LoadText(L(Language::Japanese));
    holder->SetActive(false);
    holder->SetActive(true);
    // Wording and family must change together, as Japanese moves to the JP family.
    EXPECT_EQ(label->GetText(), "画面をタッチしてください");
    EXPECT_EQ(label->GetFontFamily(), "JP");
}

TEST(FontSettingsDataTest, ShippedTableAnswersEveryLanguage) {
    Harness h;
    const FontSettingsData& s = TextManager::Instance->Settings;
    EXPECT_TRUE(s.IsSameFont(L(Language::English), L(Language::French)));
    EXPECT_TRUE(s.IsSameFont(L(Language::None), L(Language::Korean)));
    EXPECT_FALSE(s.IsSameFont(L(Language::Japanese), L(Language::ChineseSimplified)));
    // Even a language compared with itself is "not the same" when it has no record, so callers
    // can't take equal arguments for a true answer.
    EXPECT_FALSE(s.IsSameFont(L(Language::Vietnamese), L(Language::Vietnamese)));  // no record
    for (int language = L(Language::None); language <= L(Language::Spanish); ++language) {
        // Starts from None's preset, CookieRun with Shadow, and asks for its counterpart in each
        // language; the family may change, the style may not.
        auto found = s.Get(L(Language::None), {"CookieRun", eng::TextStyle::Shadow}, language);
        ASSERT_TRUE(found) << language;
        EXPECT_EQ(found->second.style, eng::TextStyle::Shadow);
        EXPECT_EQ(found->first, found->second.family);
    }
    // A preset of another family than the search language's is not found there.
    EXPECT_FALSE(s.Get(L(Language::English), {"JP", eng::TextStyle::Plain}, L(Language::Japanese)));
}

TEST(FontSettingsDataTest, MalformedRecordsAreReportedAndLeftOut) {
    Harness h;
    // Both lists hold one usable record and one faulty one, so the counts below show that a bad
    // record costs only itself.
    const auto data = FontSettingsData::Parse(
        R"({"LanguageFontData":[{"Language":"English","TargetFont":"CookieRun"},{"Language":"Klingon","TargetFont":"JP"}],
            "FontSetData":[{"Font":"CookieRun","FontAsset":"CookieRun","FontMaterial":["Plain","Glow"]},{"Font":"XX"}]})",
        "Font/Test.json");
    EXPECT_EQ(data.LanguageFontData.size(), 1u);
    ASSERT_EQ(data.FontSetData.size(), 1u);
    // The unknown "Glow" is dropped from the list while its font record stays, with "Plain" left.
    EXPECT_EQ(data.FontSetData[0].FontMaterial.size(), 1u);
    // The number in the report is the record's position in the source, counted from 0, so 1 is the
    // Klingon entry.
    EXPECT_TRUE(LoggedContaining(h, "Font/Test.json [LanguageFontData.1]"));
    EXPECT_TRUE(LoggedContaining(h, "Font/Test.json [FontSetData.0.FontMaterial]"));
    EXPECT_TRUE(LoggedContaining(h, "Font/Test.json [FontSetData.1]"));
    // An array where an object is expected gives an empty table instead of stopping the caller.
    EXPECT_TRUE(FontSettingsData::Parse("[1]", "Font/Bad.json").FontSetData.empty());
}

}  // namespace
}  // namespace purr
