// Where the game's content is found: beside the program first, the build's folders last.
#include <system_error>

#include "game/core/InGameScene.h"

#ifndef PURR_INSTALL_ASSETS_REL
#define PURR_INSTALL_ASSETS_REL "../share/purrimeter/assets"
#endif

namespace {

// The scene settings are the one file every run reads: a root that has them holds a whole game.
bool HoldsWholeContent(const std::filesystem::path& root) {
    std::error_code ec;
    return std::filesystem::is_regular_file(root / "Scene" / "InGame.json", ec);
}

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) return true;
    return a.lexically_normal() == b.lexically_normal();
}

}  // namespace

std::vector<std::filesystem::path> AssetRootsFor(const std::filesystem::path& exeDir,
                                                 const std::vector<std::filesystem::path>& buildTimeRoots) {
    std::vector<std::filesystem::path> roots;
    if (!exeDir.empty()) {
        for (auto root : {exeDir / "assets", (exeDir / PURR_INSTALL_ASSETS_REL).lexically_normal()}) {
            std::error_code ec;
            if (!std::filesystem::is_directory(root, ec)) continue;
            roots.push_back(root);
            if (HoldsWholeContent(root)) return roots;
        }
    }
    for (const auto& root : buildTimeRoots) {
        bool known = false;
        for (const auto& r : roots) known = known || SameFolder(r, root);
        if (!known) roots.push_back(root);
    }
    return roots;
}

std::vector<std::filesystem::path> DefaultAssetRoots(const std::filesystem::path& exeDir) {
    return AssetRootsFor(exeDir, {PURR_BUILD_ASSETS_DIR, PURR_SOURCE_ASSETS});
}
