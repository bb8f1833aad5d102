// The player is told about their save on screen, in their language: a damaged save kept aside at the
// start (with the name it was kept under), and a save that fails while playing (with the reason).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Scene.h"
#include "engine/Visuals.h"
#include "game/core/GameManager.h"
#include "game/core/SaveFile.h"
#include "game/spine/SpineTestUtil.h"
#include "game/ui/SaveNotice.h"
#include "harness/Harness.h"

namespace purr {
namespace {

SaveNotice* Notice(Harness& h) { return dynamic_cast<SaveNotice*>(h.scene().FindObject("SaveNotice")); }

TEST(SaveNotice, ADamagedSaveKeptAsideIsToldWithItsNewName) {
    HarnessOptions o;
    o.locales = {"de_DE", "de"};
    o.prepare = [](const std::filesystem::path& dir) {
        std::ofstream(dir / SaveFile::kFileName, std::ios::binary) << "not a save at all";
    };
    Harness h(o);
    h.RunFrames(2);
    SaveNotice* notice = Notice(h);
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(notice->activeSelf());
    const std::string aside = h.gm().keptAsideFile.filename().string();
    ASSERT_FALSE(aside.empty());
    EXPECT_TRUE(std::filesystem::exists(h.dataDir() / aside));
    EXPECT_EQ(notice->text->GetText(), "Ein beschädigter Spielstand wurde als " + aside + " beiseitegelegt");
    h.RunRealSeconds(SaveNotice::kShownSeconds + 0.5);
    EXPECT_FALSE(notice->activeSelf()) << "the line goes after a while";

    // A sound save says nothing.
    Harness quiet(WithRecord(SettledRecord()));
    quiet.RunFrames(2);
    EXPECT_TRUE(Notice(quiet) == nullptr || !Notice(quiet)->activeSelf());
}

TEST(SaveNotice, ASaveFailingWhilePlayingIsToldWithTheReason) {
    Harness h(WithRecord(SettledRecord()));
    h.RunFrames(2);
    // A folder where the save should be: the write cannot be renamed into place.
    std::filesystem::remove(h.SavePath());
    std::filesystem::create_directory(h.SavePath());
    h.gm().SaveMyInfo();
    h.gm().SaveMyInfo();  // the writer reports the first failure by now
    h.gm().WaitForSave();
    h.RunFrames(1);
    SaveNotice* notice = Notice(h);
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(notice->activeSelf());
    const std::string shown = notice->text->GetText();
    EXPECT_EQ(shown.rfind("Saving fails: cannot rename into place", 0), 0u) << shown;
    EXPECT_NE(shown.find("Is a directory"), std::string::npos) << shown;
    EXPECT_EQ(shown.find(h.dataDir().string()), std::string::npos) << "files go by their names: " << shown;
    std::filesystem::remove(h.SavePath());
}

}  // namespace
}  // namespace purr
