// Where the game looks for its content: its own folder first, the build's folders only as a fallback.
#include <gtest/gtest.h>

#include <fstream>

#include "game/core/CoreTestSupport.h"
#include "game/core/InGameScene.h"

namespace {
namespace fs = std::filesystem;
using Roots = std::vector<fs::path>;

void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "{}";
}

// A tree with a program folder and two folders standing for the checkout it was built from.
struct Tree {
    coretest::TempDir dir;
    fs::path built = dir / "checkout/build/assets";
    fs::path source = dir / "checkout/assets";
    Roots BuildTime() const { return {built, source}; }
};

struct Layout {
    const char* name;
    const char* exeDir;             // the program's folder in the tree
    std::vector<const char*> files;  // what the tree holds beside the program
    std::vector<const char*> want;   // the roots, "@built" and "@source" for the build-time folders
};

void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

class AssetRootsLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(AssetRootsLayouts, ProgramFolderComesFirstAndAWholeOneStandsAlone) {
    const Layout& l = GetParam();
    Tree t;
    fs::create_directories(t.dir / l.exeDir);
    for (const char* f : l.files) Touch(t.dir / f);
    Roots want;
    for (const char* w : l.want)
        want.push_back(std::string(w) == "@built" ? t.built : std::string(w) == "@source" ? t.source : t.dir / w);
    Roots got = AssetRootsFor(t.dir / l.exeDir, t.BuildTime());
    for (auto& r : got) r = r.lexically_normal();
    for (auto& r : want) r = r.lexically_normal();
    EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(
    AssetRoots, AssetRootsLayouts,
    ::testing::Values(
        // A folder with the program and its whole content, moved anywhere: nothing of the checkout.
        Layout{"portable", "game", {"game/assets/Scene/InGame.json", "game/assets/atlas/atlas.json"}, {"game/assets"}},
        // An installed prefix: the share folder beside bin/.
        Layout{"installed", "usr/bin", {"usr/share/purrimeter/assets/Scene/InGame.json"}, {"usr/share/purrimeter/assets"}},
        // A build folder: its generated art first, then the checkout's tables.
        Layout{"build_folder", "other/build", {"other/build/assets/atlas/atlas.json"}, {"other/build/assets", "@built", "@source"}},
        // The build folder of the checkout itself: its assets folder is not listed twice.
        Layout{"own_build_folder", "checkout/build", {"checkout/build/assets/atlas/atlas.json"}, {"@built", "@source"}},
        // Nothing beside the program: the developer fallback.
        Layout{"bare", "bin", {}, {"@built", "@source"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AssetRoots, ProgramsOwnContentComesBeforeTheBuildTimeFolders) {
    coretest::TempDir dir;
    Touch(dir / "assets/Scene/InGame.json");
    Roots roots = DefaultAssetRoots(dir.path());
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front(), dir / "assets");
    EXPECT_EQ(roots.size(), 1u) << "a whole content folder beside the program stands alone";
}

}  // namespace
