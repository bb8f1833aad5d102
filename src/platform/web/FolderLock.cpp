// The folder lock in a browser tab. The tab's data folder lives in the site's storage, and the page
// lets the game start only once it holds the site's Web Lock for as long as the tab lives (page.js),
// so a second tab never reaches the folder: here the folder is always this tab's.
#include "engine/FolderLock.h"

namespace eng {

FolderLock::Result FolderLock::Acquire(const std::filesystem::path&, std::string*) {
    Release();
    return Result::Locked;
}

void FolderLock::Release() { fd_ = -1; }

}  // namespace eng
